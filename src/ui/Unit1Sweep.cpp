// The window's part of a sweep: "Start &Ping" checks what it needs, writes the log's
// header, fills the address list and hands the sweep to the engine, which probes on a
// thread of its own. Outcomes come back in address order and in batches; the window
// logs them, fills its lists and moves the progress bar, and stays responsive all the
// while. When the engine has ended, the closing steps run: "Done", the log file, the
// idle state and the result file.
#include "ui/Unit1.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IPv4Address.h"
#include "platform/IntegerReading.h"
#include "platform/Resolver.h"
#include "platform/SocketStack.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"
#include "records/HistoryRecorder.h"
#include "records/LogText.h"
#include "sweep/SweepEngine.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

namespace {

// The data of every echo request: the echo data cut to the packet size of 24.
constexpr int kPacketSize = 24;

} // namespace

void TForm1::ScanBtnClick()
{
    // The button is disabled while sweeping; a click that was queued before does nothing.
    if (Scanning) return;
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
    } catch (...) {
        // A file that cannot be written ends the handler; the window goes back to
        // idle before the error is reported.
        Scanning = false;
        UpdBtn();
        OpdProgressBar(0);
        throw;
    }
}

void TForm1::FlushBeforePing()
{
    IPsListStr.Clear();
    ResultFile->clear();
    NoAnswer->Clear();
    Answer->Clear();
    results_.Clear(DNSchk->isChecked());
}

bool TForm1::MakeIPList()
{
    IPsListStr.AddEntries(RangeEntries());
    IPsListStr.SaveToFile(DefDir + QStringLiteral("ip2ping.txt"));
    return IPsListStr.Count() > 0;
}

void TForm1::Ping()
{
    SweepPlan plan;
    plan.Addresses = IPsListStr;
    plan.TimeOutMs = PingTimeOut;
    sweepDns_ = DNSchk->isChecked();
    plan.ReverseDns = sweepDns_;
    plan.Mode = FastSweepChk->isChecked() ? SweepPlan::Pacing::Fast : SweepPlan::Pacing::Paced;
    plan.Rate = ProbeRate;
    plan.Retries = Retries;
    plan.EchoData = Abuffer.left(kPacketSize).toLatin1();

    OpdProgressBar(0);
    engine_ = std::make_unique<SweepEngine>(std::move(plan), SocketStack::Get(), Clock::Get(), Resolver::Get());
    // A batch is taken in one turn of the event loop: a few thousand at a time keep
    // that turn short.
    engine_->SetBatchLimit(4096);
    unshown_.clear();
    endedCancelled_.reset();
    replyLine_.clear();
    noReplyLine_.clear();
    recorder_.reset();
    if (History) {
        HistoryRecorder::Sweep sweep;
        sweep.FileName = SweepHistory::FileName(DefDir);
        sweep.Started = Clock::Get().Now();
        sweep.Ranges = RangeEntries();
        sweep.Options = QStringLiteral("timeout=%1 dns=%2 fast=%3 rate=%4 retries=%5")
                            .arg(PingTimeOut)
                            .arg(sweepDns_ ? 1 : 0)
                            .arg(FastSweepChk->isChecked() ? 1 : 0)
                            .arg(ProbeRate)
                            .arg(Retries);
        recorder_ = std::make_unique<HistoryRecorder>(std::move(sweep));
    }
    connect(engine_.get(), &SweepEngine::OutcomesReady, this, &TForm1::TakeOutcomes);
    connect(engine_.get(), &SweepEngine::ProgressChanged, this, &TForm1::ShowProgress);
    connect(engine_.get(), &SweepEngine::Finished, this, &TForm1::TakeEnd);
    engine_->Start();
}

void TForm1::TakeOutcomes(const QList<SweepOutcome> &outcomes)
{
    unshown_.insert(unshown_.end(), outcomes.begin(), outcomes.end());
    ShowSlice(false);
}

void TForm1::TakeEnd(bool cancelled)
{
    endedCancelled_ = cancelled;
    ShowSlice(false);
}

void TForm1::ShowSlice(bool everything)
{
    everything = everything || finishing_;
    showScheduled_ = false;
    // A slice takes a few milliseconds at most; the rest waits for the next turn of the
    // event loop, after the input and painting that came meanwhile.
    constexpr qint64 kSliceMs = 8;
    constexpr std::size_t kChunk = 128;
    QElapsedTimer spent;
    spent.start();
    while (!unshown_.empty() && (everything || spent.elapsed() < kSliceMs)) {
        const std::size_t n = std::min(kChunk, unshown_.size());
        std::vector<SweepOutcome> chunk(std::make_move_iterator(unshown_.begin()),
                                        std::make_move_iterator(unshown_.begin() + std::ptrdiff_t(n)));
        unshown_.erase(unshown_.begin(), unshown_.begin() + std::ptrdiff_t(n));
        Application::Get().Guard([&] { ShowOutcomes(chunk); });
    }
    if (!unshown_.empty()) {
        if (!showScheduled_) {
            showScheduled_ = true;
            QTimer::singleShot(0, this, [this] { ShowSlice(false); });
        }
        return;
    }
    if (endedCancelled_) {
        const bool cancelled = *endedCancelled_;
        endedCancelled_.reset();
        EndSweep(cancelled, everything);
    }
}

