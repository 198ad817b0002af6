#pragma once

#include "platform/TForm.h"

class QLabel;
class QPushButton;

// The import error dialog: the wrong line's number and text; "&Ok" drops the line
// (modal result 1), "&Cancel Import" ends the import (modal result 3).
class TForm3 : public TForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

extern TForm3 *Form3;
