// The sweep history on the command line, over a scripted network: what `kelvara sweep`
// records in the program folder's Kelvara.db, the marks of --changes in every format,
// `kelvara changes` and `kelvara history` read back in every format, and folders whose
// history is missing, foreign or turned off.
#include "FakeNetwork.h"
#include "MemoryStream.h"
#include "Rfc4180.h"
#include "cli/ExitStatus.h"
#include "cli/HistoryFormat.h"
#include "cli/RunCommandLine.h"
#include "records/SweepHistory.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <span>

namespace {

using packets::Addr;

const QString kRouteError = "Socket Error # 10065 No route to host.";

struct Ran {
    int status = -1;
    QString out;
    QString err;
};

QStringList Lines(const QString &text) { return text.split(u'\n', Qt::SkipEmptyParts); }

QJsonObject JsonObject(const QString &line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_TRUE(doc.isObject()) << line.toStdString();
    return doc.object();
}

class HistoryCommandLine : public ::testing::Test {
protected:
    // Runs with `dir` as the program folder.
    Ran Run(const QStringList &args)
    {
        MemoryStream out, err;
        InputStream in({});
        SweepCommand::Streams streams;
        streams.Out = out.File();
        streams.Err = err.File();
        streams.In = in.File();
        Ran r;
        r.status = RunCommandLine(args, streams, dir.folder());
        r.out = out.Text();
        r.err = err.Text();
        return r;
    }

    void Alive(const QStringList &addresses)
    {
        net.alive.clear();
        for (const QString &a : addresses) net.alive.insert(Addr(a.toLatin1().constData()));
    }

    QString Db() const { return dir.path("Kelvara.db"); }

    FakeNetwork net;
    TempDir dir;
};

// ---- the marks of `kelvara sweep --changes`, read back from each format ----

// Each result line's address and change ("" when it has none), in order.
using Marks = QList<QPair<QString, QString>>;

Marks TextMarks(const QString &out)
{
    Marks marks;
    for (const QString &line : Lines(out)) {
        const QString last = line.section(u' ', -1);
        marks.append({line.section(u' ', 0, 0), last == "new" || last == "gone" ? last : QString()});
    }
    return marks;
}

Marks CsvMarks(const QString &out)
{
    const auto rows = ReadCsv(out);
    Marks marks;
    if (rows.empty()) return marks;
    EXPECT_EQ(rows[0], QStringList({"address", "verdict", "rtt_ms", "name", "error", "change"}));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].size(), 6) << rows[i].join(u',').toStdString();
        marks.append({rows[i].value(0), rows[i].value(5)});
    }
    return marks;
}

Marks JsonMarks(const QString &out)
{
    Marks marks;
    for (const QString &line : Lines(out)) {
        const QJsonObject o = JsonObject(line);
        if (o.contains("summary")) continue;
        // An unchanged address has no member at all.
        if (o.contains("change")) {
            EXPECT_FALSE(o["change"].toString().isEmpty()) << line.toStdString();
        }
        marks.append({o["address"].toString(), o["change"].toString()});
    }
    return marks;
}

struct MarkFormat {
    const char *name;
    Marks (*read)(const QString &out);
};

class SweepChanges : public HistoryCommandLine, public ::testing::WithParamInterface<MarkFormat> {};

