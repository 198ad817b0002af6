#include "platform/TForm.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QShowEvent>

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && inModalLoop_) QDialog::done(result);
}

int TForm::ShowModal() { return Dialogs::Get().ShowModal(*this); }

void TForm::RunOnShow()
{
    Application::Get().Guard([this] { OnShow(); });
}

int TForm::ExecModal()
{
    modalResult_ = mrNone;
    inModalLoop_ = true;
    exec();
    inModalLoop_ = false;
    return modalResult_;
}

void TForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window manager's own show events (after a minimise, say) are no new showing.
    if (!event->spontaneous()) RunOnShow();
}

void TForm::reject()
{
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    QDialog::reject();
}
