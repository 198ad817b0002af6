#include "ui/Unit4.h"

#include "ui/FormBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Local Network"));
    FormBuilder::DialogFrame(*this);
    FormBuilder::FixClientArea(*this, 305, 147);
    setFont(FormBuilder::Font(QStringLiteral("Segoe UI"), 12));

    using B = FormBuilder;
    Label1 = B::Make<QLabel>(this, "Label1", 88, 27, 120, 15, QStringLiteral("Local IP - Subnet Mask"));
    B::FitLabel(*Label1);
    LocalIPList = B::Make<QComboBox>(this, "LocalIPList", 56, 48, 195, 23);
    LocalIPList->setEditable(true);
    // Enter in the edit field must not add the typed text as a further entry.
    LocalIPList->setInsertPolicy(QComboBox::NoInsert);
    LocalIPList->setEditText(QStringLiteral("LocalIPList"));
    OkBtn = B::Make<QPushButton>(this, "OkBtn", 56, 88, 75, 25, QStringLiteral("Ok"));
    CancelBtn = B::Make<QPushButton>(this, "CancelBtn", 176, 88, 75, 25, QStringLiteral("Cancel"));
    B::TabOrder({LocalIPList, OkBtn, CancelBtn});

    connect(OkBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(LocalIPList->lineEdit(), &QLineEdit::textEdited, this, [this] { typedOver_ = true; });
    connect(LocalIPList, &QComboBox::currentIndexChanged, this, [this] { typedOver_ = false; });
    connect(LocalIPList, &QComboBox::activated, this, [this] { typedOver_ = false; });
}

int TForm4::ItemIndex() const { return typedOver_ ? -1 : LocalIPList->currentIndex(); }
