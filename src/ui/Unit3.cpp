#include "ui/Unit3.h"

#include "ui/FormBuilder.h"

#include <QLabel>
#include <QPushButton>

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Import Error"));
    FormBuilder::DialogFrame(*this);
    FormBuilder::FixClientArea(*this, 343, 157);
    setFont(FormBuilder::Font(QStringLiteral("Tahoma"), 11));

    using B = FormBuilder;
    const QFont big = FormBuilder::Font(QStringLiteral("Tahoma"), 16);
    // The import writes longer texts into both labels; they have the room up to the
    // window's edge.
    Label1 = B::Make<QLabel>(this, "Label1", 32, 24, 343 - 32, 19, QStringLiteral("Error in Line Number:"));
    Label1->setFont(big);
    Label2 = B::Make<QLabel>(this, "Label2", 32, 56, 343 - 32, 19, QStringLiteral("Label2"));
    Label2->setFont(big);

    Button1 = B::Make<QPushButton>(this, "Button1", 74, 96, 75, 25, QStringLiteral("&Ok"));
    Button1->setToolTip(QStringLiteral("Drop Line. Continue Import"));
    // "Cancel Import" is this button's hint, but the window shows no hints for it.
    Button2 = B::Make<QPushButton>(this, "Button2", 194, 96, 75, 25, QStringLiteral("&Cancel Import"));
    B::TabOrder({Button1, Button2});

    connect(Button1, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { SetModalResult(mrAbort); });
}
