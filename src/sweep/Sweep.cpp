// The sweep: "Start &Ping" expands every range entry into its addresses, probes each
// once with an ICMP echo request and sorts it into "Ping reply" or "No Ping reply".
// Everything runs in the click handler on the GUI thread; the window handles input
// only where the loop pumps messages, at the start of every probe.
#include "ui/Unit1.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IntegerReading.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"
#include "sweep/DnsTools.h"
#include "sweep/IdIcmpClient.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

namespace {

// The pause after every completed probe.
constexpr std::uint32_t kPauseAfterProbe = 2000;

} // namespace

void TForm1::ScanBtnClick()
{
    if (WriteResultChk->isChecked() && ResultFileEdt->text().isEmpty()) {
        Dialogs::Get().ShowError(QStringLiteral("No Result Filename"));
        return;
    }
    // Refused before anything else happens, like a missing result file name.
    const std::uint64_t total = SweepAddressList::CountOf(RangeEntries());
    if (total > SweepAddressList::MaxAddresses) {
        Dialogs::Get().ShowError(
            QStringLiteral("Too many addresses in the IP ranges: %1 (at most 16777216).").arg(total));
        return;
    }

    WriteHeaderInLog();
    PingTimeOutStr = TimeOutEdt->Text();
    PingTimeOutStr.remove(u' ');
    PingTimeOut = IntegerReading::StrToInt(PingTimeOutStr);

    CancelPingSendt = false;
    Scanning = true;
    UpdBtn();
    try {
        FlushBeforePing();
        MakeIPList();
        Ping();
        Scanning = false;
        WriteInLog(QStringLiteral("Done"));
        Status->Lines.Lines.append(QStringLiteral(" "));
        SaveLogFile();
    } catch (...) {
        // A file that cannot be written ends the handler; the window goes back to
        // idle before the error is reported.
        Scanning = false;
        UpdBtn();
        OpdProgressBar(0);
        throw;
    }
    UpdBtn();
    OpdProgressBar(0);
    if (WriteResultChk->isChecked() && !ResultFileEdt->text().isEmpty()) WriteResultFile();
}

void TForm1::FlushBeforePing()
{
    IPsListStr.Clear();
    ResultFile->clear();
    NoAnswer->Clear();
    Answer->Clear();
}

bool TForm1::MakeIPList()
{
    IPsListStr.AddEntries(RangeEntries());
    IPsListStr.SaveToFile(DefDir + QStringLiteral("ip2ping.txt"));
    return IPsListStr.Count() > 0;
}

void TForm1::Ping()
{
    // At most 16777216 addresses, so the count fits the progress bar's int.
    const int n = static_cast<int>(IPsListStr.Count());
    for (int i = 0; i < n; ++i) {
        OpdProgressBar(i);
        Application::Get().ProcessMessages();
        const QString address = IPsListStr.Text(std::uint64_t(i));
        WriteInLog(QStringLiteral("Ping ") + address);
        try {
            if (IPExists(address)) {
                const int line = Answer->Add(address);
                WriteInLog(QStringLiteral("Answer"));
                if (DNSchk->isChecked()) {
                    WriteInLog(QStringLiteral("DNS Lookup ") + address);
                    const QString name = ReverseDNS(address);
                    WriteInLog(name);
                    Answer->SetLine(line, Answer->Line(line) + QStringLiteral(" - ") + name);
                    ResultFile->addItem(address + u',' + name);
                } else {
                    ResultFile->addItem(address);
                }
            } else {
                NoAnswer->Add(address);
                WriteInLog(QStringLiteral("No Answer"));
            }
        } catch (...) {
            // One address's trouble never ends the sweep.
        }
        if (CancelPingSendt) {
            WriteInLog(QStringLiteral("Ping Canceled by user"));
            break;
        }
    }
}

bool TForm1::IPExists(const QString &IPAddr)
{
    IdIcmpClient1->SetPacketSize(24);
    IdIcmpClient1->SetReceiveTimeout(PingTimeOut);
    IdIcmpClient1->SetProtocol(1);
    QString failure;
    try {
        IdIcmpClient1->SetHost(IPAddr);
        IdIcmpClient1->Ping(Abuffer, 0);
        Clock::Get().Sleep(kPauseAfterProbe);
        return IdIcmpClient1->ReplyStatus().BytesReceived > 0;
    } catch (const Exception &e) {
        // The socket layer's text on one line: "Socket Error # 10051 Network is unreachable."
        failure = e.Message();
        failure.replace(QLatin1String("\r\n"), QLatin1String(" "));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    WriteInLog(failure);
    NoAnswer->Add(IPAddr + QStringLiteral(" - Error"));
    return false;
}

void TForm1::MakeAbuffer() { Abuffer += QString(255, u' '); }

void TForm1::OpdProgressBar(int Position)
{
    ProgressBar->setMinimum(0);
    // A bar whose maximum equals its minimum shows a busy animation, not a position,
    // so a sweep of one address keeps a maximum of 1.
    ProgressBar->setMaximum(std::max(static_cast<int>(IPsListStr.Count()) - 1, 1));
    ProgressBar->setValue(Position);
    Application::Get().ProcessMessages();
}
