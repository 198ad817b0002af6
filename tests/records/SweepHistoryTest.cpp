// The sweep history: the change rules, recording and reading back, pruning, a process
// killed mid-sweep, and files that are not ours, newer, or in a folder we may not write.
#include "records/SweepHistory.h"
#include "support/IcmpPackets.h"
#include "support/Isolation.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using packets::Addr;
using Verdict = SweepOutcome::Verdict;
using Change = SweepHistory::Change;

struct JudgeCase {
    const char *name;
    std::optional<Verdict> before;
    Verdict now;
    Change expected;
};

class ChangeRule : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(ChangeRule, ComparesWithTheLastOutcome)
{
    EXPECT_EQ(SweepHistory::Judge(GetParam().before, GetParam().now), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    History, ChangeRule,
    ::testing::Values(JudgeCase{"New", Verdict::Silent, Verdict::Answered, Change::New},
                      JudgeCase{"Gone", Verdict::Answered, Verdict::Silent, Change::Gone},
                      JudgeCase{"AliveTwice", Verdict::Answered, Verdict::Answered, Change::None},
                      JudgeCase{"SilentTwice", Verdict::Silent, Verdict::Silent, Change::None},
                      JudgeCase{"ErrorThenAlive", Verdict::Failed, Verdict::Answered, Change::New},
                      JudgeCase{"AliveThenError", Verdict::Answered, Verdict::Failed, Change::Gone},
                      JudgeCase{"SilentThenError", Verdict::Silent, Verdict::Failed, Change::None},
                      JudgeCase{"FirstSweepAlive", std::nullopt, Verdict::Answered, Change::None},
                      JudgeCase{"FirstSweepSilent", std::nullopt, Verdict::Silent, Change::None}),
    [](const auto &info) { return std::string(info.param.name); });

SweepOutcome Outcome(std::uint64_t index, const char *address, Verdict verdict, const QString &name = {})
{
    SweepOutcome o;
    o.Index = index;
    o.Address = Addr(address);
    o.Result = verdict;
    o.RoundTripMs = verdict == Verdict::Answered ? 0.25 : 0;
    o.Name = name;
    if (verdict == Verdict::Failed) o.Error = "Socket Error # 10065 No route to host.";
    return o;
}

class SweepHistoryTest : public ::testing::Test {
protected:
    QString file() const { return SweepHistory::FileName(dir.folder()); }

    // One whole sweep; its changes.
    static std::vector<SweepHistory::ChangeEntry> Sweep(SweepHistory &h, const QDateTime &at,
                                                        const std::vector<SweepOutcome> &outcomes)
    {
        const qint64 id = h.BeginSweep(at, {"192.0.2.1 - 192.0.2.9"}, "timeout=1000");
        const auto changes = h.Record(id, outcomes);
        h.EndSweep(id, at.addSecs(5), false, changes);
        return changes;
    }
    static QStringList Texts(const std::vector<SweepHistory::ChangeEntry> &changes)
    {
        QStringList out;
        for (const auto &c : changes) {
            out.append(QStringLiteral("%1 %2").arg(IPv4Address(c.Address), c.Kind == Change::New ? "new" : "gone"));
        }
        return out;
    }
    static QString IPv4Address(std::uint32_t a)
    {
        return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 255).arg((a >> 8) & 255).arg(a & 255);
    }

    TempDir dir;
    const QDateTime t0 = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
};

