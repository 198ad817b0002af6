#include "ui/Unit1.h"

#include "addresses/IpAddress.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "sweep/IdIcmpClient.h"
#include "records/HistoryRecorder.h"
#include "sweep/SweepEngine.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"
#include "ui/FormBuilder.h"
#include "ui/Unit2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kelvara"));
    FormBuilder::MainWindowFrame(*this);
    FormBuilder::FixClientArea(*this, 1039, 762);
    setFont(FormBuilder::Font(QStringLiteral("Tahoma"), 11));

    using B = FormBuilder;
    ScanBtn = B::Make<QPushButton>(this, "ScanBtn", 389, 711, 85, 35, QStringLiteral("Start &Ping"));
    createResultLists();
    GroupBox1 = B::Make<QGroupBox>(this, "GroupBox1", 24, 19, 381, 453, QStringLiteral(" IP Ranges "));
    createRangeBox();
    createConfigurationBox();
    createSweepControls();

    B::TabOrder({AddNetBtn, IpRangeEditBtn, DeleteNetBtn, ImportBtn, IpRangeLst, DNSchk, FastSweepChk, WriteResultChk,
                 ResultFileEdt, BrowseBtn, WriteLogChk, TimeOutEdt, ScanBtn, NoAnswer, Answer, ResultFile,
                 CancelBtn});
    // The echo client as the window stores it: protocol 1, IPv6 protocol 58.
    IdIcmpClient1 = new TIdIcmpClient(this);
    IdIcmpClient1->SetProtocol(1);
    IdIcmpClient1->SetProtocolIPv6(58);
    connectHandlers();
    Application::Get().Guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::createResultLists()
{
    using B = FormBuilder;
    NoAnswer = B::Make<TMemo>(this, "NoAnswer", 425, 42, 195, 420);
    NoAnswer->setReadOnly(true);
    NoAnswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NoAnswer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NoAnswer->Add(QStringLiteral("NoAnswer"));

    Answer = B::Make<TMemo>(this, "Answer", 633, 42, 375, 420);
    Answer->setReadOnly(true);
    Answer->setLineWrapMode(QPlainTextEdit::NoWrap);
    Answer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Answer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Answer->Add(QStringLiteral("Answer"));

    // A read-only memo still takes the focus, so that its lines can be selected and copied.
    for (TMemo *memo : {NoAnswer, Answer}) {
        memo->setFocusPolicy(Qt::StrongFocus);
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    Status = B::Make<TStatusMemo>(this, "Status", 160, 486, 193, 41);
    Status->Lines.Lines = {QStringLiteral("Status")};

    Label1 = B::Make<QLabel>(this, "Label1", 425, 23, 63, 13, QStringLiteral("No Ping reply"));
    Label2 = B::Make<QLabel>(this, "Label2", 633, 23, 47, 13, QStringLiteral("Ping reply"));
    B::FitLabel(*Label1);
    B::FitLabel(*Label2);

    ResultFile = B::Make<QListWidget>(this, "ResultFile", 878, 105, 121, 97);
    ResultFile->hide();
}

void TForm1::createRangeBox()
{
    using B = FormBuilder;
    IpRangeLst = B::Make<QListWidget>(GroupBox1, "IpRangeLst", 16, 19, 209, 393);
    IpRangeLst->setSelectionMode(QAbstractItemView::SingleSelection);
    IpRangeLst->setSortingEnabled(false);
    IpRangeLst->setUniformItemSizes(true);

    DeleteNetBtn = B::Make<QPushButton>(GroupBox1, "DeleteNetBtn", 254, 134, 75, 25, QStringLiteral("&Delete"));
    DeleteNetBtn->setToolTip(QStringLiteral("Delete IP Range"));
    IpRangeEditBtn = B::Make<QPushButton>(GroupBox1, "IpRangeEditBtn", 254, 86, 75, 25, QStringLiteral("&Edit"));
    IpRangeEditBtn->setToolTip(QStringLiteral("Edit IP Range"));
    AddNetBtn = B::Make<QPushButton>(GroupBox1, "AddNetBtn", 254, 38, 75, 25, QStringLiteral("&Add"));
    AddNetBtn->setToolTip(QStringLiteral("Add IP Range"));
    ImportBtn = B::Make<QPushButton>(GroupBox1, "ImportBtn", 254, 216, 75, 25, QStringLiteral("&Import"));
    ImportBtn->setToolTip(QStringLiteral("Import IP Ranges from Text File"));
    ImportBtn->setEnabled(false);

    // The marker's width follows its text: it has the room up to the frame's edge, where
    // a long path is cut off.
    Label4 = B::Make<QLabel>(GroupBox1, "Label4", 16, 424, GroupBox1->width() - 16 - 2, 13, QStringLiteral("no"));
}

void TForm1::createConfigurationBox()
{
    using B = FormBuilder;
    // The box's own hint ("Normal 5000 milliseconds") is never shown, so it has no tooltip.
    GroupBox2 = B::Make<QGroupBox>(this, "GroupBox2", 24, 478, 983, 219, QStringLiteral(" Configuration "));

    DNSchk = B::Make<QCheckBox>(GroupBox2, "DNSchk", 40, 24, 97, 17, QStringLiteral("DNS Lookup"));
    DNSchk->setToolTip(QStringLiteral("Resolve DNS Name "));
    DNSchk->setChecked(true);
    FastSweepChk = B::Make<QCheckBox>(GroupBox2, "FastSweepChk", 168, 24, 97, 17, QStringLiteral("Fast sweep"));
    UpdateFastSweepHint();
    WriteResultChk = B::Make<QCheckBox>(GroupBox2, "WriteResultChk", 40, 64, 113, 17, QStringLiteral("Write Result in File"));
    WriteResultChk->setToolTip(QStringLiteral("Write Ping Reply to File"));
    ResultFileEdt = B::Make<QLineEdit>(GroupBox2, "ResultFileEdt", 168, 60, 689, 21);
    ResultFileEdt->setToolTip(QStringLiteral("The Path and Name of the Result File"));
    BrowseBtn = B::Make<QPushButton>(GroupBox2, "BrowseBtn", 854, 56, 75, 25, QStringLiteral("&Browse"));
    BrowseBtn->setToolTip(QStringLiteral("Browse to the Result File"));
    WriteLogChk = B::Make<QCheckBox>(GroupBox2, "WriteLogChk", 40, 104, 97, 17, QStringLiteral("Write Log File"));
    WriteLogChk->setToolTip(QStringLiteral("Write a Log File.  - KelvaraLog.txt"));

    TimeOutEdt = B::Make<TMaskEdit>(GroupBox2, "TimeOutEdt", 136, 140, 55, 21);
    TimeOutEdt->SetText(QStringLiteral("4000"));
    TimeOutEdt->setToolTip(QStringLiteral("Normally 4000 milliseconds"));
    Label3 = B::Make<QLabel>(GroupBox2, "Label3", 40, 144, 81, 13, QStringLiteral("Ping Time-out ms"));
    Label3->setToolTip(QStringLiteral("Ping Time-Out in milliseconds"));
    B::FitLabel(*Label3);
}

void TForm1::createSweepControls()
{
    using B = FormBuilder;
    Panel1 = B::Make<QFrame>(this, "Panel1", 41, 648, 947, 19);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ProgressBar = B::Make<QProgressBar>(Panel1, "ProgressBar", 1, 1, 945, 17);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);

    CancelBtn = B::Make<QPushButton>(this, "CancelBtn", 600, 711, 85, 35, QStringLiteral("&Cancel Ping"));
}

