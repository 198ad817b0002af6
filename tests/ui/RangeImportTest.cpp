#include "support/FormsFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class RangeImport : public FormsFixture {
protected:
    QString importFile() const { return dir.path("ranges.txt"); }

    // Chooses the file in the open dialog and clicks "&Import", as the user does.
    void importBytes(const QByteArray &bytes, std::optional<bool> overwrite)
    {
        TempDir::writeBytes(importFile(), bytes);
        dialogs.AnswerFile(importFile());
        if (overwrite) dialogs.AnswerYesNo(*overwrite);
        Form1->ImportBtn->click();
    }
    // Answers the import error dialog, noting what it showed.
    void answerError(const char *button)
    {
        dialogs.AnswerModal([this, button](TForm &form) {
            shown.append(Form3->Label1->text() + " | " + Form3->Label2->text());
            form.findChild<QPushButton *>(button)->click();
            return form.ModalResult();
        });
    }
    void markImported(const QString &caption)
    {
        Form1->Label4->setText(caption);
        Form1->SetFileImported(true);
    }

    QStringList shown;
};

TEST_F(RangeImport, WrongLineDroppedWithOk)
{
    PutRanges({"198.51.100.1 - 198.51.100.2"});
    answerError("Button1");
    importBytes("10.0.0.1-10.0.0.9\r\nbad\r\n10.0.1.9-10.0.1.1\r\n", true);

    EXPECT_EQ(RangeLines(), (QStringList{"10.0.0.1 - 10.0.0.9", "10.0.1.1 - 10.0.1.9"}));
    EXPECT_EQ(shown, QStringList{"Wrong format in Line Number: 2 | Text: \"bad\""});
    EXPECT_EQ(dialogs.ModalForms, QStringList{"Form3: Import Error"});
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs[0].DialogKind, TFileDialog::DialogKind::Open);
    EXPECT_EQ(dialogs.FileDialogs[0].InitialDir, dir.folder());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].MsgKind, FakeDialogs::Kind::Confirmation);
    EXPECT_EQ(dialogs.Messages[0].Text, "Overwrite current IP Range List?");
    EXPECT_EQ(Form1->Label4->text(), importFile());
    EXPECT_FALSE(Form1->Label4->isHidden());
    EXPECT_TRUE(Form1->FileImported());
    // The dialog's fields keep the last line's texts, swapped into order.
    EXPECT_EQ(Form2->StartAdr->text(), "10.0.1.1");
    EXPECT_EQ(Form2->SlutAdr->text(), "10.0.1.9");
    EXPECT_EQ(Form1->ImportFile, (QStringList{"10.0.0.1-10.0.0.9", "bad", "10.0.1.9-10.0.1.1"}));
}

