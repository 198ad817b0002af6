#pragma once

#include "platform/TForm.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The IP range dialog: a start and an end address, typed or taken from one of the
// machine's IPv4 networks. Drawn in the dark style.
class TForm2 : public TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr; // hidden, over Panel2
    QLineEdit *SubnetEdt = nullptr;
    QPushButton *CalculateBtn = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *StartAdr = nullptr;
    QLineEdit *SlutAdr = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *Button2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QComboBox *LocalList = nullptr; // hidden
    QPushButton *UseLocalBtn = nullptr;

    void OnShow() override; // FormShow
    void FormShow();
    void GetLocalIPAddr();
    void WriteLog(const QString &tag, const QString &entry);
    void UseLocalBtnClick();
    void OkBtnClick();
    void Button2Click();
    void CalculateBtnClick();
    // Key filter of StartAdr and SlutAdr: returns the key or code 0.
    QChar StartAdrKeyPress(QChar key);
    QChar SlutAdrKeyPress(QChar key);

    // Range calculation writing the fields.
    void CalculateSubnet(const QString &Addr, const QString &MaskStr, int MaskBitsNumber, bool UseMaskBits);
    // Runs the range calculation on a subnet text; false when the text is not valid.
    bool RunRangeCalculation(const QString &subnetText);

    std::uint32_t IpToInt(const QString &AIpAddress) const;
    QString IntToIp(std::uint32_t AIpValue) const;
    bool CheckIpAdr(const QString &IpAdr) const;

    // One import line (records/RangeImport.cpp): a range entry, "errorOk" or "CancelImport".
    QString Import(const QString &IPtoImport, int LinieNr);

protected:
    // The key filter of the two address fields: a typed character it refuses never
    // reaches the field. Pasting is no typed character and is not filtered.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createSubnetPanel();
    void createAddressPanel();
    void createLocalBox();
};

extern TForm2 *Form2;
