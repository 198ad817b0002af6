#include "ui/Unit2.h"

#include "addresses/IpAddress.h"
#include "addresses/SubnetMask.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IntegerReading.h"
#include "platform/KeyPress.h"
#include "platform/LocalAddresses.h"
#include "ui/FormBuilder.h"
#include "ui/Unit4.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("IP Range"));
    FormBuilder::DialogFrame(*this);
    FormBuilder::FixClientArea(*this, 384, 283);
    setFont(FormBuilder::Font(QStringLiteral("Tahoma"), 11));

    using B = FormBuilder;
    createSubnetPanel();
    createAddressPanel();
    OkBtn = B::Make<QPushButton>(this, "OkBtn", 54, 242, 75, 25, QStringLiteral("&Ok"));
    Button2 = B::Make<QPushButton>(this, "Button2", 248, 242, 75, 25, QStringLiteral("&Cancel"));
    createLocalBox();
    B::TabOrder({SubnetEdt, CalculateBtn, StartAdr, SlutAdr, OkBtn, Button2, LocalList, UseLocalBtn});

    connect(OkBtn, &QPushButton::clicked, this, Application::Guarded([this] { OkBtnClick(); }));
    connect(Button2, &QPushButton::clicked, this, Application::Guarded([this] { Button2Click(); }));
    connect(CalculateBtn, &QPushButton::clicked, this, Application::Guarded([this] { CalculateBtnClick(); }));
    connect(UseLocalBtn, &QPushButton::clicked, this, Application::Guarded([this] { UseLocalBtnClick(); }));
    StartAdr->installEventFilter(this);
    SlutAdr->installEventFilter(this);

    Application::Get().ApplyStyle(*this, QStringLiteral("Windows11 Modern Dark"));
}

void TForm2::createSubnetPanel()
{
    using B = FormBuilder;
    // Hidden under the address panel: the user never sees the subnet text, but "Use
    // Local IP" and the import write it.
    Panel1 = B::Make<QFrame>(this, "Panel1", 34, 144, 316, 73);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SubnetEdt = B::Make<QLineEdit>(Panel1, "SubnetEdt", 16, 67, 121, 21);
    SubnetEdt->hide();
    CalculateBtn = B::Make<QPushButton>(Panel1, "CalculateBtn", 192, 67, 105, 25, QStringLiteral("Calculate &Range"));
    CalculateBtn->hide();
    Panel1->hide();
}

void TForm2::createAddressPanel()
{
    using B = FormBuilder;
    Panel2 = B::Make<QFrame>(this, "Panel2", 34, 135, 316, 97);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label1 = B::Make<QLabel>(Panel2, "Label1", 16, 21, 79, 13, QStringLiteral("Start IP Address"));
    Label2 = B::Make<QLabel>(Panel2, "Label2", 216, 21, 73, 13, QStringLiteral("End IP Address"));
    B::FitLabel(*Label1);
    B::FitLabel(*Label2);
    StartAdr = B::Make<QLineEdit>(Panel2, "StartAdr", 16, 40, 121, 21);
    SlutAdr = B::Make<QLineEdit>(Panel2, "SlutAdr", 168, 40, 121, 21);
}

void TForm2::createLocalBox()
{
    using B = FormBuilder;
    GroupBox1 = B::Make<QGroupBox>(this, "GroupBox1", 34, 24, 316, 89, QStringLiteral(" Local IP Address "));
    LocalList = B::Make<QComboBox>(GroupBox1, "LocalList", 20, 16, 265, 21);
    LocalList->hide();
    UseLocalBtn = B::Make<QPushButton>(GroupBox1, "UseLocalBtn", 96, 38, 105, 25, QStringLiteral("Use Local IP"));
}

void TForm2::OnShow() { FormShow(); }

void TForm2::FormShow() { GetLocalIPAddr(); }

void TForm2::GetLocalIPAddr()
{
    LocalList->clear();
    // A failing query leaves the list empty; the error goes on to the caller.
    const std::vector<LocalAddresses::Entry> addresses = LocalAddresses::Get().GetLocalAddressList();
    if (addresses.empty()) {
        WriteLog(QStringLiteral("DEBUG"), QStringLiteral("TIdStackLocalAddressList has no entries"));
    } else {
        QStringList networks;
        for (const LocalAddresses::Entry &a : addresses)
            if (a.Version == LocalAddresses::IPVersion::IPv4)
                networks.append(a.IPAddress + QLatin1String(" - ") + a.SubNetMask);
        if (networks.isEmpty()) networks.append(QStringLiteral("IPStrings has no entries"));
        for (const QString &network : std::as_const(networks)) WriteLog(QStringLiteral("DEBUG"), network);
    }
    if (LocalList->count() > 0) LocalList->setCurrentIndex(0);
}