TEST_F(SweepHistoryTest, ChangesAreJudgedAgainstEachAddressesLatestEarlierOutcome)
{
    SweepHistory h(file());
    EXPECT_TRUE(Sweep(h, t0, {Outcome(0, "192.0.2.1", Verdict::Answered), Outcome(1, "192.0.2.2", Verdict::Answered),
                              Outcome(2, "192.0.2.3", Verdict::Silent), Outcome(3, "192.0.2.4", Verdict::Failed),
                              Outcome(4, "192.0.2.6", Verdict::Answered)})
                    .empty())
        << "a first sweep finds no change";
    // A sweep that covers only some addresses: the others keep their last outcome.
    Sweep(h, t0.addSecs(60), {Outcome(0, "192.0.2.3", Verdict::Silent)});
    const auto changes =
        Sweep(h, t0.addSecs(120),
              {Outcome(0, "192.0.2.1", Verdict::Answered), Outcome(1, "192.0.2.2", Verdict::Silent),
               Outcome(2, "192.0.2.3", Verdict::Answered, "db.example.net"), Outcome(3, "192.0.2.4", Verdict::Answered),
               Outcome(4, "192.0.2.5", Verdict::Answered), Outcome(5, "192.0.2.2", Verdict::Answered)});
    // 192.0.2.5 was never swept; 192.0.2.6 left the ranges; 192.0.2.2 is judged at its
    // first outcome of the sweep.
    EXPECT_EQ(Texts(changes), (QStringList{"192.0.2.2 gone", "192.0.2.3 new", "192.0.2.4 new"}));
    EXPECT_EQ(changes[1].Name, "db.example.net");
    EXPECT_EQ(Texts(h.LastChanges()), Texts(changes));
    EXPECT_EQ(h.LastChanges()[0].At, t0.addSecs(120));
    EXPECT_EQ(h.SweepCount(), 3);

    const auto past = h.History(Addr("192.0.2.3"));
    ASSERT_EQ(past.size(), 3u);
    EXPECT_EQ(past[0].Result, Verdict::Answered) << "newest first";
    EXPECT_EQ(past[0].Name, "db.example.net");
    EXPECT_EQ(past[0].At, t0.addSecs(120));
    EXPECT_EQ(past[2].Result, Verdict::Silent);
    EXPECT_EQ(h.History(Addr("192.0.2.4"))[1].Error, "Socket Error # 10065 No route to host.");
    EXPECT_TRUE(h.History(Addr("198.51.100.1")).empty());
}

TEST_F(SweepHistoryTest, ReopenedItKeepsEverythingAndPrunesOldSweeps)
{
    {
        SweepHistory h(file());
        Sweep(h, t0.addDays(-100), {Outcome(0, "192.0.2.1", Verdict::Answered)});
        Sweep(h, t0.addDays(-10), {Outcome(0, "192.0.2.1", Verdict::Silent)});
        h.Prune(0, t0);
        EXPECT_EQ(h.SweepCount(), 2) << "0 keeps everything";
    }
    SweepHistory h(file());
    EXPECT_EQ(h.History(Addr("192.0.2.1")).size(), 2u);
    h.Prune(90, t0);
    EXPECT_EQ(h.SweepCount(), 1);
    ASSERT_EQ(h.History(Addr("192.0.2.1")).size(), 1u);
    // With the older sweep gone, its outcome no longer counts.
    EXPECT_TRUE(Sweep(h, t0, {Outcome(0, "192.0.2.1", Verdict::Silent)}).empty());
}

