#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/TFileDialog.h"
#include "platform/TForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Message boxes and file dialogs on the screen, each in its own modal loop.
class ScreenDialogs final : public Dialogs {
public:
    void ShowError(const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, caption(), text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }

    bool AskYesNo(const QString &text, MsgType type) override
    {
        const auto icon = type == MsgType::Confirmation ? QMessageBox::Question
                          : type == MsgType::Error      ? QMessageBox::Critical
                                                        : QMessageBox::Information;
        QMessageBox box(icon, caption(), text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }

    bool ExecuteFileDialog(TFileDialog &dialog) override
    {
        QFileDialog picker(QApplication::activeWindow(), dialog.Title, dialog.InitialDir);
        const bool save = dialog.Kind == TFileDialog::DialogKind::Save;
        picker.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        picker.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Whoever writes the file asks before replacing it; the picker does not.
        picker.setOption(QFileDialog::DontConfirmOverwrite);
        if (!dialog.FileName.isEmpty()) picker.selectFile(dialog.FileName);
        if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return false;
        dialog.FileName = picker.selectedFiles().constFirst();
        return true;
    }

    int ShowModal(TForm &form) override { return form.ExecModal(); }

private:
    static QString caption() { return Application::Get().Title(); }
};

ScreenDialogs g_screenDialogs;
Dialogs *g_dialogs = &g_screenDialogs;

} // namespace

Dialogs &Dialogs::Get() { return *g_dialogs; }

void Dialogs::Set(Dialogs *dialogs) { g_dialogs = dialogs ? dialogs : &g_screenDialogs; }