TEST_P(SweepChanges, TheSecondSweepMarksNewAndGoneHosts)
{
    Alive({"192.0.2.1", "192.0.2.2"});
    net.failing = {Addr("192.0.2.4")};
    const Ran first = Run({"sweep", "--changes", "--format", GetParam().name, "192.0.2.1-192.0.2.5"});
    EXPECT_EQ(GetParam().read(first.out), Marks({{"192.0.2.1", ""}, {"192.0.2.2", ""}, {"192.0.2.3", ""},
                                                 {"192.0.2.4", ""}, {"192.0.2.5", ""}}))
        << "a first sweep has nothing to compare with";
    ASSERT_TRUE(QFileInfo::exists(Db())) << "recorded in the program folder";

    // Between the sweeps .2 goes down, .3 comes up and .4 can be reached and answers.
    Alive({"192.0.2.1", "192.0.2.3", "192.0.2.4"});
    net.failing.clear();
    net.resolver.names[Addr("192.0.2.3")] = "new, \"host\"";
    const Ran second = Run({"sweep", "-n", "--changes", "--format", GetParam().name, "192.0.2.1-192.0.2.5"});
    EXPECT_EQ(GetParam().read(second.out), Marks({{"192.0.2.1", ""}, {"192.0.2.2", "gone"}, {"192.0.2.3", "new"},
                                                  {"192.0.2.4", "new"}, {"192.0.2.5", ""}}))
        << second.out.toStdString();
    EXPECT_EQ(second.status, ExitStatus::kNotAllAnswered);
    EXPECT_FALSE(second.err.contains("history")) << second.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(HistoryCommandLine, SweepChanges,
                         ::testing::Values(MarkFormat{"text", TextMarks}, MarkFormat{"csv", CsvMarks},
                                           MarkFormat{"json", JsonMarks}),
                         ByCaseName());

TEST_F(HistoryCommandLine, TextLinesEndInTheirMarkAfterTheName)
{
    Alive({"192.0.2.1"});
    Run({"sweep", "192.0.2.1-192.0.2.3"});
    Alive({"192.0.2.2", "192.0.2.3"});
    net.resolver.names[Addr("192.0.2.2")] = "two.example";
    const Ran r = Run({"sweep", "-n", "--changes", "192.0.2.1-192.0.2.3"});
    EXPECT_EQ(r.out, "192.0.2.1 is unreachable gone\n"
                     "192.0.2.2 is alive (3.00 ms) two.example new\n"
                     "192.0.2.3 is alive (3.00 ms) Authoritative Answer Host not found. new\n");
    EXPECT_TRUE(r.err.startsWith("kelvara: 3 targets, 2 alive, 1 silent, 0 errors in ")) << r.err.toStdString();
}

TEST_F(HistoryCommandLine, JsonResultsKeepTheirSummaryLast)
{
    Run({"sweep", "192.0.2.1"});
    Alive({"192.0.2.1"});
    const QStringList lines = Lines(Run({"sweep", "--changes", "--format", "json", "192.0.2.1"}).out);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "{\"address\":\"192.0.2.1\",\"verdict\":\"alive\",\"rtt_ms\":3,\"change\":\"new\"}");
    EXPECT_EQ(JsonObject(lines[1])["summary"].toObject()["alive"].toInt(), 1);
}

struct TwiceCase {
    const char *name;
    QStringList filter;
    QString out;
};

class SweptTwice : public HistoryCommandLine, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(SweptTwice, IsMarkedAtItsFirstOutcomeOnly)
{
    Alive({"192.0.2.1"});
    Run({"sweep", "192.0.2.1"});
    // Now the first request goes unanswered and the second is answered: the history
    // judges the address at its first outcome (gone), and only that line says so.
    net.alive.clear();
    net.onSend = [this](const FakeSocketStack::Sent &) { net.alive.insert(Addr("192.0.2.1")); };
    const Ran r = Run(QStringList{"sweep", "--paced", "--changes"} + GetParam().filter + QStringList{"192.0.2.1", "192.0.2.1"});
    EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    HistoryCommandLine, SweptTwice,
    ::testing::Values(TwiceCase{"every line", {}, "192.0.2.1 is unreachable gone\n192.0.2.1 is alive (3.00 ms)\n"},
                      TwiceCase{"the first line hidden", {"-a"}, "192.0.2.1 is alive (3.00 ms)\n"},
                      TwiceCase{"the second line hidden", {"-u"}, "192.0.2.1 is unreachable gone\n"}),
    ByCaseName());