void TForm2::WriteLog(const QString &tag, const QString &entry)
{
    Q_UNUSED(tag); // always "DEBUG"; only the entry is kept
    LocalList->addItem(entry);
}

void TForm2::UseLocalBtnClick()
{
    Form4->LocalIPList->clear();
    for (int i = 0; i < LocalList->count(); ++i) Form4->LocalIPList->addItem(LocalList->itemText(i));
    if (Form4->LocalIPList->count() > 0) Form4->LocalIPList->setCurrentIndex(0);
    if (Form4->ShowModal() != TForm::mrOk) return;

    // With nothing selected (an empty list, or text typed over the entry) the entry
    // reads as empty, and so does its address: the calculation then refuses it.
    const int index = Form4->ItemIndex();
    const QString entry = index >= 0 ? Form4->LocalIPList->itemText(index) : QString();
    QString addr, mask;
    SubnetMask::SplitLocalAddr(entry, addr, mask);
    SubnetEdt->setText(addr + QLatin1Char('/') + QString::number(SubnetMask::NumberBitsInMask(mask)));
    const QString subnet = SubnetEdt->text();
    if (subnet.contains(QLatin1Char('/')) || subnet.contains(QLatin1Char('-'))) RunRangeCalculation(subnet);
}

void TForm2::OkBtnClick()
{
    if (!CheckIpAdr(StartAdr->text())) {
        Dialogs::Get().ShowError(QStringLiteral("Wrong format in IP Addresse in Start IP Address!"));
        return;
    }
    if (!CheckIpAdr(SlutAdr->text())) {
        Dialogs::Get().ShowError(QStringLiteral("Wrong format in IP Addresse in End IP Address!"));
        return;
    }
    if (IpToInt(StartAdr->text()) > IpToInt(SlutAdr->text())) {
        const QString start = StartAdr->text();
        StartAdr->setText(SlutAdr->text());
        SlutAdr->setText(start);
    }
    SetModalResult(mrOk);
}

void TForm2::Button2Click() { SetModalResult(mrCancel); }

void TForm2::CalculateBtnClick()
{
    const QString subnet = SubnetEdt->text();
    if (subnet.contains(QLatin1Char('/')) || subnet.contains(QLatin1Char('-'))) RunRangeCalculation(subnet);
}

void TForm2::CalculateSubnet(const QString &Addr, const QString &MaskStr, int MaskBitsNumber, bool UseMaskBits)
{
    const SubnetMask::Range range = SubnetMask::CalculateSubnet(Addr, MaskStr, MaskBitsNumber, UseMaskBits);
    StartAdr->setText(range.Start);
    SlutAdr->setText(range.End);
}

bool TForm2::RunRangeCalculation(const QString &subnetText)
{
    QString addr, maskOrBits;
    bool useBits = false;
    if (!SubnetMask::SplitCalculateAddr(subnetText, addr, maskOrBits, useBits)) return false;
    const int bits = useBits ? IntegerReading::StrToInt(maskOrBits) : SubnetMask::NumberBitsInMask(maskOrBits);
    CalculateSubnet(addr, maskOrBits, bits, useBits);
    return true;
}

QChar TForm2::StartAdrKeyPress(QChar key) { return IpAddress::KeyFilter(key); }

QChar TForm2::SlutAdrKeyPress(QChar key) { return IpAddress::KeyFilter(key); }

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == StartAdr || watched == SlutAdr)) {
        const auto typed = KeyPress::TypedCharacter(*static_cast<QKeyEvent *>(event));
        if (typed) {
            const QChar passed = watched == StartAdr ? StartAdrKeyPress(*typed) : SlutAdrKeyPress(*typed);
            if (passed.isNull()) return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

std::uint32_t TForm2::IpToInt(const QString &AIpAddress) const { return IpAddress::IpToInt(AIpAddress); }

QString TForm2::IntToIp(std::uint32_t AIpValue) const { return IpAddress::IntToIp(AIpValue); }

bool TForm2::CheckIpAdr(const QString &IpAdr) const { return IpAddress::CheckIpAdr(IpAdr); }
