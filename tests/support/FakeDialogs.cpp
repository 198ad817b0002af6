#include "support/FakeDialogs.h"

#include "platform/TForm.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

void FakeDialogs::AnswerModalByClick(const char *buttonName)
{
    const QString name = QString::fromLatin1(buttonName);
    AnswerModal([name](TForm &form) {
        auto *button = form.findChild<QAbstractButton *>(name);
        if (!button) {
            ADD_FAILURE() << "no button " << name.toStdString() << " on " << form.objectName().toStdString();
            return int(TForm::mrCancel);
        }
        button->click();
        return form.ModalResult();
    });
}

QStringList FakeDialogs::Errors() const
{
    QStringList errors;
    for (const Message &m : Messages)
        if (m.MsgKind == Kind::Error) errors.append(m.Text);
    return errors;
}

void FakeDialogs::ShowError(const QString &text) { Messages.push_back({Kind::Error, text}); }

bool FakeDialogs::AskYesNo(const QString &text, MsgType type)
{
    Messages.push_back({type == MsgType::Confirmation ? Kind::Confirmation
                        : type == MsgType::Error      ? Kind::Error
                                                      : Kind::Information,
                        text});
    if (yesNo_.empty()) {
        ADD_FAILURE() << "unscripted Yes/No question: " << text.toStdString();
        return false;
    }
    const bool yes = yesNo_.front();
    yesNo_.pop_front();
    return yes;
}

bool FakeDialogs::ExecuteFileDialog(TFileDialog &dialog)
{
    FileDialogs.push_back({dialog.Kind, dialog.Title, dialog.InitialDir, dialog.FileName});
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted file dialog";
        return false;
    }
    const std::optional<QString> answer = files_.front();
    files_.pop_front();
    if (!answer) return false;
    dialog.FileName = *answer;
    return true;
}

int FakeDialogs::ShowModal(TForm &form)
{
    ModalForms.append(form.objectName() + QLatin1String(": ") + form.windowTitle());
    if (modals_.empty()) {
        ADD_FAILURE() << "unscripted modal showing of " << form.objectName().toStdString();
        return TForm::mrCancel;
    }
    const ModalScript script = std::move(modals_.front());
    modals_.pop_front();

    // On the screen, but without a modal loop: showing runs OnShow as a real showing does.
    form.SetModalResult(TForm::mrNone);
    form.show();
    const int result = script(form);
    form.SetModalResult(result);
    form.hide();
    return result;
}
