#pragma once

#include <QString>

// The settings of one open or save dialog object. A window keeps one of these per
// dialog, so the title, folder and file name chosen last stay on it for later uses.
class TFileDialog {
public:
    enum class DialogKind { Open, Save };

    explicit TFileDialog(DialogKind kind) : Kind(kind) {}

    DialogKind Kind;
    QString Title;      // empty: the system's default title
    QString InitialDir; // empty: the system's default folder
    QString FileName;   // the full path the user chose last

    // Shows the dialog through the dialog service; true when the user confirmed.
    bool Execute();
};
