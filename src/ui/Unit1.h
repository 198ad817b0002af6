#pragma once

#include "platform/TFileDialog.h"
#include "platform/TStringList.h"
#include "sweep/SweepAddressList.h"
#include "sweep/SweepOutcome.h"
#include "sweep/SweepProgress.h"
#include "sweep/SweepResults.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QFrame;
class QProgressBar;
class QPushButton;
class TMaskEdit;
class TMemo;
class TStatusMemo;
class TIdIcmpClient;
class SweepEngine;
class HistoryRecorder;

// The main window. Its controls hold the options and the range list; the outcomes of the
// last sweep live in a result model that the lists are made from. Handlers are named
// after control and event. The window's part of the sweep, the log, the result file,
// the settings and the import are defined in the Unit1*.cpp files beside this one; the
// work itself is done by the sweep engine and the records.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, in the order the window declares them.
    QPushButton *ScanBtn = nullptr;
    TMemo *NoAnswer = nullptr;
    TMemo *Answer = nullptr;
    TStatusMemo *Status = nullptr; // hidden: the activity log
    QGroupBox *GroupBox1 = nullptr;
    QListWidget *IpRangeLst = nullptr;
    QPushButton *DeleteNetBtn = nullptr;
    QPushButton *IpRangeEditBtn = nullptr;
    QPushButton *AddNetBtn = nullptr;
    TFileDialog SaveDialog1{TFileDialog::DialogKind::Save};
    QGroupBox *GroupBox2 = nullptr;
    QCheckBox *DNSchk = nullptr;
    QCheckBox *FastSweepChk = nullptr; // many requests in flight, at ProbeRate
    QCheckBox *WriteResultChk = nullptr;
    QLineEdit *ResultFileEdt = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QCheckBox *WriteLogChk = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QListWidget *ResultFile = nullptr; // hidden: the result list
    QPushButton *ImportBtn = nullptr;
    TFileDialog OpenDialog1{TFileDialog::DialogKind::Open};
    QFrame *Panel1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    TIdIcmpClient *IdIcmpClient1 = nullptr; // child of the window, created with it
    TMaskEdit *TimeOutEdt = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLabel *Label4 = nullptr; // the import marker

    // Public state.
    QString DefDir;            // the program folder, ending in "/"
    bool Scanning = false;     // a sweep runs
    QStringList ImportFile;    // the lines of the file last chosen for import
    bool CancelPingSendt = false;
    // The fast sweep's requests per second (0: no cap) and further requests to an
    // address still silent at its time-out; kept in the settings file.
    int ProbeRate = 1000;
    int Retries = 1;
    // The sweep history in "Kelvara.db": recorded or not, and kept for how many days.
    bool History = true;
    int HistoryDays = 90;
    // The fast sweep check box's hint, naming the rate and the retries.
    void UpdateFastSweepHint();

    // Enable rules and cursor of the current state.
    void UpdBtn();

    // Window handlers (ui/).
    void FormCreate();
    void DeleteNetBtnClick();
    void IpRangeLstClick();
    void BrowseBtnClick();
    void CancelBtnClick();
    void AddNetBtnClick();
    void IpRangeEditBtnClick();
    // The marker rule, after "&Add", "&Edit" with OK and "&Delete".
    void ApplyMarkerRule();

    // The range entries of IpRangeLst, in list order.
    QStringList RangeEntries() const;

    // Address conversions over the shared implementation.
    std::uint32_t IpToInt(const QString &AIpAddress) const;
    QString IntToIp(std::uint32_t AIpValue) const;
    void IpRange(const QString &RangeLinie, QString &startText, QString &endText) const;
    std::uint32_t GetStartAdr(const QString &rangeEntry) const;
    std::uint32_t GetSlutAdr(const QString &rangeEntry) const;

    // Activity log (records/ActivityLog.cpp).
    void WriteInLog(const QString &text);
    void WriteHeaderInLog();
    // The log file "KelvaraLog.txt" in the program folder: loaded into Status when it
    // exists, saved from Status whole.
    QString LogFileName() const;
    void LoadLogFile();
    void SaveLogFile();
    // Result file (records/ResultFile.cpp).
    void WriteResultFile();
    // Settings file (records/SettingsFile.cpp).
    void ReadIniFile();
    void WriteIniFile();
    // Sweep (Unit1Sweep.cpp). ScanBtnClick checks, logs the header, and starts the
    // engine (Ping); the outcomes come back in batches, and SweepEnded does the closing
    // steps. No probe, pause or name lookup runs on this thread.
    void ScanBtnClick();
    void FlushBeforePing();
    bool MakeIPList();
    void Ping();
    // Whether the address answered in the current or last sweep.
    bool IPExists(const QString &IPAddr) const;
    void MakeAbuffer();
    void OpdProgressBar(int Position);
    // The engine of the current or last sweep (nullptr before the first), and the
    // outcomes it reported.
    SweepEngine *Engine() const { return engine_.get(); }
    const SweepResults &Results() const { return results_; }
    // The sweep's address list, its time-out and the echo data, for tests.
    const SweepAddressList &IPsList() const { return IPsListStr; }
    int PingTimeOutValue() const { return PingTimeOut; }
    const QString &EchoData() const { return Abuffer; }

    // Termination procedure: ends a sweep still running (cancelled, and waited for),
    // then saves the settings and, when enabled, the log.
    bool AppTerminateProc();

    // Range import (records/RangeImport.cpp).
    void ImportBtnClick();
    void Import();

    bool FileImported() const { return fileImported_; }
    void SetFileImported(bool value) { fileImported_ = value; }

    // The index of the selected range entry, -1 when none is selected.
    int SelectedRangeIndex() const;

protected:
    // Closing the window asks the application to terminate; the window stays on the
    // screen until the message loop has ended. During a sweep the close cancels it
    // first, and the termination follows when the sweep has ended.
    void closeEvent(QCloseEvent *event) override;

private:
    SweepAddressList IPsListStr;
    QString PingTimeOutStr;
    int PingTimeOut = 0;
    QString Abuffer;
    std::unique_ptr<SweepEngine> engine_;
    SweepResults results_;
    bool sweepDns_ = false;
    bool closeRequested_ = false;
    // Outcomes reported but not yet shown, and the end of the sweep once it came: the
    // window shows them a slice at a time, so that it keeps taking input meanwhile.
    std::deque<SweepOutcome> unshown_;
    std::optional<bool> endedCancelled_;
    bool showScheduled_ = false;
    // The history of the current sweep, and where each address's line went, so that
    // the changes it finds can be marked; a history that cannot be used is reported
    // once a run.
    std::unique_ptr<HistoryRecorder> recorder_;
    QHash<std::uint32_t, int> replyLine_, noReplyLine_;
    bool historyReported_ = false;
    // Set while the program ends a sweep before it ends itself: nothing then waits for
    // a later turn of the event loop. pendingEnd_ holds a sweep's end while the
    // history's last writes run.
    bool finishing_ = false;
    std::optional<bool> pendingEnd_;
    void EndSweep(bool cancelled, bool waitHere);
    void MarkChanges();
    void TakeOutcomes(const QList<SweepOutcome> &outcomes);
    void TakeEnd(bool cancelled);
    void ShowSlice(bool everything);
    void ShowOutcomes(const std::vector<SweepOutcome> &outcomes);
    void ShowProgress(const SweepProgress &progress);
    void SweepEnded(bool cancelled);
    void createRangeBox();
    void createResultLists();
    void createConfigurationBox();
    void createSweepControls();
    void connectHandlers();

    bool fileImported_ = false;
};

extern TForm1 *Form1;
