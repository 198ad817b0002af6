#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <vector>

class QWidget;

// The application object: title, program folder, visual styles, message pump,
// screen cursor, termination procedures and the general error report.
class Application {
public:
    static constexpr int crDefault = 0;
    static constexpr int crHourGlass = -11;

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

private:
    QString title_;
    QString programFolder_;
    QString styleName_;
    int cursor_ = crDefault;
    bool terminated_ = false;
    std::vector<std::function<bool()>> terminateProcs_;
};
