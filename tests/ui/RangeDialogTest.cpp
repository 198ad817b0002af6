#include "platform/Application.h"
#include "support/FormsFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class RangeDialog : public FormsFixture {
protected:
    // A showing of the IP range dialog that types the two addresses and clicks "&Ok".
    void answerRange(const QString &start, const QString &end)
    {
        dialogs.AnswerModal([start, end](TForm &) {
            Form2->StartAdr->setText(start);
            Form2->SlutAdr->setText(end);
            Form2->OkBtn->click();
            return Form2->ModalResult();
        });
    }
    static void setFields(const QString &start, const QString &end)
    {
        Form2->StartAdr->setText(start);
        Form2->SlutAdr->setText(end);
    }
    static QStringList fields() { return {Form2->StartAdr->text(), Form2->SlutAdr->text()}; }

public:
    // The changes of the range list through the window, as the user makes them.
    void addOk()
    {
        answerRange("198.51.100.1", "198.51.100.9");
        Form1->AddNetBtn->click();
    }
    void addCancel()
    {
        dialogs.AnswerModalByClick("Button2");
        Form1->AddNetBtn->click();
    }
    void editOk()
    {
        Form1->IpRangeLst->setCurrentRow(0);
        dialogs.AnswerModalByClick("OkBtn");
        Form1->IpRangeEditBtn->click();
    }
    void editCancel()
    {
        Form1->IpRangeLst->setCurrentRow(0);
        dialogs.AnswerModalByClick("Button2");
        Form1->IpRangeEditBtn->click();
    }
    void remove()
    {
        Form1->IpRangeLst->setCurrentRow(0);
        Form1->DeleteNetBtn->click();
    }

protected:
    static QStringList items(const QComboBox *combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
        return list;
    }
};

TEST_F(RangeDialog, AddSwapsTheAddressesAndKeepsTheTextsAsTyped)
{
    answerRange("10.0.0.20", "10.0.0.10");
    answerRange("192.168.001.010", "192.168.1.20");
    Form1->AddNetBtn->click();
    Form1->AddNetBtn->click();
    EXPECT_EQ(RangeLines(), (QStringList{"10.0.0.10 - 10.0.0.20", "192.168.001.010 - 192.168.1.20"}));
    EXPECT_EQ(dialogs.ModalForms, (QStringList{"Form2: Add IP Range", "Form2: Add IP Range"}));
    EXPECT_EQ(Form1->SelectedRangeIndex(), -1);
    EXPECT_TRUE(Form1->ScanBtn->isEnabled());
    EXPECT_FALSE(Form1->IpRangeEditBtn->isEnabled());
}

TEST_F(RangeDialog, AddOpensWithTheTextsOfTheLastUseAndCancelAddsNothing)
{
    answerRange("10.0.0.20", "10.0.0.10");
    dialogs.AnswerModal([](TForm &) {
        EXPECT_EQ(fields(), (QStringList{"10.0.0.10", "10.0.0.20"}));
        Form2->StartAdr->setText("10.9.9.9");
        Form2->Button2->click();
        return Form2->ModalResult();
    });
    Form1->AddNetBtn->click();
    Form1->AddNetBtn->click();
    EXPECT_EQ(RangeLines(), QStringList{"10.0.0.10 - 10.0.0.20"});
    EXPECT_EQ(fields(), (QStringList{"10.9.9.9", "10.0.0.20"})); // the fields keep their texts
}

TEST_F(RangeDialog, EditShowsTheEntryNormalisedAndReplacesItInPlace)
{
    PutRanges({"10 - 10.0.0.9", "192.168.001.010 - 192.168.1.20", "203.0.113.1 - 203.0.113.9"});
    Form1->IpRangeLst->setCurrentRow(1);
    dialogs.AnswerModal([](TForm &) {
        EXPECT_EQ(fields(), (QStringList{"192.168.1.10", "192.168.1.20"}));
        Form2->SlutAdr->setText("192.168.1.5");
        Form2->OkBtn->click();
        return Form2->ModalResult();
    });
    Form1->IpRangeEditBtn->click();
    EXPECT_EQ(RangeLines(),
              (QStringList{"10 - 10.0.0.9", "192.168.1.5 - 192.168.1.10", "203.0.113.1 - 203.0.113.9"}));
    EXPECT_EQ(Form1->SelectedRangeIndex(), 1);
    EXPECT_EQ(dialogs.ModalForms, QStringList{"Form2: Edit IP Range"});

    Form1->IpRangeLst->setCurrentRow(0);
    dialogs.AnswerModal([](TForm &) {
        EXPECT_EQ(fields(), (QStringList{"10.0.0.0", "10.0.0.9"}));
        Form2->Button2->click();
        return Form2->ModalResult();
    });
    Form1->IpRangeEditBtn->click();
    EXPECT_EQ(RangeLines()[0], "10 - 10.0.0.9");
    EXPECT_EQ(Form1->SelectedRangeIndex(), 0);
}

