#include "platform/Application.h"
#include "platform/ProgramFolder.h"
#include "platform/EConvertError.h"
#include "platform/TForm.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::Set(&dialogs);
        Application::Get().Reset();
    }
    void TearDown() override
    {
        Application::Get().Reset();
        Dialogs::Set(nullptr);
    }
    FakeDialogs dialogs;
};

TEST_F(ApplicationTest, StylesAreFoundWithoutRegardToCase)
{
    Application &app = Application::Get();
    EXPECT_TRUE(app.SetStyle("windows11 modern DARK"));
    EXPECT_EQ(app.StyleName(), "Windows11 Modern Dark");
    const QColor darkWindow = QApplication::palette().color(QPalette::Window);
    EXPECT_TRUE(app.SetStyle("Windows11 Modern Light"));
    EXPECT_EQ(app.StyleName(), "Windows11 Modern Light");
    EXPECT_LT(darkWindow.lightness(), 80);
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(ApplicationTest, UnknownStyleIsReportedAndChangesNothing)
{
    Application &app = Application::Get();
    ASSERT_TRUE(app.SetStyle("Windows11 Modern Light"));
    const QColor before = QApplication::palette().color(QPalette::Window);
    QWidget window;
    EXPECT_FALSE(app.SetStyle("Aqua Graphite"));
    EXPECT_FALSE(app.ApplyStyle(window, "Windows10"));
    EXPECT_EQ(dialogs.Errors(), (QStringList{"Style 'Aqua Graphite' not found", "Style 'Windows10' not found"}));
    EXPECT_EQ(app.StyleName(), "Windows11 Modern Light");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), before);
}

TEST_F(ApplicationTest, OneWindowCarriesItsOwnStyleDownToItsControls)
{
    Application &app = Application::Get();
    ASSERT_TRUE(app.SetStyle("Windows11 Modern Light"));
    QWidget dark, light;
    auto *child = new QWidget(&dark);
    ASSERT_TRUE(app.ApplyStyle(dark, "Windows11 Modern Dark"));
    EXPECT_LT(child->palette().color(QPalette::Window).lightness(), 80);
    EXPECT_LT(child->palette().color(QPalette::Base).lightness(), 80);
    EXPECT_GT(child->palette().color(QPalette::Text).lightness(), 200);
    EXPECT_GT(light.palette().color(QPalette::Window).lightness(), 200);
}

TEST_F(ApplicationTest, TerminationStopsAtTheFirstProcedureThatRefuses)
{
    Application &app = Application::Get();
    QStringList calls;
    bool secondAgrees = false;
    app.AddTerminateProc([&] { calls << "first"; return true; });
    app.AddTerminateProc([&] { calls << "second"; return secondAgrees; });
    app.AddTerminateProc([&] { calls << "third"; return true; });

    EXPECT_FALSE(app.Terminate());
    EXPECT_FALSE(app.Terminated());
    EXPECT_EQ(calls, (QStringList{"first", "second"}));

    calls.clear();
    secondAgrees = true;
    EXPECT_TRUE(app.Terminate());
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(calls, (QStringList{"first", "second", "third"}));
}

TEST_F(ApplicationTest, TerminateEndsTheMainLoopOnlyOnceTheHandlerHasReturned)
{
    Application &app = Application::Get();
    TForm form;
    int modalResult = -1;
    // A handler of the main loop opens a modal form; the termination comes while it is
    // open. The form still waits for its own answer, and the main loop ends after it.
    QTimer::singleShot(0, &form, [&] {
        QTimer::singleShot(0, &form, [&] {
            app.Terminate();
            QTimer::singleShot(0, &form, [&] { form.SetModalResult(TForm::mrAbort); });
        });
        modalResult = form.ExecModal();
    });
    QTimer safety; // a loop that does not end fails the test instead of hanging it
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(5000);

    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(modalResult, TForm::mrAbort);
    EXPECT_TRUE(app.Terminated());
    // Once terminated, the loop does not start again.
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(ApplicationTest, ErrorsLeavingAHandlerAreReportedAndTheProgramGoesOn)
{
    Application &app = Application::Get();
    bool after = false;
    app.Guard([] { throw EConvertError("'99999999999' is not a valid integer value"); });
    app.Guard([] { throw std::runtime_error("plain failure"); });
    app.Guarded([&] { after = true; })();
    EXPECT_EQ(dialogs.Errors(), (QStringList{"'99999999999' is not a valid integer value", "plain failure"}));
    EXPECT_TRUE(after);
}

TEST_F(ApplicationTest, HourglassIsTheWaitCursorAndDefaultRestoresIt)
{
    Application &app = Application::Get();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    app.SetScreenCursor(Application::crHourGlass);
    app.SetScreenCursor(Application::crHourGlass); // no second layer to undo
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(app.ScreenCursor(), Application::crHourGlass);
    app.SetScreenCursor(Application::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(app.ScreenCursor(), Application::crDefault);
}

TEST_F(ApplicationTest, ProgramFolderEndsWithADelimiter)
{
    Application &app = Application::Get();
    EXPECT_TRUE(app.ProgramFolder().endsWith('/'));
    EXPECT_EQ(app.ProgramFolder(), ProgramFolder::Default());
    app.SetProgramFolder("/tmp/kelvara-test");
    EXPECT_EQ(app.ProgramFolder(), "/tmp/kelvara-test/");
    app.SetTitle("Kelvara");
    EXPECT_EQ(app.Title(), "Kelvara");
    EXPECT_EQ(QCoreApplication::applicationName(), "Kelvara");
}

} // namespace