TEST_F(SweepHistoryTest, AProcessKilledMidSweepLeavesEveryEarlierSweepWhole)
{
    {
        SweepHistory h(file());
        std::vector<SweepOutcome> first;
        for (int i = 0; i < 5000; ++i) first.push_back(Outcome(std::uint64_t(i), "198.18.0.0", Verdict::Answered));
        for (int i = 0; i < 5000; ++i) first[std::size_t(i)].Address += std::uint32_t(i);
        Sweep(h, t0, first);
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Records batch after batch of a second sweep until it is killed.
        SweepHistory h(file());
        const qint64 id = h.BeginSweep(t0.addSecs(60), {"198.18.0.0/16"}, "");
        std::uint64_t index = 0;
        for (int batch = 0;; ++batch) {
            std::vector<SweepOutcome> outcomes;
            for (int i = 0; i < 500; ++i, ++index)
                outcomes.push_back(Outcome(index, "198.18.0.0", Verdict::Silent));
            for (auto &o : outcomes) o.Address += std::uint32_t(o.Index % 65536);
            h.Record(id, outcomes);
            if (batch == 3) (void)::write(ready[1], "x", 1);
        }
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::usleep(20'000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);

    SweepHistory h(file());
    EXPECT_EQ(h.SweepCount(), 2);
    EXPECT_EQ(h.History(Addr("198.18.0.7")).back().Result, Verdict::Answered) << "the first sweep is there";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(file());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
        EXPECT_EQ(q.value(0).toString(), "ok");
        ASSERT_TRUE(q.exec("SELECT count(*) FROM outcome WHERE sweep = 1") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 5000);
        ASSERT_TRUE(q.exec("SELECT count(*) % 500 FROM outcome WHERE sweep = 2") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << "whole batches only";
    }
    QSqlDatabase::removeDatabase("check");
}

struct ForeignCase {
    const char *name;
    std::function<void(const QString &file)> make;
    const char *why;
};

class ForeignFile : public SweepHistoryTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFile, IsReportedAndLeftUntouched)
{
    GetParam().make(file());
    const QByteArray before = TempDir::readBytes(file());
    try {
        SweepHistory h(file());
        ADD_FAILURE() << "opened";
    } catch (const SweepHistory::Unusable &e) {
        EXPECT_TRUE(e.Why().contains(GetParam().why)) << e.Why().toStdString();
        EXPECT_TRUE(e.Why().contains(file()));
    }
    EXPECT_EQ(TempDir::readBytes(file()), before);
    EXPECT_FALSE(QFileInfo::exists(file() + "-wal"));
}

void MakeDatabase(const QString &file, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        for (const QString &s : statements) q.exec(s);
    }
    QSqlDatabase::removeDatabase("make");
}

INSTANTIATE_TEST_SUITE_P(
    History, ForeignFile,
    ::testing::Values(
        ForeignCase{"Text", [](const QString &f) { TempDir::writeBytes(f, "192.0.2.1 is alive\n"); },
                    "is not a Kelvara history database"},
        ForeignCase{"OtherSqliteDatabase",
                    [](const QString &f) { MakeDatabase(f, {"CREATE TABLE contacts (name TEXT)"}); },
                    "is not a Kelvara history database"},
        ForeignCase{"NewerSchema",
                    [](const QString &f) {
                        MakeDatabase(f, {"PRAGMA application_id=" + QString::number(SweepHistory::kApplicationId),
                                         "PRAGMA user_version=2", "CREATE TABLE sweep (id INTEGER PRIMARY KEY)"});
                    },
                    "newer Kelvara"},
        ForeignCase{"Folder", [](const QString &f) { QDir().mkdir(f); }, "is not a file"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SweepHistoryFolder, AReadOnlyFolderIsReportedAndNothingIsWritten)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        char pattern[] = "/tmp/kelvara-history-XXXXXX";
        if (!::mkdtemp(pattern)) child.Skip("cannot make a temporary folder");
        const QString folder = QString::fromLocal8Bit(pattern) + u'/';
        child.Put("folder", pattern);
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
        // Root writes anywhere; an ordinary user may not write this folder.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            child.Skip("cannot become uid 65534 here (needs root)");
        try {
            SweepHistory h(SweepHistory::FileName(folder));
            child.Put("why", "opened");
        } catch (const SweepHistory::Unusable &e) {
            child.Put("why", e.Why().toStdString());
        }
        child.Put("files", std::to_string(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()));
    });
    if (r.Has("folder")) QDir(QString::fromStdString(r["folder"])).removeRecursively();
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    EXPECT_NE(r["why"].find("folder that cannot be written"), std::string::npos) << r["why"];
    EXPECT_EQ(r["files"], "0");
}

} // namespace
