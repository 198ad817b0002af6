#pragma once

#include "platform/Dialogs.h"
#include "platform/TFileDialog.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;

// The dialog service of the tests: records every message and every dialog shown, and
// answers with what the test scripted beforehand. A dialog that meets no scripted
// answer fails the test at once (and gets No, cancel or result 2), so that nothing
// waits for a user.
class FakeDialogs : public Dialogs {
public:
    enum class Kind { Error, Information, Confirmation };
    struct Message {
        Kind MsgKind;
        QString Text;
    };
    // What a file dialog looked like when it was shown.
    struct FileDialogSeen {
        TFileDialog::DialogKind DialogKind;
        QString Title;
        QString InitialDir;
        QString FileName;
    };
    // A modal showing: runs while the form is on the screen (OnShow has run), may fill
    // fields and click buttons, and returns the modal result.
    using ModalScript = std::function<int(TForm &)>;

    // --- scripting ---
    void AnswerYesNo(bool yes) { yesNo_.push_back(yes); }
    // The path the user picks in the next file dialog, or nothing for cancel.
    void AnswerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    void AnswerModal(ModalScript script) { modals_.push_back(std::move(script)); }
    // The commonest script: click one button of the form, return its modal result.
    void AnswerModalByClick(const char *buttonName);

    // --- what happened ---
    std::vector<Message> Messages;
    std::vector<FileDialogSeen> FileDialogs;
    QStringList ModalForms; // objectName and caption of each form shown, "Form2: Add IP Range"

    QStringList Errors() const;
    // Scripted answers that nobody asked for.
    int UnusedAnswers() const { return int(yesNo_.size() + files_.size() + modals_.size()); }

    // --- the service ---
    void ShowError(const QString &text) override;
    bool AskYesNo(const QString &text, MsgType type) override;
    bool ExecuteFileDialog(TFileDialog &dialog) override;
    int ShowModal(TForm &form) override;

private:
    std::deque<bool> yesNo_;
    std::deque<std::optional<QString>> files_;
    std::deque<ModalScript> modals_;
};