TEST_F(HistoryCommandLine, ACancelledSweepStillPrintsItsMarksAndIsTheLastRecorded)
{
    Alive({"192.0.2.1", "192.0.2.2"});
    Run({"sweep", "192.0.2.1-192.0.2.2"});
    net.alive.clear();
    net.clock.realPauses = true;
    net.onSend = [&](const FakeSocketStack::Sent &) {
        if (net.stack.sent.size() == 1) std::raise(SIGINT);
    };
    net.stack.sent.clear();
    const Ran r = Run({"sweep", "--paced", "--changes", "--format", "json", "192.0.2.1-192.0.2.2"});
    EXPECT_EQ(r.status, 130);
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(JsonObject(lines[0]), QJsonObject({{"address", "192.0.2.1"}, {"verdict", "silent"}, {"change", "gone"}}));
    EXPECT_EQ(JsonObject(lines[1])["summary"].toObject()["cancelled"], QJsonValue(true));
    const Ran changes = Run({"changes"});
    EXPECT_EQ(changes.out, "192.0.2.1 gone\n");
}

// ---- `kelvara changes` and `kelvara history`, read back from each format ----

struct ChangeRow {
    QString address, change, time, name;
    bool operator==(const ChangeRow &) const = default;
};
struct PastRow {
    QString time, verdict, rtt, name, error;
    bool operator==(const PastRow &) const = default;
};

QString Number(const QString &text) { return text.isEmpty() ? text : QString::number(text.toDouble()); }

QList<ChangeRow> TextChanges(const QString &out)
{
    QList<ChangeRow> rows;
    for (const QString &line : Lines(out)) {
        const QStringList parts = line.split(u' ');
        EXPECT_EQ(parts.size(), 2) << line.toStdString();
        rows.append({parts.value(0), parts.value(1), {}, {}});
    }
    return rows;
}

QList<ChangeRow> CsvChanges(const QString &out)
{
    const auto records = ReadCsv(out);
    QList<ChangeRow> rows;
    EXPECT_FALSE(records.empty());
    if (records.empty()) return rows;
    EXPECT_EQ(records[0], QStringList({"address", "change", "time", "name"}));
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), 4);
        rows.append({records[i].value(0), records[i].value(1), records[i].value(2), records[i].value(3)});
    }
    return rows;
}

QList<ChangeRow> JsonChanges(const QString &out)
{
    QList<ChangeRow> rows;
    for (const QString &line : Lines(out)) {
        const QJsonObject o = JsonObject(line);
        if (o.contains("name")) {
            EXPECT_FALSE(o["name"].toString().isEmpty()) << "a name only when there is one";
        }
        QStringList keys = o.keys();
        keys.removeAll("name");
        EXPECT_EQ(keys, QStringList({"address", "change", "time"})) << line.toStdString();
        rows.append({o["address"].toString(), o["change"].toString(), o["time"].toString(), o["name"].toString()});
    }
    return rows;
}

QList<PastRow> TextHistory(const QString &out)
{
    static const QRegularExpression alive("^(\\S+) alive \\(([0-9.]+) ms\\)(?: (.*))?$");
    static const QRegularExpression silent("^(\\S+) silent$");
    static const QRegularExpression error("^(\\S+) error: (.*)$");
    QList<PastRow> rows;
    for (const QString &line : Lines(out)) {
        if (const auto m = alive.match(line); m.hasMatch()) {
            EXPECT_EQ(m.captured(2).section(u'.', 1).size(), 2) << "two decimals: " << line.toStdString();
            rows.append({m.captured(1), "alive", Number(m.captured(2)), m.captured(3), {}});
        } else if (const auto s = silent.match(line); s.hasMatch()) {
            rows.append({s.captured(1), "silent", {}, {}, {}});
        } else if (const auto e = error.match(line); e.hasMatch()) {
            rows.append({e.captured(1), "error", {}, {}, e.captured(2)});
        } else {
            ADD_FAILURE() << "not a history line: " << line.toStdString();
        }
    }
    return rows;
}

QList<PastRow> CsvHistory(const QString &out)
{
    const auto records = ReadCsv(out);
    QList<PastRow> rows;
    EXPECT_FALSE(records.empty());
    if (records.empty()) return rows;
    EXPECT_EQ(records[0], QStringList({"time", "verdict", "rtt_ms", "name", "error"}));
    for (std::size_t i = 1; i < records.size(); ++i) {
        const QStringList &r = records[i];
        EXPECT_EQ(r.size(), 5);
        rows.append({r.value(0), r.value(1), Number(r.value(2)), r.value(3), r.value(4)});
    }
    return rows;
}

