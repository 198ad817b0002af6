#pragma once

#include <QDialog>

// A dialog window with a modal result, shown modally through the dialog service.
// Setting a non-zero modal result while the form is shown modally closes it with
// that result; 1 OK, 2 cancel, 3 abort.
class TForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrAbort = 3;

    using QDialog::QDialog;

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Shows the form modally and returns its modal result.
    int ShowModal();

    // The form's show handler; runs every time the form is shown.
    virtual void OnShow() {}
    // Runs OnShow as a showing does: an error in it goes to the general error report
    // and the form is shown all the same.
    void RunOnShow();

    // The real modal loop. Only the real dialog service calls it; everyone else goes
    // through ShowModal, so that tests can script the answer.
    int ExecModal();

protected:
    void showEvent(QShowEvent *event) override;
    // Escape, Alt+F4 or the window manager closing the form count as cancel.
    void reject() override;

private:
    int modalResult_ = mrNone;
    bool inModalLoop_ = false;
};
