// The program folder: beside the executable where that folder may be written to,
// otherwise the user's data folder for Kelvara.
#include "platform/ProgramFolder.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// "{tmp}" in a case stands for the test's own temporary folder, without its final "/".
QString expand(const char *text, const QString &tmp)
{
    return QString::fromUtf8(text).replace(QStringLiteral("{tmp}"), tmp);
}

struct RuleCase {
    const char *name;
    bool writable;          // what the writability check answers for the executable's folder
    const char *executable; // the executable's folder
    const char *xdgDataHome;
    const char *home;
    const char *expected;
    const char *created; // a folder that must exist afterwards, or "" for none
};

class ProgramFolderRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ProgramFolderRule, ChoosesTheFolder)
{
    const RuleCase &c = GetParam();
    TempDir dir;
    const QString tmp = QDir(dir.folder()).absolutePath();
    const QString executable = expand(c.executable, tmp);
    QString asked;
    const QString folder = ProgramFolder::Resolve(executable, expand(c.xdgDataHome, tmp).toUtf8(),
                                                  expand(c.home, tmp), [&](const QString &f) {
                                                      asked = f;
                                                      return c.writable;
                                                  });
    EXPECT_EQ(folder, expand(c.expected, tmp));
    EXPECT_EQ(asked, executable);
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    if (*c.created) {
        EXPECT_TRUE(QFileInfo(expand(c.created, tmp)).isDir()) << "not created: " << c.created;
    }
    // A writable executable folder leaves the home folder alone.
    if (c.writable) {
        EXPECT_FALSE(QFileInfo::exists(tmp + "/home/.local"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFolder, ProgramFolderRule,
    ::testing::Values(
        RuleCase{"writable executable folder stays", true, "{tmp}/bin", "{tmp}/xdg", "{tmp}/home", "{tmp}/bin/", ""},
        RuleCase{"writable folder given with its delimiter", true, "{tmp}/bin/", "", "{tmp}/home", "{tmp}/bin/", ""},
        RuleCase{"read-only folder with the XDG data home set", false, "/usr/bin", "{tmp}/xdg", "{tmp}/home",
                 "{tmp}/xdg/Kelvara/", "{tmp}/xdg/Kelvara"},
        RuleCase{"XDG data home with a final delimiter", false, "/usr/bin", "{tmp}/xdg/", "{tmp}/home",
                 "{tmp}/xdg/Kelvara/", "{tmp}/xdg/Kelvara"},
        RuleCase{"read-only folder with the XDG data home unset", false, "/usr/bin", "", "{tmp}/home",
                 "{tmp}/home/.local/share/Kelvara/", "{tmp}/home/.local/share/Kelvara"},
        RuleCase{"relative XDG data home is ignored", false, "/usr/bin", "xdg", "{tmp}/home",
                 "{tmp}/home/.local/share/Kelvara/", "{tmp}/home/.local/share/Kelvara"},
        RuleCase{"dot-relative XDG data home is ignored", false, "/usr/bin", "./data", "{tmp}/home",
                 "{tmp}/home/.local/share/Kelvara/", "{tmp}/home/.local/share/Kelvara"},
        RuleCase{"home with a final delimiter", false, "/usr/bin", "", "{tmp}/home/",
                 "{tmp}/home/.local/share/Kelvara/", "{tmp}/home/.local/share/Kelvara"},
        RuleCase{"no home and no XDG data home keep the executable folder", false, "/usr/bin", "", "",
                 "/usr/bin/", ""},
        RuleCase{"relative home and relative XDG data home keep the executable folder", false, "/usr/bin",
                 "xdg", "home", "/usr/bin/", ""}),
    ByCaseName{});

TEST(ProgramFolder, AnExistingDataFolderIsKept)
{
    TempDir dir;
    const QString data = dir.path("xdg/Kelvara");
    ASSERT_TRUE(QDir().mkpath(data));
    TempDir::writeBytes(data + "/Kelvara.ini", "[config]\r\n");
    EXPECT_EQ(ProgramFolder::Resolve("/usr/bin", dir.path("xdg").toUtf8(), dir.path("home"),
                                     [](const QString &) { return false; }),
              data + '/');
    EXPECT_EQ(TempDir::readBytes(data + "/Kelvara.ini"), "[config]\r\n");
}

TEST(ProgramFolder, DefaultFollowsTheRuleForTheRunningExecutable)
{
    const QString folder = ProgramFolder::Default();
    EXPECT_EQ(folder, ProgramFolder::Resolve(QCoreApplication::applicationDirPath(), qgetenv("XDG_DATA_HOME"),
                                             QDir::homePath()));
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
}

// The real check, access(W_OK) for the effective user, needs an ordinary user: root may
// write anywhere. As root the check runs in a forked child that becomes uid 65534.
struct AsUserResult {
    std::string skipped;
    std::string value;
};

AsUserResult runAsOrdinaryUser(const std::function<std::string()> &body)
{
    if (::geteuid() != 0) return {{}, body()};
    int fds[2];
    if (::pipe(fds) != 0) return {"cannot make a pipe", {}};
    const pid_t pid = ::fork();
    if (pid < 0) return {"cannot fork", {}};
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            out = "S";
        else
            out = "V" + body();
        const char *p = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string data;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buffer, std::size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (data.empty()) return {"the child reported nothing", {}};
    if (data[0] == 'S') return {"cannot become uid 65534 here", {}};
    return {{}, data.substr(1)};
}

struct AccessCase {
    const char *name;
    QFile::Permissions mode; // of the executable's folder
    bool xdgSet;
    const char *expected;
};

class ProgramFolderAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(ProgramFolderAccess, ChecksTheFolderForTheEffectiveUser)
{
    const AccessCase &c = GetParam();
    // Made by hand rather than by QTemporaryDir: the ordinary user must reach it, and
    // the child must not remove it when it ends.
    char pattern[] = "/tmp/kelvara-folder-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const QString tmp = QString::fromLocal8Bit(pattern);
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                          QFile::ExeOther;
    ASSERT_TRUE(QDir().mkpath(tmp + "/bin"));
    ASSERT_TRUE(QDir().mkpath(tmp + "/home"));
    ASSERT_TRUE(QDir().mkpath(tmp + "/xdg"));
    QFile(tmp).setPermissions(everyone);
    QFile(tmp + "/home").setPermissions(everyone);
    QFile(tmp + "/xdg").setPermissions(everyone);
    QFile(tmp + "/bin").setPermissions(c.mode);

    const QByteArray xdg = c.xdgSet ? (tmp + "/xdg").toUtf8() : QByteArray();
    const AsUserResult r = runAsOrdinaryUser([&] {
        return ProgramFolder::Resolve(tmp + "/bin", xdg, tmp + "/home").toStdString();
    });
    QFile(tmp + "/bin").setPermissions(everyone);
    QDir(tmp).removeRecursively();
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    EXPECT_EQ(QString::fromStdString(r.value), expand(c.expected, tmp));
}

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kWritable = kReadOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

INSTANTIATE_TEST_SUITE_P(
    ProgramFolder, ProgramFolderAccess,
    ::testing::Values(AccessCase{"writable folder stays", kWritable, true, "{tmp}/bin/"},
                      AccessCase{"folder mode 0555 with the XDG data home set", kReadOnly, true, "{tmp}/xdg/Kelvara/"},
                      AccessCase{"folder mode 0555 with the XDG data home unset", kReadOnly, false,
                                 "{tmp}/home/.local/share/Kelvara/"}),
    ByCaseName{});

TEST(ProgramFolder, InstalledProgramUsesTheDataFolderOfXdgDataHome)
{
    // The test program's own folder belongs to the user who built it: an ordinary user
    // may not write there, as in an installed /usr/bin.
    char pattern[] = "/tmp/kelvara-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const QString tmp = QString::fromLocal8Bit(pattern);
    ::chmod(pattern, 0777);
    const AsUserResult r = runAsOrdinaryUser([&]() -> std::string {
        if (ProgramFolder::IsWritable(QCoreApplication::applicationDirPath())) return "writable";
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        ::setenv("XDG_DATA_HOME", pattern, 1);
        const QString folder = ProgramFolder::Default();
        if (wasSet)
            qputenv("XDG_DATA_HOME", saved);
        else
            qunsetenv("XDG_DATA_HOME");
        return (folder + (QFileInfo(folder).isDir() ? "|made" : "|missing")).toStdString();
    });
    QDir(tmp).removeRecursively();
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    if (r.value == "writable") GTEST_SKIP() << "this user may write to the test program's folder";
    EXPECT_EQ(QString::fromStdString(r.value), tmp + "/Kelvara/|made");
}

} // namespace
