#pragma once

#include <QString>

class TFileDialog;
class TForm;

// Every message box, file picker and modal showing goes through this service, so that
// tests script the user's answers and nothing waits on a real modal dialog.
class Dialogs {
public:
    enum class MsgType { Error, Information, Confirmation };

    virtual ~Dialogs() = default;

    // An error box with one OK button.
    virtual void ShowError(const QString &text) = 0;
    // An information or confirmation box with Yes and No, Yes the default; true for Yes.
    virtual bool AskYesNo(const QString &text, MsgType type) = 0;
    // Shows an open or save dialog (dialog.Kind) with its title, initial folder and
    // file name; true when the user confirmed, dialog.FileName then holds the full path.
    virtual bool ExecuteFileDialog(TFileDialog &dialog) = 0;
    // Shows the form modally and returns its modal result (1 OK, 2 cancel, 3 abort).
    // The form's OnShow runs first, as on a real showing.
    virtual int ShowModal(TForm &form) = 0;

    static Dialogs &Get();
    // Puts another service in place (nullptr restores the real one). For tests.
    static void Set(Dialogs *dialogs);
};
