#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"
#include "support/FormsFixture.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class MainWindow : public FormsFixture {
protected:
    // Selects an entry as the user does, with a mouse click on it.
    static void clickEntry(int row)
    {
        QListWidget *list = Form1->IpRangeLst;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    static QStringList enabledButtons()
    {
        QStringList names;
        for (QPushButton *b : {Form1->ScanBtn, Form1->AddNetBtn, Form1->IpRangeEditBtn, Form1->DeleteNetBtn,
                               Form1->ImportBtn, Form1->BrowseBtn, Form1->CancelBtn})
            if (b->isEnabled()) names << b->objectName();
        return names;
    }
};

TEST_F(MainWindow, FirstStartWithoutSettings)
{
    EXPECT_EQ(Form1->DefDir, dir.folder());
    EXPECT_EQ(Form1->IpRangeLst->count(), 0);
    EXPECT_EQ(Form1->Answer->Count(), 0);
    EXPECT_EQ(Form1->NoAnswer->Count(), 0);
    EXPECT_TRUE(Form1->Status->Lines.Lines.isEmpty());
    EXPECT_EQ(enabledButtons(), (QStringList{"AddNetBtn", "ImportBtn", "BrowseBtn"}));
    EXPECT_EQ(Form1->Label4->text(), "no");
    EXPECT_FALSE(Form1->Label4->isHidden());
    EXPECT_FALSE(Form1->FileImported());
    EXPECT_EQ(Form1->TimeOutEdt->Text(), "4000");
    EXPECT_TRUE(Form1->DNSchk->isChecked());
    EXPECT_FALSE(Form1->WriteResultChk->isChecked());
    EXPECT_FALSE(Form1->WriteLogChk->isChecked());
    EXPECT_EQ(Application::Get().ScreenCursor(), Application::crDefault);
}

struct StateCase {
    const char *name;
    bool scanning;
    int entries;
    int selected; // -1: none
    QStringList enabledButtons;
    bool optionsEnabled; // time-out, result path, the three check boxes
};

class EnableRules : public MainWindow, public ::testing::WithParamInterface<StateCase> {};

TEST_P(EnableRules, FollowStateListAndSelection)
{
    const StateCase &c = GetParam();
    for (int i = 0; i < c.entries; ++i) PutRanges({QStringLiteral("192.0.2.%1 - 192.0.2.%2").arg(i).arg(i + 10)});
    if (c.selected >= 0) Form1->IpRangeLst->setCurrentRow(c.selected);
    Form1->Scanning = c.scanning;
    Form1->UpdBtn();

    EXPECT_EQ(enabledButtons(), c.enabledButtons) << c.name;
    for (QWidget *w : std::initializer_list<QWidget *>{Form1->TimeOutEdt, Form1->ResultFileEdt, Form1->DNSchk,
                                                       Form1->WriteResultChk, Form1->WriteLogChk})
        EXPECT_EQ(w->isEnabled(), c.optionsEnabled) << c.name << ' ' << w->objectName().toStdString();
    EXPECT_TRUE(Form1->IpRangeLst->isEnabled()) << c.name;
    EXPECT_EQ(Application::Get().ScreenCursor(), c.scanning ? Application::crAppStart : Application::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, c.scanning) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, EnableRules,
    ::testing::Values(
        StateCase{"idle, empty list", false, 0, -1, {"AddNetBtn", "ImportBtn", "BrowseBtn"}, true},
        StateCase{"idle, entries, none selected", false, 2, -1, {"ScanBtn", "AddNetBtn", "ImportBtn", "BrowseBtn"}, true},
        StateCase{"idle, entry selected", false, 2, 1,
                  {"ScanBtn", "AddNetBtn", "IpRangeEditBtn", "DeleteNetBtn", "ImportBtn", "BrowseBtn"}, true},
        StateCase{"sweeping, entry selected", true, 2, 0, {"CancelBtn"}, false},
        StateCase{"sweeping, empty list", true, 0, -1, {"CancelBtn"}, false}));