QList<PastRow> JsonHistory(const QString &out)
{
    QList<PastRow> rows;
    for (const QString &line : Lines(out)) {
        const QJsonObject o = JsonObject(line);
        const QString verdict = o["verdict"].toString();
        // Each member only where it applies.
        EXPECT_EQ(o.contains("rtt_ms"), verdict == "alive") << line.toStdString();
        EXPECT_EQ(o.contains("error"), verdict == "error") << line.toStdString();
        if (o.contains("name")) {
            EXPECT_FALSE(o["name"].toString().isEmpty());
        }
        if (o.contains("rtt_ms")) {
            EXPECT_TRUE(o["rtt_ms"].isDouble());
        }
        rows.append({o["time"].toString(), verdict,
                     o.contains("rtt_ms") ? QString::number(o["rtt_ms"].toDouble()) : QString(), o["name"].toString(),
                     o["error"].toString()});
    }
    return rows;
}

struct ReadFormat {
    const char *name;
    QList<ChangeRow> (*changes)(const QString &out);
    QList<PastRow> (*history)(const QString &out);
    bool changesHaveTimeAndName; // the text form of a change is its address and its kind
};

class HistoryReadBack : public HistoryCommandLine, public ::testing::WithParamInterface<ReadFormat> {
protected:
    // A sweep of .1 to .4 with names, and the wall-clock time around it.
    struct Timed {
        QDateTime before, after;
    };
    Timed Sweep()
    {
        Timed t;
        t.before = QDateTime::currentDateTime();
        const Ran r = Run({"sweep", "-n", "192.0.2.1-192.0.2.4"});
        EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered) << r.err.toStdString();
        t.after = QDateTime::currentDateTime();
        return t;
    }

    // A time as the commands write it: ISO 8601, local, milliseconds, the offset from
    // UTC; within the sweep's time.
    static void ExpectTimeOf(const QString &text, const Timed &sweep)
    {
        static const QRegularExpression form("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$");
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        ASSERT_TRUE(at.isValid()) << text.toStdString();
        EXPECT_EQ(at.offsetFromUtc(), at.toLocalTime().offsetFromUtc()) << "the local offset: " << text.toStdString();
        EXPECT_LE(sweep.before.toMSecsSinceEpoch(), at.toMSecsSinceEpoch()) << text.toStdString();
        EXPECT_LE(at.toMSecsSinceEpoch(), sweep.after.toMSecsSinceEpoch()) << text.toStdString();
    }
};

