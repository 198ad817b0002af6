#pragma once

#include <QDialog>

// A dialog window with a modal result, shown modally through the dialog service.
// Setting a non-zero modal result while the form is shown modally closes it with
// that result; 1 OK, 2 cancel, 3 abort.
class TForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Shows the form modally and returns its modal result.
    int ShowModal();

    // The form's show handler; runs every time the form is shown.
    virtual void OnShow() {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    int modalResult_ = 0;
};
