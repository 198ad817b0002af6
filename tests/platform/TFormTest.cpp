#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/TForm.h"
#include "support/FakeDialogs.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CountingForm : public TForm {
public:
    int shown = 0;
    bool failOnShow = false;
    void OnShow() override
    {
        ++shown;
        if (failOnShow) throw Exception("no list of local addresses");
    }
};

class TFormTest : public ::testing::Test {
protected:
    void SetUp() override { Dialogs::Set(&dialogs); }
    void TearDown() override { Dialogs::Set(nullptr); }
    FakeDialogs dialogs;
};

// The real modal loop, ended from inside by a timer as a button click would end it. A
// second timer ends a loop that did not close, so that a fault fails instead of hanging.
int runRealModal(CountingForm &form, std::function<void()> inside)
{
    QTimer::singleShot(0, &form, inside);
    QTimer::singleShot(5000, &form, [&form] { form.done(99); });
    return form.ExecModal();
}

TEST_F(TFormTest, SettingAModalResultClosesTheModalForm)
{
    CountingForm form;
    EXPECT_EQ(runRealModal(form, [&] { form.SetModalResult(TForm::mrAbort); }), TForm::mrAbort);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.shown, 1);

    EXPECT_EQ(runRealModal(form, [&] { form.SetModalResult(TForm::mrOk); }), TForm::mrOk);
    EXPECT_EQ(form.shown, 2);
}

TEST_F(TFormTest, EscapeClosesWithCancel)
{
    CountingForm form;
    EXPECT_EQ(runRealModal(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); }), TForm::mrCancel);
}

TEST_F(TFormTest, ModalResultOfAFormNotShownModallyJustStays)
{
    CountingForm form;
    form.SetModalResult(TForm::mrOk);
    EXPECT_EQ(form.ModalResult(), TForm::mrOk);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TFormTest, AnErrorInOnShowIsReportedAndTheFormIsShownAllTheSame)
{
    CountingForm form;
    form.failOnShow = true;
    EXPECT_EQ(runRealModal(form, [&] { form.SetModalResult(TForm::mrCancel); }), TForm::mrCancel);
    EXPECT_EQ(form.shown, 1);
    EXPECT_EQ(dialogs.Errors(), QStringList{"no list of local addresses"});
}

TEST_F(TFormTest, ShowModalGoesThroughTheDialogService)
{
    CountingForm form;
    form.setObjectName("CountingForm");
    form.setWindowTitle("Counting");
    dialogs.AnswerModal([](TForm &f) {
        EXPECT_TRUE(f.isVisible());
        return int(TForm::mrAbort);
    });
    EXPECT_EQ(form.ShowModal(), TForm::mrAbort);
    EXPECT_EQ(form.ModalResult(), TForm::mrAbort);
    EXPECT_EQ(form.shown, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dialogs.ModalForms, QStringList{"CountingForm: Counting"});
}

} // namespace