TEST_F(RangeDialog, EditWithoutSelectionOpensNoDialog)
{
    PutRanges({"192.0.2.1 - 192.0.2.9"});
    Form1->IpRangeEditBtnClick();
    EXPECT_TRUE(dialogs.ModalForms.isEmpty());
    EXPECT_FALSE(Form1->IpRangeEditBtn->isEnabled());
}

TEST_F(RangeDialog, OkTellsTheStartFirstThenTheEnd)
{
    dialogs.AnswerModal([](TForm &form) {
        QStringList results;
        setFields("", "1.2.3.a");
        Form2->OkBtn->click();
        results << QString::number(form.ModalResult());
        setFields("10.0.0.1", "1.2.3.a");
        Form2->OkBtn->click();
        results << QString::number(form.ModalResult());
        setFields("10.0.0.1", "10.0.0.1");
        Form2->OkBtn->click();
        results << QString::number(form.ModalResult());
        EXPECT_EQ(results, (QStringList{"0", "0", "1"}));
        return form.ModalResult();
    });
    Form1->AddNetBtn->click();
    EXPECT_EQ(dialogs.Errors(), (QStringList{"Wrong format in IP Addresse in Start IP Address!",
                                             "Wrong format in IP Addresse in End IP Address!"}));
    EXPECT_EQ(RangeLines(), QStringList{"10.0.0.1 - 10.0.0.1"});
}

TEST_F(RangeDialog, TooLongADigitRunIsReportedAndTheDialogStaysOpen)
{
    dialogs.AnswerModal([](TForm &form) {
        setFields("10.0.0.9", "1.99999999999");
        Form2->OkBtn->click();
        EXPECT_EQ(form.ModalResult(), TForm::mrNone);
        EXPECT_EQ(fields(), (QStringList{"10.0.0.9", "1.99999999999"}));
        Form2->Button2->click();
        return form.ModalResult();
    });
    Form1->AddNetBtn->click();
    EXPECT_EQ(dialogs.Errors(), QStringList{"'99999999999' is not a valid integer value"});
    EXPECT_TRUE(RangeLines().isEmpty());
}

struct MarkerCase {
    const char *name;
    bool imported;
    void (RangeDialog::*change)();
    bool emptied; // the marker text after the change: empty, or else unchanged
};

class MarkerRule : public RangeDialog, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerRule, EmptiesTheMarkerOfAnImportOnce)
{
    const MarkerCase &c = GetParam();
    PutRanges({"192.0.2.1 - 192.0.2.9", "203.0.113.1 - 203.0.113.9"});
    if (c.imported) {
        Form1->Label4->setText("/home/admin/ranges.txt");
        Form1->SetFileImported(true);
    }
    const QString before = Form1->Label4->text();
    (this->*c.change)();
    const QString expected = c.emptied ? QString() : before;
    EXPECT_EQ(Form1->Label4->text(), expected) << c.name;
    EXPECT_FALSE(Form1->FileImported()) << c.name;
    EXPECT_FALSE(Form1->Label4->isHidden()) << c.name;