TEST_P(HistoryReadBack, ChangesAndHistoryOfTwoSweeps)
{
    // First: .1 and .2 answer (.1 with a name), .3 is silent, .4 cannot be sent to.
    // Then: .1 is gone, .3 is new with a name that needs quoting, .4 still fails.
    Alive({"192.0.2.1", "192.0.2.2"});
    net.failing = {Addr("192.0.2.4")};
    net.resolver.names[Addr("192.0.2.1")] = "one.example";
    const Timed first = Sweep();
    Alive({"192.0.2.2", "192.0.2.3"});
    net.resolver.names[Addr("192.0.2.3")] = "three, \"the\" new";
    const Timed second = Sweep();
    const QString format = GetParam().name;

    const Ran changes = Run({"changes", "--format", format});
    EXPECT_EQ(changes.status, ExitStatus::kDone);
    EXPECT_EQ(changes.err, "");
    QList<ChangeRow> changed = GetParam().changes(changes.out);
    ASSERT_EQ(changed.size(), 2) << changes.out.toStdString();
    if (GetParam().changesHaveTimeAndName) {
        ExpectTimeOf(changed[0].time, second);
        EXPECT_EQ(changed[1].time, changed[0].time) << "both found by the same sweep";
        for (ChangeRow &c : changed) c.time.clear();
        EXPECT_EQ(changed, QList<ChangeRow>({{"192.0.2.1", "gone", {}, {}},
                                             {"192.0.2.3", "new", {}, "three, \"the\" new"}}));
    } else {
        EXPECT_EQ(changed, QList<ChangeRow>({{"192.0.2.1", "gone", {}, {}}, {"192.0.2.3", "new", {}, {}}}));
    }

    struct Asked {
        const char *address;
        QList<PastRow> newestFirst; // times left out
    };
    for (const Asked &a : {Asked{"192.0.2.1", {{{}, "silent", {}, {}, {}}, {{}, "alive", "3", "one.example", {}}}},
                           Asked{"192.0.2.3", {{{}, "alive", "3", "three, \"the\" new", {}}, {{}, "silent", {}, {}, {}}}},
                           Asked{"192.0.2.4", {{{}, "error", {}, {}, kRouteError}, {{}, "error", {}, {}, kRouteError}}},
                           Asked{"192.0.2.99", {}}}) {
        const Ran r = Run({"history", a.address, "--format", format});
        EXPECT_EQ(r.status, ExitStatus::kDone) << a.address;
        EXPECT_EQ(r.err, "") << a.address;
        QList<PastRow> rows = GetParam().history(r.out);
        ASSERT_EQ(rows.size(), a.newestFirst.size()) << a.address << ": " << r.out.toStdString();
        if (rows.size() == 2) {
            ExpectTimeOf(rows[0].time, second);
            ExpectTimeOf(rows[1].time, first);
        }
        for (PastRow &row : rows) row.time.clear();
        EXPECT_EQ(rows, a.newestFirst) << a.address << ": " << r.out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(HistoryCommandLine, HistoryReadBack,
                         ::testing::Values(ReadFormat{"text", TextChanges, TextHistory, false},
                                           ReadFormat{"csv", CsvChanges, CsvHistory, true},
                                           ReadFormat{"json", JsonChanges, JsonHistory, true}),
                         ByCaseName());

TEST_F(HistoryCommandLine, TheHistoryOfAnotherFolder)
{
    TempDir other;
    TempDir::writeBytes(other.path("Kelvara.ini"), "[config]\r\nWriteResult=0\r\n[IpRange]\r\nR1=192.0.2.1 - 192.0.2.1\r\n");
    Alive({"192.0.2.1"});
    Run({"sweep", "--settings", other.folder()});
    net.alive.clear();
    Run({"sweep", "--settings", other.folder()});
    EXPECT_FALSE(QFileInfo::exists(Db())) << "the program folder's history is not touched";
    EXPECT_EQ(Run({"changes", "--settings", other.folder()}).out, "192.0.2.1 gone\n");
    EXPECT_EQ(Lines(Run({"history", "192.0.2.1", "--settings=" + other.folder()}).out).size(), 2);
    const Ran here = Run({"changes"});
    EXPECT_EQ(here.out, "");
    EXPECT_EQ(here.err, "kelvara: no sweep recorded yet in " + dir.folder() + "\n");
}

// ---- folders without a usable history ----

struct QuestionCase {
    const char *name;
    QStringList args; // "DIR/" stands for the program folder
};

class WithoutAHistory : public HistoryCommandLine, public ::testing::WithParamInterface<QuestionCase> {
protected:
    Ran Ask() { return Run(QStringList(GetParam().args).replaceInStrings("DIR/", dir.folder())); }
};

TEST_P(WithoutAHistory, NothingIsPrintedAndNoDatabaseMade)
{
    const Ran r = Ask();
    EXPECT_EQ(r.status, ExitStatus::kDone);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.startsWith("kelvara: no sweep recorded yet in ")) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1);
    EXPECT_FALSE(QFileInfo::exists(Db()));
    EXPECT_TRUE(QDir(dir.folder()).isEmpty()) << "nothing at all was written";
}

TEST_P(WithoutAHistory, AnEmptyFileStaysEmpty)
{
    TempDir::writeBytes(Db(), "");
    const Ran r = Ask();
    EXPECT_EQ(r.status, ExitStatus::kDone);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.startsWith("kelvara: no sweep recorded yet in ")) << r.err.toStdString();
    EXPECT_EQ(QFileInfo(Db()).size(), 0);
}

TEST_P(WithoutAHistory, AForeignFileIsItsMessageAndFour)
{
    TempDir::writeBytes(Db(), "not a database\n");
    const Ran r = Ask();
    EXPECT_EQ(r.status, ExitStatus::kSystemFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("kelvara: The sweep history " + Db() + " is not a Kelvara history database."))
        << r.err.toStdString();
    EXPECT_EQ(TempDir::readBytes(Db()), "not a database\n");
}