void TForm1::EndSweep(bool cancelled, bool waitHere)
{
    if (recorder_ && !recorder_->Done()) {
        recorder_->Finish(Clock::Get().Now(), cancelled, HistoryDays);
        if (waitHere) {
            recorder_->Wait();
        } else {
            // The history's last writes and its changes: looked for without blocking.
            pendingEnd_ = cancelled;
            auto *poll = new QTimer(this);
            poll->setInterval(5);
            connect(poll, &QTimer::timeout, this, [this, poll] {
                if (pendingEnd_ && recorder_ && !recorder_->Done()) return;
                poll->deleteLater();
                if (!pendingEnd_) return; // ended already, by the program's end
                const bool ended = *pendingEnd_;
                Application::Get().Guard([&] { SweepEnded(ended); });
            });
            poll->start();
            return;
        }
    }
    Application::Get().Guard([&] { SweepEnded(cancelled); });
}

void TForm1::MarkChanges()
{
    for (const SweepHistory::ChangeEntry &c : recorder_->Changes()) {
        const QString address = IPv4Address::ToText(c.Address);
        if (c.Kind == SweepHistory::Change::New) {
            if (const auto line = replyLine_.constFind(c.Address); line != replyLine_.cend())
                Answer->SetLine(*line, Answer->Line(*line) + QStringLiteral(" (new)"));
            WriteInLog(QStringLiteral("New host ") + address);
        } else if (c.Kind == SweepHistory::Change::Gone) {
            if (const auto line = noReplyLine_.constFind(c.Address); line != noReplyLine_.cend())
                NoAnswer->SetLine(*line, NoAnswer->Line(*line) + QStringLiteral(" (gone)"));
            WriteInLog(QStringLiteral("Host gone ") + address);
        }
    }
}

void TForm1::ShowOutcomes(const std::vector<SweepOutcome> &outcomes)
{
    // Engine-clock times become wall-clock times from the moment the sweep started.
    const qint64 nowMs = Clock::Get().Now().toMSecsSinceEpoch();
    const std::uint64_t nowMicros = Clock::Get().Micros();
    LogText::StampCache stamps(QLocale::system());
    QStringList &log = Status->Lines.Lines;
    QStringList replies, silent, results;
    // Each address's first line in either list, for the marks of the history.
    int replyCount = Answer->Count(), noReplyCount = NoAnswer->Count();
    for (const SweepOutcome &o : outcomes) {
        for (const LogText::TimedEvent &e : LogText::SweepEvents(o, sweepDns_)) {
            const qint64 agoMs = e.At <= nowMicros ? qint64((nowMicros - e.At) / 1000u) : 0;
            log.append(stamps.Text(nowMs - agoMs) + u'\t' + e.Text);
        }
        const QStringList reply = SweepResults::ReplyLines(o, sweepDns_);
        const QStringList noReply = SweepResults::NoReplyLines(o);
        if (!reply.isEmpty() && !replyLine_.contains(o.Address))
            replyLine_.insert(o.Address, replyCount + int(replies.size()) + int(reply.size()) - 1);
        if (!noReply.isEmpty() && !noReplyLine_.contains(o.Address))
            noReplyLine_.insert(o.Address, noReplyCount + int(silent.size()) + int(noReply.size()) - 1);
        replies += reply;
        silent += noReply;
        results += SweepResults::ResultLines(o, sweepDns_);
    }
    results_.Add(outcomes);
    if (recorder_) recorder_->Add(outcomes);
    Answer->AddLines(replies);
    NoAnswer->AddLines(silent);
    ResultFile->addItems(results);
}

void TForm1::ShowProgress(const SweepProgress &progress)
{
    // The bar stands at the address being probed (the count of those done) and says
    // how far the sweep has come.
    OpdProgressBar(int(std::min<std::uint64_t>(progress.Done, IPsListStr.Count() - 1)));
    ProgressBar->setFormat(progress.Summary());
    ProgressBar->setTextVisible(true);
}

void TForm1::SweepEnded(bool cancelled)
{
    pendingEnd_.reset();
    if (cancelled) WriteInLog(QStringLiteral("Ping Canceled by user"));
    QString historyProblem;
    if (recorder_) {
        historyProblem = recorder_->Problem();
        MarkChanges();
        recorder_.reset();
    }
    Scanning = false;
    try {
        WriteInLog(QStringLiteral("Done"));
        Status->Lines.Lines.append(QStringLiteral(" "));
        SaveLogFile();
    } catch (...) {
        UpdBtn();
        OpdProgressBar(0);
        ProgressBar->setTextVisible(false);
        closeRequested_ = false;
        throw;
    }
    UpdBtn();
    OpdProgressBar(0);
    ProgressBar->setTextVisible(false);
    const bool writeResult = WriteResultChk->isChecked() && !ResultFileEdt->text().isEmpty();
    if (!historyProblem.isEmpty() && !historyReported_ && !closeRequested_) {
        historyReported_ = true;
        Dialogs::Get().ShowError(historyProblem);
    }
    if (!closeRequested_) {
        if (writeResult) WriteResultFile();
        return;
    }
    // The close that cancelled the sweep goes on now, also when the result file fails.
    // Nobody is there to answer whether to overwrite an existing result file, so then
    // it is left as it was: the log holds this sweep's outcomes.
    closeRequested_ = false;
    if (writeResult && !QFileInfo(ResultFileEdt->text()).isFile())
        Application::Get().Guard([this] { WriteResultFile(); });
    Application::Get().Terminate();
}

bool TForm1::IPExists(const QString &IPAddr) const
{
    const std::optional<std::uint32_t> address = IPv4Address::Parse(IPAddr);
    return address && results_.Answered(*address);
}

void TForm1::MakeAbuffer() { Abuffer += QString(255, u' '); }

void TForm1::OpdProgressBar(int Position)
{
    ProgressBar->setMinimum(0);
    // A bar whose maximum equals its minimum shows a busy animation, not a position,
    // so a sweep of one address keeps a maximum of 1.
    ProgressBar->setMaximum(std::max(static_cast<int>(IPsListStr.Count()) - 1, 1));
    ProgressBar->setValue(Position);
}