    // A further change leaves the emptied marker as it is.
    addOk();
    EXPECT_EQ(Form1->Label4->text(), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MarkerRule,
    ::testing::Values(MarkerCase{"add", true, &RangeDialog::addOk, true},
                      MarkerCase{"edit", true, &RangeDialog::editOk, true},
                      MarkerCase{"delete", true, &RangeDialog::remove, true},
                      MarkerCase{"add, not imported", false, &RangeDialog::addOk, false},
                      MarkerCase{"delete, not imported", false, &RangeDialog::remove, false}));

TEST_F(RangeDialog, LeavingTheDialogWithoutOkKeepsTheMarker)
{
    PutRanges({"192.0.2.1 - 192.0.2.9"});
    Form1->Label4->setText("/home/admin/ranges.txt");
    Form1->SetFileImported(true);
    addCancel();
    editCancel();
    EXPECT_EQ(Form1->Label4->text(), "/home/admin/ranges.txt");
    EXPECT_TRUE(Form1->FileImported());
    EXPECT_EQ(RangeLines(), QStringList{"192.0.2.1 - 192.0.2.9"});
}

// --- the local network chooser ---

enum class Chooser { Ok, OkSecond, Cancel, TypeOver };

struct LocalCase {
    const char *name;
    std::vector<LocalAddresses::Entry> entries;
    std::optional<QString> failure;
    Chooser action;
    QStringList listed;  // LocalList after the showing
    QStringList fields;  // StartAdr, SlutAdr after "Use Local IP"
    QString subnet;      // SubnetEdt after "Use Local IP"; null: untouched
};

class LocalNetworks : public RangeDialog, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalNetworks, FillTheFieldsWithTheChosenNetworksHosts)
{
    const LocalCase &c = GetParam();
    localAddresses.Entries = c.entries;
    localAddresses.Failure = c.failure;
    setFields("198.51.100.7", "198.51.100.9");
    Form2->SubnetEdt->setText("untouched");

    dialogs.AnswerModal([&c](TForm &form) {
        EXPECT_EQ(items(Form2->LocalList), c.listed) << c.name;
        EXPECT_EQ(Form2->LocalList->currentIndex(), c.listed.isEmpty() ? -1 : 0) << c.name;
        Form2->UseLocalBtn->click();
        EXPECT_EQ(fields(), c.fields) << c.name;
        EXPECT_EQ(Form2->SubnetEdt->text(), c.subnet.isNull() ? QString("untouched") : c.subnet) << c.name;
        Form2->Button2->click();
        return form.ModalResult();
    });
    dialogs.AnswerModal([&c](TForm &form) {
        EXPECT_EQ(items(Form4->LocalIPList), c.listed) << c.name;
        EXPECT_EQ(Form4->ItemIndex(), c.listed.isEmpty() ? -1 : 0) << c.name;
        switch (c.action) {
        case Chooser::Ok: break;
        case Chooser::OkSecond: Form4->LocalIPList->setCurrentIndex(1); break;
        case Chooser::Cancel: Form4->CancelBtn->click(); return form.ModalResult();
        case Chooser::TypeOver:
            Form4->LocalIPList->lineEdit()->selectAll();
            QTest::keyClicks(Form4->LocalIPList->lineEdit(), "10.0.0.0 - 255.0.0.0");
            EXPECT_EQ(Form4->ItemIndex(), -1);
            break;
        }
        Form4->OkBtn->click();
        return form.ModalResult();
    });
    Form1->AddNetBtn->click();
    EXPECT_EQ(dialogs.ModalForms, (QStringList{"Form2: Add IP Range", "Form4: Local Network"}));
    EXPECT_EQ(dialogs.Errors(), c.failure ? QStringList{*c.failure} : QStringList()) << c.name;
    EXPECT_EQ(localAddresses.Queries, 1);
}

using LA = FakeLocalAddresses;
const QStringList kUnchanged{"198.51.100.7", "198.51.100.9"};

INSTANTIATE_TEST_SUITE_P(
    Machines, LocalNetworks,
    ::testing::Values(
        LocalCase{"one network", {LA::V4("192.168.1.77", "255.255.255.0")}, {}, Chooser::Ok,
                  {"192.168.1.77 - 255.255.255.0"}, {"192.168.1.1", "192.168.1.254"}, "192.168.1.77 /24"},
        LocalCase{"several, the first taken",
                  {LA::V4("10.20.30.40", "255.255.240.0"), LA::V6("fe80::1"), LA::V4("192.168.1.77", "255.255.255.0")},
                  {}, Chooser::Ok, {"10.20.30.40 - 255.255.240.0", "192.168.1.77 - 255.255.255.0"},
                  {"10.20.16.1", "10.20.31.254"}, "10.20.30.40 /20"},
        LocalCase{"several, the second taken",
                  {LA::V4("10.20.30.40", "255.255.240.0"), LA::V4("192.168.1.77", "255.255.255.0")}, {},
                  Chooser::OkSecond, {"10.20.30.40 - 255.255.240.0", "192.168.1.77 - 255.255.255.0"},
                  {"192.168.1.1", "192.168.1.254"}, "192.168.1.77 /24"},
        LocalCase{"only IPv6", {LA::V6("fe80::1"), LA::V6("2001:db8::5")}, {}, Chooser::Ok,
                  {"IPStrings has no entries"}, kUnchanged, "/0"},
        LocalCase{"no address at all", {}, {}, Chooser::Ok, {"TIdStackLocalAddressList has no entries"}, kUnchanged,
                  "/0"},
        LocalCase{"failed query", {LA::V4("192.168.1.77", "255.255.255.0")}, QString("Socket Error # 10093"),
                  Chooser::Ok, {}, kUnchanged, "/0"},
        LocalCase{"typed over", {LA::V4("192.168.1.77", "255.255.255.0")}, {}, Chooser::TypeOver,
                  {"192.168.1.77 - 255.255.255.0"}, kUnchanged, "/0"},
        LocalCase{"cancel", {LA::V4("192.168.1.77", "255.255.255.0")}, {}, Chooser::Cancel,
                  {"192.168.1.77 - 255.255.255.0"}, kUnchanged, QString()},
        LocalCase{"/31: start above end", {LA::V4("10.0.0.4", "255.255.255.254")}, {}, Chooser::Ok,
                  {"10.0.0.4 - 255.255.255.254"}, {"10.0.0.5", "10.0.0.4"}, "10.0.0.4 /31"}));