INSTANTIATE_TEST_SUITE_P(
    HistoryCommandLine, WithoutAHistory,
    ::testing::Values(QuestionCase{"changes", {"changes"}},
                      QuestionCase{"changes as csv", {"changes", "--format", "csv"}},
                      QuestionCase{"changes of the folder named", {"changes", "--settings", "DIR/"}},
                      QuestionCase{"history", {"history", "192.0.2.1"}},
                      QuestionCase{"history as json", {"history", "192.0.2.1", "--format=json"}},
                      QuestionCase{"history of the folder named", {"history", "192.0.2.1", "--settings", "DIR/"}}),
    ByCaseName());

TEST_F(HistoryCommandLine, ADatabaseWithoutASweepIsNoneRecordedYet)
{
    { SweepHistory made(Db()); }
    const Ran r = Run({"changes"});
    EXPECT_EQ(r.status, ExitStatus::kDone);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kelvara: no sweep recorded yet in " + dir.folder() + "\n");
}

struct ForeignCase {
    const char *name;
    QStringList args;
    QStringList alive;
};

class ForeignHistory : public HistoryCommandLine, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignHistory, TheSweepGoesOnAsWithoutHistory)
{
    Alive(GetParam().alive);
    const QStringList args = QStringList{"sweep"} + GetParam().args;
    const Ran without = Run(args + QStringList{"--no-history"});
    ASSERT_FALSE(QFileInfo::exists(Db()));
    const QByteArray foreign("SQLite format 2\0 and some more", 30);
    TempDir::writeBytes(Db(), foreign);

    const Ran r = Run(args);
    EXPECT_EQ(r.status, without.status);
    EXPECT_EQ(r.out, without.out);
    // The one line about the history comes when the sweep has ended, before its summary.
    QStringList expected = Lines(without.err);
    const QString problem = "kelvara: The sweep history " + Db() +
                            " is not a Kelvara history database. It is left as it is, and sweeps are not recorded in it.";
    const bool summaryLast = !expected.isEmpty() && expected.last().contains(" targets, ");
    expected.insert(summaryLast ? expected.size() - 1 : expected.size(), problem);
    EXPECT_EQ(Lines(r.err), expected);
    EXPECT_EQ(TempDir::readBytes(Db()), foreign);
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files), QStringList{"Kelvara.db"});
}

INSTANTIATE_TEST_SUITE_P(
    HistoryCommandLine, ForeignHistory,
    ::testing::Values(ForeignCase{"all answer", {"192.0.2.1-192.0.2.2"}, {"192.0.2.1", "192.0.2.2"}},
                      ForeignCase{"some do not", {"192.0.2.1-192.0.2.2", "bogus"}, {"192.0.2.2"}},
                      ForeignCase{"as json", {"--format", "json", "192.0.2.1-192.0.2.3"}, {"192.0.2.3"}}),
    ByCaseName());

TEST_F(HistoryCommandLine, AForeignHistoryMarksNothingAndSaysWhy)
{
    const QByteArray foreign = "not a database";
    TempDir::writeBytes(Db(), foreign);
    Alive({"192.0.2.1"});
    const Ran r = Run({"sweep", "--changes", "--format", "csv", "192.0.2.1-192.0.2.2"});
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered);
    EXPECT_EQ(ReadCsv(r.out), std::vector<QStringList>({{"address", "verdict", "rtt_ms", "name", "error", "change"},
                                                         {"192.0.2.1", "alive", "3", "", "", ""},
                                                         {"192.0.2.2", "silent", "", "", "", ""}}));
    const QStringList err = Lines(r.err);
    ASSERT_EQ(err.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(err[0].contains("is not a Kelvara history database")) << err[0].toStdString();
    EXPECT_TRUE(err[1].startsWith("kelvara: 2 targets, 1 alive, 1 silent"));
    EXPECT_EQ(TempDir::readBytes(Db()), foreign);
}

struct OffCase {
    const char *name;
    QByteArray ini; // in the program folder; empty: none
    QStringList args;
    const char *err; // in the line that says why nothing is marked; empty: no such line
};

