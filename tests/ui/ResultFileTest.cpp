#include "platform/Application.h"
#include "support/FormsFixture.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace {

class ResultFile : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        Form1->ResultFile->addItems({"192.0.2.1", "192.0.2.7,Authoritative Answer Host not found"});
        Form1->ResultFileEdt->setText(result());
    }
    QString result() const { return dir.path("result.txt"); }
    static constexpr const char *kWritten = "192.0.2.1\r\n192.0.2.7,Authoritative Answer Host not found\r\n";
};

TEST_F(ResultFile, NewFileIsWrittenWithoutAQuestion)
{
    Form1->WriteResultFile();
    EXPECT_EQ(TempDir::readBytes(result()), kWritten);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(ResultFile, ExistingFileIsReplacedAfterYes)
{
    TempDir::writeBytes(result(), "old");
    dialogs.AnswerYesNo(true);
    Form1->WriteResultFile();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].MsgKind, FakeDialogs::Kind::Information);
    EXPECT_EQ(dialogs.Messages[0].Text, result() + " exists. OverWrite File?");
    EXPECT_EQ(TempDir::readBytes(result()), kWritten);
    EXPECT_TRUE(dialogs.FileDialogs.empty());
}

TEST_F(ResultFile, NoThenCancelWritesNothing)
{
    TempDir::writeBytes(result(), "old");
    dialogs.AnswerYesNo(false);
    dialogs.AnswerFile(std::nullopt);
    Form1->WriteResultFile();
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs[0].DialogKind, TFileDialog::DialogKind::Save);
    EXPECT_EQ(dialogs.FileDialogs[0].Title, "Save Result");
    EXPECT_EQ(dialogs.FileDialogs[0].InitialDir, dir.folder());
    EXPECT_EQ(TempDir::readBytes(result()), "old");
    EXPECT_EQ(Form1->ResultFileEdt->text(), result());
    EXPECT_EQ(Form1->ResultFile->count(), 2);
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files), QStringList{"result.txt"});
}

TEST_F(ResultFile, NoThenAnotherFileWritesThereAndTakesItsName)
{
    TempDir::writeBytes(result(), "old");
    TempDir::writeBytes(dir.path("other.txt"), "also old, replaced without a question");
    dialogs.AnswerYesNo(false);
    dialogs.AnswerFile(dir.path("other.txt"));
    Form1->WriteResultFile();
    EXPECT_EQ(TempDir::readBytes(result()), "old");
    EXPECT_EQ(TempDir::readBytes(dir.path("other.txt")), kWritten);
    EXPECT_EQ(Form1->ResultFileEdt->text(), dir.path("other.txt"));
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST_F(ResultFile, NothingAnsweredGivesAnEmptyFile)
{
    Form1->ResultFile->clear();
    TempDir::writeBytes(result(), "old");
    dialogs.AnswerYesNo(true);
    Form1->WriteResultFile();
    EXPECT_EQ(TempDir::readBytes(result()), QByteArray());
    EXPECT_TRUE(QFile::exists(result()));
}

struct BadPathCase {
    const char *name;
    const char *relative; // below the test folder
    const char *reason;
};

class ResultFileBadPath : public ResultFile, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(ResultFileBadPath, ErrorNamesTheFileAndTheReasonAndLeavesNothing)
{
    const BadPathCase &c = GetParam();
    TempDir::writeBytes(dir.path("file"), "x");
    QDir().mkpath(dir.path("folder"));
    const QString path = dir.path(c.relative);
    Form1->ResultFileEdt->setText(path);
    Application::Get().Guard([] { Form1->WriteResultFile(); });
    ASSERT_EQ(dialogs.Errors().size(), 1) << c.name;
    const QString error = dialogs.Errors().first();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    EXPECT_EQ(TempDir::readBytes(dir.path("file")), "x");
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"}) << c.name;
    EXPECT_EQ(Form1->ResultFile->count(), 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Records, ResultFileBadPath,
                         ::testing::Values(BadPathCase{"missing folder", "missing/result.txt", "No such file"},
                                           BadPathCase{"a file as folder", "file/result.txt", "Not a directory"},
                                           BadPathCase{"a folder as the file", "folder", "directory"}));

} // namespace
