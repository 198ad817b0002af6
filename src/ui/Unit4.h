#pragma once

#include "platform/TForm.h"

class QComboBox;
class QLabel;
class QPushButton;

// The local network chooser: the machine's IPv4 networks as "address - mask".
class TForm4 : public TForm {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *LocalIPList = nullptr; // editable drop-down
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The position of the selected entry of LocalIPList, -1 when none is selected: also
    // after the user has typed over the entry's text, as a drop-down list box reports it.
    int ItemIndex() const;

private:
    bool typedOver_ = false;
};

extern TForm4 *Form4;