class HistoryOff : public HistoryCommandLine, public ::testing::WithParamInterface<OffCase> {};

TEST_P(HistoryOff, RecordsNothing)
{
    if (!GetParam().ini.isEmpty()) TempDir::writeBytes(dir.path("Kelvara.ini"), GetParam().ini);
    Alive({"192.0.2.1"});
    const Ran r = Run(QStringList{"sweep"} + GetParam().args);
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Db()));
    const QString why = QString::fromUtf8(GetParam().err);
    if (why.isEmpty()) {
        EXPECT_FALSE(r.err.contains("history")) << r.err.toStdString();
    } else {
        EXPECT_TRUE(r.err.startsWith("kelvara: " + why.arg(dir.path("Kelvara.ini")) + "\n")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("new")) << r.out.toStdString();
    }
}

const QByteArray kOffIni = "[config]\r\nHistory=0\r\nWriteResult=0\r\n[IpRange]\r\nR1=192.0.2.1 - 192.0.2.2\r\n";

INSTANTIATE_TEST_SUITE_P(
    HistoryCommandLine, HistoryOff,
    ::testing::Values(
        OffCase{"by the program folder's settings", kOffIni, {"192.0.2.1-192.0.2.2"}, ""},
        OffCase{"by the settings swept", kOffIni, {"--settings"}, ""},
        OffCase{"by the settings and marking", kOffIni, {"--changes", "192.0.2.1-192.0.2.2"},
                "the sweep history is off in %1 (History=0): no changes to mark"},
        OffCase{"by the settings swept and marking", kOffIni, {"--settings", "--changes", "--format", "csv"},
                "the sweep history is off in %1 (History=0): no changes to mark"},
        OffCase{"for this sweep", {}, {"--no-history", "192.0.2.1-192.0.2.2"}, ""},
        OffCase{"for this sweep of the settings", "[config]\r\nWriteResult=0\r\n[IpRange]\r\nR1=192.0.2.1 - 192.0.2.2\r\n",
                {"--settings", "--no-history"}, ""}),
    ByCaseName());

// ---- what a sweep record holds, and how long sweeps are kept ----

// The ranges and options of each recorded sweep, as the database holds them.
QList<QStringList> SweepRecordsOf(const QString &fileName)
{
    QList<QStringList> out;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(fileName);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT ranges, options, state FROM sweep ORDER BY id"));
        while (q.next()) out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

struct RecordCase {
    const char *name;
    QByteArray ini; // empty: none
    QStringList args;
    QString ranges;
    QString options;
};

class SweepRecord : public HistoryCommandLine, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SweepRecord, HoldsTheRangesAndOptionsAsTheWindowWritesThem)
{
    if (!GetParam().ini.isEmpty()) TempDir::writeBytes(dir.path("Kelvara.ini"), GetParam().ini);
    Run(QStringList{"sweep"} + GetParam().args);
    EXPECT_EQ(SweepRecordsOf(Db()), QList<QStringList>({{GetParam().ranges, GetParam().options, "done"}}));
}

INSTANTIATE_TEST_SUITE_P(
    HistoryCommandLine, SweepRecord,
    ::testing::Values(
        RecordCase{"targets with the defaults", {}, {"192.0.2.1", "198.51.100.0/30", "bogus", "192.0.2.7-192.0.2.8"},
                   "192.0.2.1 - 192.0.2.1\n198.51.100.1 - 198.51.100.2\n192.0.2.7 - 192.0.2.8",
                   "timeout=1000 dns=0 fast=1 rate=1000 retries=1"},
        RecordCase{"targets with options", {}, {"-n", "-t", "700", "--rate", "0", "--retries", "2", "192.0.2.1"},
                   "192.0.2.1 - 192.0.2.1", "timeout=700 dns=1 fast=1 rate=0 retries=2"},
        RecordCase{"a paced sweep", {}, {"--paced", "-t", "50", "192.0.2.1"}, "192.0.2.1 - 192.0.2.1",
                   "timeout=50 dns=0 fast=0 rate=1000 retries=1"},
        RecordCase{"the saved settings",
                   "[config]\r\nReverseDNS=0\r\nWriteResult=0\r\nPingTimeOut=300\r\nFastSweep=1\r\nProbeRate=20\r\n"
                   "Retries=3\r\n[IpRange]\r\nR1=192.0.2.1 - 192.0.2.2\r\nR2=192.0.2.9 - 192.0.2.9\r\n",
                   {"--settings", "--format", "json"}, "192.0.2.1 - 192.0.2.2\n192.0.2.9 - 192.0.2.9",
                   "timeout=300 dns=0 fast=1 rate=20 retries=3"}),
    ByCaseName());

