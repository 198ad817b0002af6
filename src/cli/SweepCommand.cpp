#include "cli/SweepCommand.h"

#include "cli/ChangeMarks.h"
#include "cli/CommandError.h"
#include "cli/ExitStatus.h"
#include "cli/ProgressLine.h"
#include "cli/ResultWriter.h"
#include "cli/SavedSweep.h"
#include "cli/SignalWatch.h"
#include "cli/SweepRecords.h"
#include "cli/SweepTally.h"
#include "cli/SweepTargets.h"
#include "platform/Clock.h"
#include "platform/EFileError.h"
#include "platform/ESocketError.h"
#include "platform/ProgramFolder.h"
#include "platform/Resolver.h"
#include "platform/SocketStack.h"
#include "records/HistoryRecorder.h"
#include "records/Settings.h"
#include "sweep/SweepEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int kIcmpProtocol = 1;
constexpr int kAccessDenied = 10013;
// The window's echo data, 255 blanks, cut to its packet size of 24.
constexpr int kEchoBytes = 24;

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : text)
        if (c == u'\n' || c == u'\r') c = u' ';
    return text;
}

// Held-back results leave in pieces of this many outcomes, so that the text of a large
// sweep is never built whole.
constexpr std::size_t kHeldPiece = 4096;

CommandError badUsage(const QString &message) { return CommandError(message, ExitStatus::kBadUsage); }

} // namespace

SweepCommand::SweepCommand(CommandLine::Options options, Streams streams, QString programFolder)
    : options_(std::move(options)), streams_(streams), programFolder_(std::move(programFolder))
{
}

SweepCommand::~SweepCommand() = default;

const QString &SweepCommand::programFolder()
{
    if (programFolder_.isEmpty()) programFolder_ = ProgramFolder::Default();
    return programFolder_;
}

QString SweepCommand::NoSocketRightText(const QString &programPath)
{
    return QStringLiteral("no right to open ICMP sockets. Either allow ping sockets for your group: "
                          "sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\", or give the program raw "
                          "sockets: sudo setcap cap_net_raw+ep %1")
        .arg(programPath);
}

void SweepCommand::say(const QString &line)
{
    const QByteArray bytes = (QStringLiteral("kelvara: ") + line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), streams_.Err);
    std::fflush(streams_.Err);
}

int SweepCommand::Run()
{
    try {
        std::optional<SavedSweep> saved;
        SweepPlan plan;
        QStringList ranges;
        int skipped = 0;
        if (options_.UseSettings) {
            saved = SavedSweep::Read(options_.SettingsFolder.isEmpty() ? programFolder() : options_.SettingsFolder);
            plan = saved->Plan();
            ranges = saved->Stored().IpRanges;
        } else {
            plan = planOfTargets(skipped, ranges);
        }
        checkSocket();
        std::unique_ptr<SweepRecords> records;
        if (saved) {
            records = std::make_unique<SweepRecords>(*saved);
            records->Begin(plan.Addresses);
            startHistory(saved->Folder(), saved->Stored(), plan, ranges);
        } else {
            startHistory(programFolder(), Settings::Read(programFolder()).value_or(Settings()), plan, ranges);
        }
        return sweep(std::move(plan), records.get(), skipped);
    } catch (const CommandError &e) {
        say(e.Message());
        return e.Status();
    } catch (const Exception &e) {
        // A file that could not be read or written (EFileError).
        say(oneLine(e.Message()));
        return ExitStatus::kSystemFailure;
    }
}

SweepTargets SweepCommand::readTargets()
{
    SweepTargets targets;
    auto reportProblems = [&] {
        for (const QString &problem : targets.Problems()) {
            const QByteArray bytes = (problem + u'\n').toUtf8();
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), streams_.Err);
        }
        std::fflush(streams_.Err);
    };
    try {
        for (const CommandLine::Source &source : options_.Sources) {
            if (source.IsFile) targets.AddFile(source.Text, streams_.In);
            else targets.AddTarget(source.Text);
        }
    } catch (const EFileError &e) {
        // A file named on the command line that is not there is a mistake in the command.
        reportProblems();
        throw badUsage(oneLine(e.Message()));
    }
    reportProblems();
    return targets;
}

