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
};

extern TForm4 *Form4;