TEST_F(MainWindow, AfterASweepTheIdleRulesApplyAgain)
{
    PutRanges({"192.0.2.1 - 192.0.2.9"});
    Form1->Scanning = true;
    Form1->UpdBtn();
    Form1->Scanning = false;
    Form1->UpdBtn();
    EXPECT_EQ(enabledButtons(), (QStringList{"ScanBtn", "AddNetBtn", "ImportBtn", "BrowseBtn"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindow, SelectingByKeyboardEnablesEditAndDeleteAsAClickDoes)
{
    PutRanges({"192.0.2.1 - 192.0.2.9", "198.51.100.1 - 198.51.100.9", "203.0.113.1 - 203.0.113.9"});
    Form1->UpdBtn();
    Form1->show();
    Form1->IpRangeLst->setFocus();

    QTest::keyClick(Form1->IpRangeLst, Qt::Key_Down);
    EXPECT_EQ(Form1->SelectedRangeIndex(), 0);
    EXPECT_TRUE(Form1->IpRangeEditBtn->isEnabled());
    EXPECT_TRUE(Form1->DeleteNetBtn->isEnabled());
    QTest::keyClick(Form1->IpRangeLst, Qt::Key_End);
    EXPECT_EQ(Form1->SelectedRangeIndex(), 2);

    clickEntry(1);
    EXPECT_EQ(Form1->SelectedRangeIndex(), 1);

    // During a sweep the selection still moves, but enables nothing.
    Form1->Scanning = true;
    Form1->UpdBtn();
    QTest::keyClick(Form1->IpRangeLst, Qt::Key_Up);
    EXPECT_EQ(Form1->SelectedRangeIndex(), 0);
    EXPECT_EQ(enabledButtons(), QStringList{"CancelBtn"});
    Form1->Scanning = false;
    Form1->UpdBtn();
}

TEST_F(MainWindow, DeleteRemovesTheSelectedEntryAndLeavesNoneSelected)
{
    PutRanges({"192.0.2.1 - 192.0.2.9", "198.51.100.1 - 198.51.100.9", "203.0.113.1 - 203.0.113.9"});
    Form1->show();
    clickEntry(1);
    QTest::mouseClick(Form1->DeleteNetBtn, Qt::LeftButton);
    EXPECT_EQ(RangeLines(), (QStringList{"192.0.2.1 - 192.0.2.9", "203.0.113.1 - 203.0.113.9"}));
    EXPECT_EQ(Form1->SelectedRangeIndex(), -1);
    EXPECT_EQ(enabledButtons(), (QStringList{"ScanBtn", "AddNetBtn", "ImportBtn", "BrowseBtn"}));
    EXPECT_TRUE(dialogs.Messages.empty());

    // With nothing selected, delete changes nothing (the button is disabled as well).
    Form1->DeleteNetBtnClick();
    EXPECT_EQ(RangeLines().size(), 2);
}

TEST_F(MainWindow, DeletingTheOnlyEntryDisablesStartEditAndDelete)
{
    PutRanges({"192.0.2.1 - 192.0.2.9"});
    Form1->show();
    clickEntry(0);
    QTest::mouseClick(Form1->DeleteNetBtn, Qt::LeftButton);
    EXPECT_EQ(Form1->IpRangeLst->count(), 0);
    EXPECT_EQ(enabledButtons(), (QStringList{"AddNetBtn", "ImportBtn", "BrowseBtn"}));
}

struct BrowseCase {
    const char *name;
    QString path;
    QString initialDir; // as the dialog is opened
    std::optional<QString> chosen;
    QString pathAfter;
};

class Browse : public MainWindow, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(Browse, OpensTheSaveDialogInThePathsFolder)
{
    const BrowseCase &c = GetParam();
    Form1->ResultFileEdt->setText(c.path);
    dialogs.AnswerFile(c.chosen);
    Form1->BrowseBtn->click();
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    const FakeDialogs::FileDialogSeen &seen = dialogs.FileDialogs[0];
    EXPECT_EQ(seen.DialogKind, TFileDialog::DialogKind::Save) << c.name;
    EXPECT_EQ(seen.Title, "") << c.name;
    EXPECT_EQ(seen.InitialDir, c.initialDir) << c.name;
    EXPECT_EQ(Form1->ResultFileEdt->text(), c.pathAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Browse,
    ::testing::Values(BrowseCase{"empty path: default folder", "", "", "/srv/results/sweep.txt", "/srv/results/sweep.txt"},
                      BrowseCase{"missing file: its folder", "/srv/no-such-dir/out.txt", "/srv/no-such-dir/",
                                 "/srv/other.txt", "/srv/other.txt"},
                      BrowseCase{"cancel keeps the path", "/srv/results/out.txt", "/srv/results/", std::nullopt,
                                 "/srv/results/out.txt"},
                      BrowseCase{"name without folder", "out.txt", "", std::nullopt, "out.txt"}));

TEST_F(MainWindow, CancelOnlySetsTheCancelRequest)
{
    PutRanges({"192.0.2.1 - 192.0.2.9"});
    Form1->Scanning = true;
    Form1->UpdBtn();
    Form1->CancelBtn->click();
    EXPECT_TRUE(Form1->CancelPingSendt);
    EXPECT_TRUE(Form1->Scanning);
    EXPECT_EQ(RangeLines().size(), 1);
    Form1->Scanning = false;
    Form1->UpdBtn();
}

TEST_F(MainWindow, ClosingAsksTheApplicationToTerminateAndTheWindowStays)
{
    Application &app = Application::Get();
    QStringList calls;
    bool agree = false;
    app.AddTerminateProc([&] {
        calls << "proc";
        if (calls.size() == 2) throw Exception("Unable to write to Kelvara.ini");
        return agree;
    });
    Form1->show();

    EXPECT_FALSE(Form1->close()); // refused
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(app.Terminated());
    EXPECT_FALSE(Form1->close()); // the procedure fails: reported, the window stays
    EXPECT_EQ(dialogs.Errors(), QStringList{"Unable to write to Kelvara.ini"});
    EXPECT_FALSE(app.Terminated());
    agree = true;
    EXPECT_FALSE(Form1->close()); // the loop ends; the window goes with the program
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(calls.size(), 3);
}

} // namespace