SweepPlan SweepCommand::planOfTargets(int &skipped, QStringList &ranges)
{
    const SweepTargets targets = readTargets();
    if (targets.Entries().isEmpty()) throw badUsage(QStringLiteral("no target could be read"));
    const std::uint64_t total = targets.AddressCount();
    if (total > SweepAddressList::MaxAddresses)
        throw badUsage(QStringLiteral("too many addresses: %1 (at most 16777216)").arg(total));

    skipped = targets.Skipped();
    ranges = targets.Entries();
    SweepPlan plan;
    plan.Addresses.AddEntries(targets.Entries());
    plan.TimeOutMs = options_.TimeOutMs;
    plan.ReverseDns = options_.ReverseDns;
    plan.Mode = options_.Paced ? SweepPlan::Pacing::Paced : SweepPlan::Pacing::Fast;
    plan.Rate = options_.Rate;
    plan.Retries = options_.Retries;
    plan.EchoData = QByteArray(kEchoBytes, ' ');
    return plan;
}

void SweepCommand::checkSocket()
{
    // Without the right to open ICMP sockets every request would fail alike: say it once,
    // with the remedies, instead of once an address.
    try {
        SocketStack::Get().OpenIcmp(kIcmpProtocol, std::uint16_t(Clock::Get().ProcessId()));
    } catch (const ESocketError &e) {
        if (e.Code() == kAccessDenied)
            throw CommandError(NoSocketRightText(QCoreApplication::applicationFilePath()), ExitStatus::kSystemFailure);
        throw CommandError(QStringLiteral("cannot open an ICMP socket: ") + oneLine(e.Message()),
                           ExitStatus::kSystemFailure);
    }
}

void SweepCommand::startHistory(const QString &folder, const Settings &settings, const SweepPlan &plan,
                                const QStringList &ranges)
{
    if (!options_.Record) return;
    if (!settings.History) {
        historyOff_ = QStringLiteral("the sweep history is off in %1 (History=0): no changes to mark")
                          .arg(Settings::FileName(folder));
        return;
    }
    historyDays_ = settings.HistoryDays;
    HistoryRecorder::Sweep sweep;
    sweep.FileName = SweepHistory::FileName(folder);
    sweep.Started = Clock::Get().Now();
    sweep.Ranges = ranges;
    // As the window describes its sweeps.
    sweep.Options = QStringLiteral("timeout=%1 dns=%2 fast=%3 rate=%4 retries=%5")
                        .arg(plan.TimeOutMs)
                        .arg(plan.ReverseDns ? 1 : 0)
                        .arg(plan.Mode == SweepPlan::Pacing::Fast ? 1 : 0)
                        .arg(plan.Rate)
                        .arg(plan.Retries);
    recorder_ = std::make_unique<HistoryRecorder>(std::move(sweep));
}

// One sweep under way: where its outcomes go, and what ends it.
struct SweepCommand::Session {
    Session(const CommandLine::Options &options, const Streams &streams, bool names, SweepRecords *records,
            HistoryRecorder *recorder)
        : writer(options.OutputFormat, options.Show, names, streams.Out, options.MarkChanges),
          progress(streams.ErrIsTerminal ? streams.Err : nullptr), records(records), recorder(recorder),
          holdResults(options.MarkChanges), clearBeforeResults(streams.OutIsTerminal)
    {
    }

