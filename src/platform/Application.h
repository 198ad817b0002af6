#pragma once

#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QEventLoop;
class QStyle;
class QWidget;

// The application object: title, program folder, visual styles, message pump,
// screen cursor, termination procedures and the general error report.
class Application {
public:
    static constexpr int crDefault = 0;
    static constexpr int crHourGlass = -11;
    static constexpr int crAppStart = -19; // the pointer with an hourglass: busy, yet taking input

    static Application &Get();

    QString Title() const { return title_; }
    void SetTitle(const QString &title);

    // The folder of the executable, ending in "/". Tests may put another in place.
    QString ProgramFolder() const;
    void SetProgramFolder(const QString &folder);

    // The styles "Windows11 Modern Light" and "Windows11 Modern Dark" (names compare
    // without regard to case). SetStyle applies one to the whole application and shows
    // "Style '%s' not found" for an unknown name; ApplyStyle gives one window its own.
    bool SetStyle(const QString &name);
    bool ApplyStyle(QWidget &window, const QString &name);
    QString StyleName() const { return styleName_; }

    // Handles the window messages that are waiting, then returns.
    void ProcessMessages();

    void SetScreenCursor(int cursor);
    int ScreenCursor() const { return cursor_; }

    // Runs the message loop until Terminate() ends it; returns at once when the
    // application was terminated before.
    int Run();

    // Termination procedures: Terminate() calls them in turn, stops at the first that
    // returns false, and ends the message loop only when all returned true.
    void AddTerminateProc(std::function<bool()> proc);
    bool Terminate();
    bool Terminated() const { return terminated_; }

    // The general error report: an error box with the exception's text; the program goes on.
    void HandleException(const std::exception &e);
    // Runs an event handler and reports any error that leaves it.
    template <class F>
    void Guard(F &&handler)
    {
        try {
            handler();
        } catch (const std::exception &e) {
            HandleException(e);
        }
    }
    // A slot for connect(): runs the handler under Guard, so that an error in it
    // reaches the error report instead of unwinding through Qt's event loop.
    template <class F>
    static auto Guarded(F handler)
    {
        return [handler = std::move(handler)]() mutable { Get().Guard(handler); };
    }

    // Back to the state of a fresh start: no title, the executable's folder, no style,
    // the default cursor, no termination procedures. For tests.
    void Reset();

private:
    QStyle *fusionStyle();

    QString title_;
    QString programFolder_;
    QString styleName_;
    int cursor_ = crDefault;
    bool cursorOverridden_ = false;
    bool terminated_ = false;
    QPointer<QStyle> fusion_;
    QEventLoop *mainLoop_ = nullptr; // the style of windows that carry their own
    std::vector<std::function<bool()>> terminateProcs_;
};
