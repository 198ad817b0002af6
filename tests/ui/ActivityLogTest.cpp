#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/EFileError.h"
#include "platform/TMaskEdit.h"
#include "platform/TStatusMemo.h"
#include "records/LogText.h"
#include "support/FormsFixture.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace {

// A wall clock standing still at the moment the test sets.
class StoppedClock final : public Clock {
public:
    QDateTime Moment;
    std::uint64_t Ticks64() override { return 0; }
    std::uint32_t ProcessId() override { return 1; }
    void Sleep(std::uint32_t) override {}
    QDateTime Now() override { return Moment; }
};

class ActivityLog : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        clock.Moment = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        Clock::Set(&clock);
    }
    void TearDown() override
    {
        Clock::Set(nullptr);
        FormsFixture::TearDown();
    }
    static QStringList log() { return Form1->Status->Lines.Lines; }
    static QString date() { return QLocale::system().toString(QDate(2024, 3, 5), QLocale::ShortFormat); }

    StoppedClock clock;
};

TEST_F(ActivityLog, EventLineIsDateTimeTabText)
{
    Form1->WriteInLog("Ping 192.0.2.1");
    clock.Moment = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    Form1->WriteInLog("Done"); // exactly midnight: the date alone
    clock.Moment = QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0, 1));
    Form1->WriteInLog("Answer");

    const QString time = LogText::DateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QLocale::system());
    ASSERT_EQ(log().size(), 3);
    EXPECT_TRUE(time.startsWith(date() + ' ')) << time.toStdString();
    EXPECT_EQ(log()[0], time + "\tPing 192.0.2.1");
    EXPECT_EQ(log()[1], date() + "\tDone");
    EXPECT_NE(log()[2], date() + "\tAnswer");
    EXPECT_TRUE(log()[2].startsWith(date() + ' '));
}

struct HeaderCase {
    const char *name;
    bool writeLog, dns, writeResult;
    QStringList tail; // after the "Ping Started." line
};

class LogHeader : public ActivityLog, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(LogHeader, WrittenOnlyWithWriteLogFile)
{
    const HeaderCase &c = GetParam();
    PutRanges({"192.0.2.1 - 192.0.2.9", "198.51.100.7 - 198.51.100.7"});
    Form1->WriteLogChk->setChecked(c.writeLog);
    Form1->DNSchk->setChecked(c.dns);
    Form1->WriteResultChk->setChecked(c.writeResult);
    Form1->ResultFileEdt->setText("/tmp/result.txt");
    Form1->TimeOutEdt->SetText("  250");
    Form1->WriteHeaderInLog();
    if (!c.writeLog) {
        EXPECT_TRUE(log().isEmpty()) << c.name;
        return;
    }
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log()[0].endsWith("\tPing Started.")) << c.name;
    EXPECT_EQ(log().mid(1), c.tail) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Records, LogHeader,
    ::testing::Values(
        HeaderCase{"logging off: nothing", false, true, true, {}},
        HeaderCase{"options off",
                   true, false, false,
                   {"Configuration:", "\tPing Time-Out 250 milliseconds", "IP Ranges:", "\t192.0.2.1 - 192.0.2.9",
                    "\t198.51.100.7 - 198.51.100.7"}},
        HeaderCase{"options on",
                   true, true, true,
                   {"Configuration:", "\tDNS Lookup enabled", "\tPing Time-Out 250 milliseconds",
                    "\tSave Result in File /tmp/result.txt", "IP Ranges:", "\t192.0.2.1 - 192.0.2.9",
                    "\t198.51.100.7 - 198.51.100.7"}}));

TEST_F(ActivityLog, LogFileWithLfLineEndsLoadsAsLinesAndSavesWithCrLf)
{
    TempDir::writeBytes(dir.path("KelvaraLog.txt"), "first\nsecond\n\nfourth");
    Form1->WriteInLog("ignored, replaced by the file");
    Form1->LoadLogFile();
    EXPECT_EQ(log(), (QStringList{"first", "second", "", "fourth"}));
    Form1->WriteInLog("Done");
    Form1->SaveLogFile();
    EXPECT_EQ(TempDir::readBytes(dir.path("KelvaraLog.txt")),
              "first\r\nsecond\r\n\r\nfourth\r\n" + log().last().toUtf8() + "\r\n");
}

TEST_F(ActivityLog, MissingLogFileLeavesTheLogAndTheFirstSaveCreatesIt)
{
    Form1->LoadLogFile();
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path("KelvaraLog.txt")));
    Form1->WriteInLog("Done");
    Form1->SaveLogFile();
    EXPECT_EQ(TempDir::readBytes(dir.path("KelvaraLog.txt")), log().first().toUtf8() + "\r\n");
}

TEST_F(ActivityLog, LoadedEncodingIsKept)
{
    const QByteArray utf16("\xFF\xFE" "a\0\r\0\n\0", 8);
    TempDir::writeBytes(dir.path("KelvaraLog.txt"), utf16);
    Form1->LoadLogFile();
    Form1->Status->Lines.Lines.append(u"ü"_qs);
    Form1->SaveLogFile();
    EXPECT_EQ(TempDir::readBytes(dir.path("KelvaraLog.txt")), QByteArray("\xFF\xFE" "a\0\r\0\n\0\xFC\0\r\0\n\0", 14));
}

TEST_F(ActivityLog, UnwritableFolderGivesAnErrorNamingTheFileAndKeepsTheLog)
{
    TempDir::writeBytes(dir.path("file"), "x");
    Form1->DefDir = dir.path("file") + "/";
    Form1->WriteInLog("Done");
    Application::Get().Guard([] { Form1->SaveLogFile(); });
    ASSERT_EQ(dialogs.Errors().size(), 1);
    const QString error = dialogs.Errors().first();
    EXPECT_TRUE(error.contains(dir.path("file") + "/KelvaraLog.txt")) << error.toStdString();
    EXPECT_TRUE(error.contains("Not a directory") || error.contains("No such file")) << error.toStdString();
    EXPECT_EQ(log().size(), 1);
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
}

} // namespace