void TForm1::connectHandlers()
{
    connect(ScanBtn, &QPushButton::clicked, this, Application::Guarded([this] { ScanBtnClick(); }));
    connect(ImportBtn, &QPushButton::clicked, this, Application::Guarded([this] { ImportBtnClick(); }));
    connect(DeleteNetBtn, &QPushButton::clicked, this, Application::Guarded([this] { DeleteNetBtnClick(); }));
    connect(IpRangeEditBtn, &QPushButton::clicked, this, Application::Guarded([this] { IpRangeEditBtnClick(); }));
    connect(AddNetBtn, &QPushButton::clicked, this, Application::Guarded([this] { AddNetBtnClick(); }));
    connect(BrowseBtn, &QPushButton::clicked, this, Application::Guarded([this] { BrowseBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Application::Guarded([this] { CancelBtnClick(); }));
    // The selection changes by mouse and by keyboard alike.
    connect(IpRangeLst, &QListWidget::itemSelectionChanged, this,
            Application::Guarded([this] { IpRangeLstClick(); }));
}

void TForm1::FormCreate()
{
    Application::Get().AddTerminateProc([] { return Form1 ? Form1->AppTerminateProc() : true; });
    IPsListStr.Clear();
    ImportFile.clear();
    DefDir = Application::Get().ProgramFolder();
    Answer->Clear();
    NoAnswer->Clear();
    Status->Clear();
    // A settings file or log that cannot be read is reported and start-up goes on, so
    // the window still gets its echo data and ends in the idle state.
    Application::Get().Guard([this] { ReadIniFile(); });
    // Back to the freshly constructed state: sequence numbers start at 3489 again.
    IdIcmpClient1->InitComponent();
    // The previous log is loaded whatever "Write Log File" says.
    Application::Get().Guard([this] {
        if (QFileInfo::exists(LogFileName())) LoadLogFile();
    });
    MakeAbuffer();
    UpdBtn();
}

bool TForm1::AppTerminateProc()
{
    // A sweep still running is cancelled and waited for (at most its time-out): its
    // closing steps run first, so the log saved below holds its end.
    if (Scanning) {
        finishing_ = true;
        closeRequested_ = false;
        if (engine_ && engine_->Running()) CancelBtnClick();
        if (engine_) engine_->Wait();
        ShowSlice(true);
        if (pendingEnd_) {
            if (recorder_) recorder_->Wait();
            const bool cancelled = *pendingEnd_;
            Application::Get().Guard([&] { SweepEnded(cancelled); });
        }
        finishing_ = false;
    }
    try {
        WriteIniFile();
        if (WriteLogChk->isChecked()) SaveLogFile();
    } catch (const std::exception &e) {
        // Report why, then let the user choose between quitting anyway and keeping the
        // window open to remove the cause.
        Application::Get().HandleException(e);
        return Dialogs::Get().AskYesNo(QStringLiteral("Quit without saving?"), Dialogs::MsgType::Confirmation);
    }
    return true;
}

int TForm1::SelectedRangeIndex() const
{
    const QList<QListWidgetItem *> selected = IpRangeLst->selectedItems();
    return selected.isEmpty() ? -1 : IpRangeLst->row(selected.constFirst());
}

void TForm1::UpdBtn()
{
    CancelBtn->setEnabled(Scanning);
    // The sweeping state leaves only "&Cancel Ping" usable. "&Import" is enabled in the
    // idle state as "&Add" is: both add ranges.
    QWidget *const stateControls[] = {TimeOutEdt, ScanBtn, AddNetBtn, IpRangeEditBtn, DeleteNetBtn, ImportBtn,
                                      BrowseBtn, ResultFileEdt, DNSchk, FastSweepChk, WriteResultChk, WriteLogChk};
    for (QWidget *w : stateControls)
        w->setEnabled(!Scanning);
    // The window takes clicks while sweeping: the pointer with the hourglass.
    Application::Get().SetScreenCursor(Scanning ? Application::crAppStart : Application::crDefault);

    ScanBtn->setEnabled(IpRangeLst->count() > 0 && !Scanning);
    const bool selected = SelectedRangeIndex() >= 0 && !Scanning;
    IpRangeEditBtn->setEnabled(selected);
    DeleteNetBtn->setEnabled(selected);
}

void TForm1::DeleteNetBtnClick()
{
    const int row = SelectedRangeIndex();
    if (row >= 0) {
        {
            // The handler itself brings the buttons up to date below.
            const QSignalBlocker quiet(IpRangeLst);
            delete IpRangeLst->takeItem(row);
            IpRangeLst->clearSelection();
            IpRangeLst->setCurrentItem(nullptr);
        }
        ApplyMarkerRule();
    }
    UpdBtn();
}

void TForm1::IpRangeLstClick() { UpdBtn(); }

void TForm1::UpdateFastSweepHint()
{
    const QString rate = ProbeRate == 0 ? QStringLiteral("as many requests per second as the machine sends")
                                        : QStringLiteral("%1 requests per second").arg(ProbeRate);
    const QString retries = Retries == 1 ? QStringLiteral("1 retry") : QStringLiteral("%1 retries").arg(Retries);
    FastSweepChk->setToolTip(QStringLiteral("Many probes at once, no pause: %1, %2 for a silent address "
                                            "(ProbeRate and Retries in Kelvara.ini)")
                                 .arg(rate, retries));
}

void TForm1::BrowseBtnClick()
{
    const QString path = ResultFileEdt->text();
    if (!path.isEmpty()) SaveDialog1.InitialDir = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (SaveDialog1.Execute()) ResultFileEdt->setText(SaveDialog1.FileName);
}

void TForm1::CancelBtnClick()
{
    CancelPingSendt = true;
    if (engine_) engine_->Cancel();
}

void TForm1::ApplyMarkerRule()
{
    if (fileImported_) Label4->clear();
    fileImported_ = false;
}

void TForm1::AddNetBtnClick()
{
    Form2->setWindowTitle(QStringLiteral("Add IP Range"));
    if (Form2->ShowModal() == TForm::mrOk) {
        IpRangeLst->addItem(IpAddress::RangeEntry(Form2->StartAdr->text(), Form2->SlutAdr->text()));
        ApplyMarkerRule();
    }
    UpdBtn();
}

void TForm1::IpRangeEditBtnClick()
{
    const int row = SelectedRangeIndex();
    if (row >= 0) {
        const QString entry = IpRangeLst->item(row)->text();
        Form2->StartAdr->setText(IntToIp(GetStartAdr(entry)));
        Form2->SlutAdr->setText(IntToIp(GetSlutAdr(entry)));
        Form2->setWindowTitle(QStringLiteral("Edit IP Range"));
        if (Form2->ShowModal() == TForm::mrOk) {
            IpRangeLst->item(row)->setText(IpAddress::RangeEntry(Form2->StartAdr->text(), Form2->SlutAdr->text()));
            ApplyMarkerRule();
        }
    }
    UpdBtn();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (Scanning && engine_ && engine_->Running()) {
        // The sweep stops after the probe in progress; its end then closes the program.
        closeRequested_ = true;
        CancelBtnClick();
        return;
    }
    Application::Get().Guard([] { Application::Get().Terminate(); });
}

QStringList TForm1::RangeEntries() const
{
    QStringList entries;
    entries.reserve(IpRangeLst->count());
    for (int i = 0; i < IpRangeLst->count(); ++i) entries.append(IpRangeLst->item(i)->text());
    return entries;
}

std::uint32_t TForm1::IpToInt(const QString &AIpAddress) const { return IpAddress::IpToInt(AIpAddress); }

QString TForm1::IntToIp(std::uint32_t AIpValue) const { return IpAddress::IntToIp(AIpValue); }

void TForm1::IpRange(const QString &RangeLinie, QString &startText, QString &endText) const
{
    IpAddress::IpRange(RangeLinie, startText, endText);
}

std::uint32_t TForm1::GetStartAdr(const QString &rangeEntry) const { return IpAddress::GetStartAdr(rangeEntry); }

std::uint32_t TForm1::GetSlutAdr(const QString &rangeEntry) const { return IpAddress::GetSlutAdr(rangeEntry); }