struct KeptCase {
    const char *name;
    QByteArray ini; // empty: none
    qint64 sweeps;  // after the sweep, with one recorded 200 days ago
};

class HistoryDays : public HistoryCommandLine, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(HistoryDays, ComeFromTheProgramFoldersSettings)
{
    {
        SweepHistory history(Db());
        const QDateTime then = QDateTime::currentDateTime().addDays(-200);
        const qint64 id = history.BeginSweep(then, {"192.0.2.1 - 192.0.2.1"}, "timeout=1000 dns=0 fast=1 rate=1000 retries=1");
        SweepOutcome o;
        o.Address = Addr("192.0.2.1");
        o.Result = SweepOutcome::Verdict::Answered;
        history.Record(id, std::span<const SweepOutcome>(&o, 1));
        history.EndSweep(id, then.addSecs(1), false, {});
    }
    if (!GetParam().ini.isEmpty()) TempDir::writeBytes(dir.path("Kelvara.ini"), GetParam().ini);
    Run({"sweep", "192.0.2.1"});
    SweepHistory history(Db());
    EXPECT_EQ(history.SweepCount(), GetParam().sweeps);
    // Either way this sweep was judged against the one before, if it was kept.
    EXPECT_EQ(history.LastChanges().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(HistoryCommandLine, HistoryDays,
                         ::testing::Values(KeptCase{"90 days without a settings file", {}, 1},
                                           KeptCase{"90 days by default", "[config]\r\nWriteLog=0\r\n", 1},
                                           KeptCase{"a year", "[config]\r\nHistoryDays=365\r\n", 2},
                                           KeptCase{"100 days", "[config]\r\nHistoryDays=100\r\n", 1},
                                           KeptCase{"for good", "[config]\r\nHistoryDays=0\r\n", 2}),
                         ByCaseName());

// ---- the time text ----

struct ZoneCase {
    const char *name;
    const char *tz; // POSIX form, so that no zone database is needed
    const char *text;
};

class TimeText : public ::testing::TestWithParam<ZoneCase> {
protected:
    void SetUp() override
    {
        const char *was = std::getenv("TZ");
        if (was) saved_ = was;
        hadTz_ = was != nullptr;
        ::setenv("TZ", GetParam().tz, 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (hadTz_) ::setenv("TZ", saved_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

TEST_P(TimeText, IsLocalWithItsOffset)
{
    const QDateTime at = QDateTime::fromString("2026-12-17T04:45:02.123Z", Qt::ISODateWithMs);
    ASSERT_TRUE(at.isValid());
    EXPECT_EQ(HistoryFormat::TimeText(at), GetParam().text);
    EXPECT_EQ(QDateTime::fromString(QString::fromStdString(HistoryFormat::TimeText(at)), Qt::ISODateWithMs), at)
        << "reads back as the same moment";
}

INSTANTIATE_TEST_SUITE_P(HistoryFormat, TimeText,
                         ::testing::Values(ZoneCase{"utc", "UTC0", "2026-12-17T04:45:02.123+00:00"},
                                           ZoneCase{"east by a half hour", "<+0530>-5:30", "2026-12-17T10:15:02.123+05:30"},
                                           ZoneCase{"west of the day line", "<-0330>3:30", "2026-12-17T01:15:02.123-03:30"},
                                           ZoneCase{"the day before", "<-10>10", "2026-12-16T18:45:02.123-10:00"}),
                         ByCaseName());

TEST(HistoryFormat, AnInvalidTimeIsEmpty) { EXPECT_EQ(HistoryFormat::TimeText(QDateTime()), ""); }

} // namespace