TEST_F(RangeImport, CancelLeavesTheListAndHidesTheMarker)
{
    PutRanges({"198.51.100.1 - 198.51.100.2"});
    markImported("/earlier/import.txt");
    answerError("Button2");
    importBytes("10.0.0.1-10.0.0.9\nbad\n10.0.1.9-10.0.1.1\n", true);

    EXPECT_EQ(RangeLines(), QStringList{"198.51.100.1 - 198.51.100.2"});
    EXPECT_TRUE(Form1->Label4->isHidden());
    EXPECT_EQ(Form1->Label4->text(), "/earlier/import.txt");
    EXPECT_TRUE(Form1->FileImported());
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(RangeImport, NoAppendsAfterTheListWithoutLookingForDuplicates)
{
    PutRanges({"10.0.0.1 - 10.0.0.9"});
    importBytes("10.0.0.1-10.0.0.9\n10.0.0.0/24\n10.0.0.4/31\n10.0.0.0/0\n192.168.1.0-255.255.255.0", false);
    EXPECT_EQ(RangeLines(), (QStringList{"10.0.0.1 - 10.0.0.9", "10.0.0.1 - 10.0.0.9", "10.0.0.1 - 10.0.0.254",
                                         "10.0.0.4 - 10.0.0.5", "0.0.0.1 - 255.255.255.254",
                                         "192.168.1.0 - 255.255.255.0"}));
    EXPECT_EQ(Form2->SubnetEdt->text(), "10.0.0.0/0");
}

TEST_F(RangeImport, WrongLinesKeepTheirNumbersAndShowAsRead)
{
    for (int i = 0; i < 4; ++i) answerError("Button1");
    importBytes("10.0.0.1/32\r\n\r\n10.0.0.1 - 10.0.0.9\r\n10.0.0.5-10.0.0.6\r\n10.0.0.7\r\n", true);
    EXPECT_EQ(shown, (QStringList{"Wrong format in Line Number: 1 | Text: \"10.0.0.1/32\"",
                                  "Wrong format in Line Number: 2 | Text: \"\"",
                                  "Wrong format in Line Number: 3 | Text: \"10.0.0.1 - 10.0.0.9\"",
                                  "Wrong format in Line Number: 5 | Text: \"10.0.0.7\""}));
    EXPECT_EQ(RangeLines(), QStringList{"10.0.0.5 - 10.0.0.6"});
}

TEST_F(RangeImport, EveryLineDroppedWithYesEmptiesTheListAndShowsTheFile)
{
    PutRanges({"198.51.100.1 - 198.51.100.2"});
    Form1->IpRangeLst->setCurrentRow(0);
    answerError("Button1");
    answerError("Button1");
    importBytes("bad\nworse\n", true);
    EXPECT_TRUE(RangeLines().isEmpty());
    EXPECT_EQ(Form1->Label4->text(), importFile());
    EXPECT_TRUE(Form1->FileImported());
    // The buttons follow the emptied list at once.
    EXPECT_FALSE(Form1->ScanBtn->isEnabled());
    EXPECT_FALSE(Form1->IpRangeEditBtn->isEnabled());
    EXPECT_FALSE(Form1->DeleteNetBtn->isEnabled());
}

TEST_F(RangeImport, ImportIntoAnEmptyListEnablesStartPing)
{
    EXPECT_FALSE(Form1->ScanBtn->isEnabled());
    importBytes("192.0.2.1-192.0.2.9\n", true);
    EXPECT_EQ(RangeLines(), QStringList{"192.0.2.1 - 192.0.2.9"});
    EXPECT_TRUE(Form1->ScanBtn->isEnabled());
}

TEST_F(RangeImport, FileWithoutLinesDoesNothing)
{
    PutRanges({"198.51.100.1 - 198.51.100.2"});
    importBytes("", std::nullopt);
    EXPECT_EQ(RangeLines(), QStringList{"198.51.100.1 - 198.51.100.2"});
    EXPECT_EQ(Form1->Label4->text(), "no");
    EXPECT_FALSE(Form1->Label4->isHidden());
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(RangeImport, CancelledOpenDialogDoesNothing)
{
    dialogs.AnswerFile(std::nullopt);
    Form1->ImportBtn->click();
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(Form1->Label4->text(), "no");
}

TEST_F(RangeImport, ConversionErrorEndsTheImportAsCancelDoes)
{
    for (const char *line : {"10.0.0.0/x", "10.0.0.1-99999999999"}) {
        dialogs.Messages.clear();
        PutRanges({"198.51.100.1 - 198.51.100.2"});
        markImported("/earlier/import.txt");
        importBytes("192.0.2.1-192.0.2.2\n" + QByteArray(line) + "\n192.0.2.3-192.0.2.4\n", true);
        EXPECT_EQ(RangeLines(), QStringList{"198.51.100.1 - 198.51.100.2"}) << line;
        EXPECT_TRUE(Form1->Label4->isHidden()) << line;
        EXPECT_TRUE(Form1->FileImported()) << line;
        ASSERT_EQ(dialogs.Errors().size(), 1) << line;
        EXPECT_TRUE(dialogs.Errors()[0].endsWith("' is not a valid integer value")) << line;
        Form1->IpRangeLst->clear();
    }
}

TEST_F(RangeImport, UnreadableFileIsReportedAndNothingHappens)
{
    dialogs.AnswerFile(dir.folder()); // a folder: it cannot be read as a file
    Form1->ImportBtn->click();
    ASSERT_EQ(dialogs.Errors().size(), 1);
    EXPECT_TRUE(dialogs.Errors()[0].contains(dir.folder())) << dialogs.Errors()[0].toStdString();
    EXPECT_EQ(dialogs.Messages.size(), 1u); // no question
    EXPECT_FALSE(Form1->Label4->isHidden());
}

// Hostile import files.
TEST_F(RangeImport, Utf16File)
{
    const QString text = u"192.0.2.1-192.0.2.9\r\n198.51.100.0/30\r\n"_qs;
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    importBytes(bytes, true);
    EXPECT_EQ(RangeLines(), (QStringList{"192.0.2.1 - 192.0.2.9", "198.51.100.1 - 198.51.100.2"}));
}

TEST_F(RangeImport, NulBytesAndAMegabyteLineAreWrongLines)
{
    answerError("Button1");
    answerError("Button1");
    importBytes(QByteArray("192.0.2.1-192.0.2.9\0\n", 21) + QByteArray(1 << 20, '1') + "-192.0.2.1\n" +
                    "192.0.2.3-192.0.2.4\n",
                true);
    EXPECT_EQ(RangeLines(), QStringList{"192.0.2.3 - 192.0.2.4"});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Wrong format in Line Number: 1 | Text: \"" + QString::fromUtf8("192.0.2.1-192.0.2.9\0", 20) + '"');
    // The dialog shows the long line cut, so it keeps its size.
    EXPECT_EQ(shown[1], "Wrong format in Line Number: 2 | Text: \"" + QString(256, u'1') + "...\"");
    EXPECT_EQ(Form3->size(), QSize(343, 157));
}

TEST_F(RangeImport, FiftyMegabyteFile)
{
    // 50 MB: wrong lines of a megabyte each, dropped one after the other, around a few ranges.
    QByteArray bytes;
    for (int i = 0; i < 50; ++i) {
        bytes += "192.0.2." + QByteArray::number(i) + "-192.0.2.200\n";
        bytes += QByteArray(1 << 20, char('a' + i % 26)) + "\n";
        answerError("Button1");
    }
    importBytes(bytes, true);
    EXPECT_EQ(RangeLines().size(), 50);
    EXPECT_EQ(shown.size(), 50);
}

} // namespace
