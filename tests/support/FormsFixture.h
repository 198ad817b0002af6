#pragma once

// The fixture of every test that drives the windows.
//
// SetUp puts the fakes in place (FakeDialogs, FakeLocalAddresses), gives the
// application a fresh state with a temporary program folder, the light style and the
// title "Kelvara", runs BeforeForms() (for
// files that must lie in the folder before the main window reads them), then creates
// TForm1, TForm2, TForm3 and TForm4 in this order into the globals Form1 to Form4, as
// the program does. TearDown deletes the windows, restores the real services, checks
// that every scripted answer was used and that no top-level window is left over.
//
//   class MyTest : public FormsFixture {};
//   TEST_F(MyTest, Something) {
//       dialogs.AnswerModal([](TForm &f) { ...; return f.ModalResult(); });
//       Form1->AddNetBtn->click();
//   }
#include "support/FakeDialogs.h"
#include "support/FakeLocalAddresses.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs after the fakes and the program folder are in place, before the windows.
    virtual void BeforeForms() {}

    // The lines of the main window's range list.
    static QStringList RangeLines();
    // Adds range entries to the main window's list as they stand, without the dialog.
    static void PutRanges(const QStringList &entries);

    TempDir dir;
    FakeDialogs dialogs;
    FakeLocalAddresses localAddresses;
};