    void Take(const QList<SweepOutcome> &batch, SweepEngine &engine)
    {
        tally.Count(batch);
        if (recorder) recorder->Add(std::span<const SweepOutcome>(batch.constData(), std::size_t(batch.size())));
        if (holdResults) {
            held.insert(held.end(), batch.begin(), batch.end());
        } else {
            // Results on the same terminal would land in the middle of the progress line.
            if (clearBeforeResults && writer.ShowsAny(batch)) progress.Clear();
            writer.Write(batch);
            // Nobody reads the results any more: no point in sending further requests.
            if (writer.Failed()) engine.Cancel();
        }
        if (records) records->Add(batch);
    }

    // The held-back results with the changes the history found.
    void WriteHeld(std::span<const SweepHistory::ChangeEntry> changes)
    {
        ChangeMarks marks(changes);
        const std::span<const SweepOutcome> all(held);
        for (std::size_t from = 0; from < all.size() && !writer.Failed(); from += kHeldPiece)
            writer.Write(all.subspan(from, std::min(kHeldPiece, all.size() - from)), marks);
        held.clear();
    }

    void Interrupt(int signalNumber, SweepEngine &engine)
    {
        if (caught == 0) caught = signalNumber;
        engine.Cancel();
    }

    SweepTally tally;
    ResultWriter writer;
    ProgressLine progress;
    SweepRecords *records;
    HistoryRecorder *recorder;
    const bool holdResults;              // --changes: printed once the history is done
    std::vector<SweepOutcome> held;
    bool clearBeforeResults;
    int caught = 0;          // the signal that cancelled the sweep
    bool cancelled = false;  // the engine left addresses unprobed
};

int SweepCommand::sweep(SweepPlan plan, SweepRecords *records, int skipped)
{
    Session session(options_, streams_, plan.ReverseDns, records, recorder_.get());
    session.tally.Targets = plan.Addresses.Count();
    SweepEngine engine(std::move(plan), SocketStack::Get(), Clock::Get(), Resolver::Get());
    SignalWatch watch;
    QEventLoop loop;
    QObject::connect(&watch, &SignalWatch::Caught, &engine, [&](int n) { session.Interrupt(n, engine); });
    QObject::connect(&engine, &SweepEngine::OutcomesReady, &engine,
                     [&](const QList<SweepOutcome> &batch) { session.Take(batch, engine); });
    QObject::connect(&engine, &SweepEngine::ProgressChanged, &engine,
                     [&](const SweepProgress &p) { session.progress.Show(p, Clock::Get().Ticks64()); });
    QObject::connect(&engine, &SweepEngine::Finished, &engine, [&](bool cancelled) {
        session.cancelled = cancelled;
        loop.quit();
    });

    session.writer.Begin();
    engine.Start();
    if (engine.Running()) loop.exec();
    session.tally.ElapsedSeconds = double(Clock::Get().Micros() - engine.StartMicros()) / 1e6;
    return finish(session, skipped);
}

int SweepCommand::finish(Session &session, int skipped)
{
    session.progress.Clear();
    session.tally.Cancelled = session.cancelled || session.caught != 0;
    std::vector<SweepHistory::ChangeEntry> changes;
    if (recorder_) {
        // The history's last writes; only then are the changes known.
        recorder_->Finish(Clock::Get().Now(), session.cancelled, historyDays_);
        recorder_->Wait();
        const QString problem = recorder_->Problem();
        if (!problem.isEmpty()) say(oneLine(problem));
        else changes = recorder_->Changes();
        recorder_.reset();
    } else if (options_.MarkChanges && !historyOff_.isEmpty()) {
        say(historyOff_);
    }
    if (session.holdResults) session.WriteHeld(changes);
    session.writer.Finish(session.tally, streams_.Err);
    // As in the window: the log is saved first, then the result file is written.
    if (session.records) session.records->End(session.cancelled, changes);
    if (session.writer.Failed()) {
        say(QStringLiteral("cannot write the results to standard output"));
        return ExitStatus::kSystemFailure;
    }
    return ExitStatus::OfSweep(session.tally, skipped, session.caught);
}