TEST_F(RangeDialog, ANetworkOf31IsPutInOrderByOk)
{
    localAddresses.Entries = {FakeLocalAddresses::V4("10.0.0.4", "255.255.255.254")};
    dialogs.AnswerModal([](TForm &form) {
        Form2->UseLocalBtn->click();
        Form2->OkBtn->click();
        return form.ModalResult();
    });
    dialogs.AnswerModalByClick("OkBtn");
    Form1->AddNetBtn->click();
    EXPECT_EQ(RangeLines(), QStringList{"10.0.0.4 - 10.0.0.5"});
}

TEST_F(RangeDialog, EveryShowingAsksForTheNetworksAgain)
{
    localAddresses.Entries = {FakeLocalAddresses::V4("192.168.1.77", "255.255.255.0")};
    dialogs.AnswerModalByClick("Button2");
    Form1->AddNetBtn->click();
    localAddresses.Entries.push_back(FakeLocalAddresses::V4("10.1.1.1", "255.0.0.0"));
    dialogs.AnswerModal([](TForm &form) {
        EXPECT_EQ(items(Form2->LocalList), (QStringList{"192.168.1.77 - 255.255.255.0", "10.1.1.1 - 255.0.0.0"}));
        Form2->Button2->click();
        return form.ModalResult();
    });
    Form1->AddNetBtn->click();
    EXPECT_EQ(localAddresses.Queries, 2);
}

TEST_F(RangeDialog, CalculateRangeTakesTheSubnetText)
{
    setFields("a", "b");
    Form2->SubnetEdt->setText("10.1.1.8/30");
    Form2->CalculateBtnClick();
    EXPECT_EQ(fields(), (QStringList{"10.1.1.9", "10.1.1.10"}));
    Form2->SubnetEdt->setText("10.0.0.1/32");
    Form2->CalculateBtnClick();
    EXPECT_EQ(fields(), (QStringList{"10.1.1.9", "10.1.1.10"}));
    Form2->SubnetEdt->setText("10.0.0.1/x");
    Form2->CalculateBtn->click();
    EXPECT_EQ(dialogs.Errors(), QStringList{"'x' is not a valid integer value"});
    EXPECT_EQ(fields(), (QStringList{"10.1.1.9", "10.1.1.10"}));
}

// --- the key filter ---

TEST_F(RangeDialog, KeyFilterDropsTypedCharactersButNotAPaste)
{
    Form2->show();
    for (QLineEdit *field : {Form2->StartAdr, Form2->SlutAdr}) {
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, "1a9 2.-/x168,.1");
        EXPECT_EQ(field->text(), "192.168.1") << field->objectName().toStdString();
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "192.168.");
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Delete); // no character: the field's own key
        EXPECT_EQ(field->text(), "92.168.");

        QGuiApplication::clipboard()->setText("x10.0.0.1");
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "92.168.");
        field->paste();
        EXPECT_EQ(field->text(), "x10.0.0.192.168.");
    }
    EXPECT_EQ(Form2->StartAdrKeyPress(QChar('7')), QChar('7'));
    EXPECT_EQ(Form2->SlutAdrKeyPress(QChar('-')), QChar(0));
    Form2->hide();
}

} // namespace
