#include "sweep/SweepEngine.h"

#include "platform/Clock.h"
#include "platform/ESocketError.h"
#include "platform/IcmpSocket.h"
#include "platform/SocketStack.h"
#include "platform/StopSignal.h"
#include "sweep/DnsTools.h"
#include "sweep/IcmpEcho.h"
#include "sweep/NameLookupPool.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <unordered_map>

namespace {

constexpr int kIcmpProtocol = 1;
constexpr int kTimeToLive = 128;
constexpr std::uint16_t kFirstSequence = 3489;
// Requests sent in one go before the socket is read again, so that replies do not pile
// up in its receive queue (and get dropped there) while a fast sweep sends.
constexpr int kSendsBetweenReads = 32;
// Datagrams read in one go before the loop looks at its clock again.
constexpr int kReadsPerPass = 512;
// How long a send refused for want of buffer space waits before it is tried again.
constexpr std::uint64_t kBusyWaitMicros = 1000;
// Concurrent name lookups of a fast sweep; a paced sweep names one host at a time.
constexpr std::size_t kNameThreads = 16;

// The error text on one line: "Socket Error # 10065 No route to host."
QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return line;
}

bool sendBufferFull(int code) { return code == 10055 || code == 10035; }

} // namespace

// What the probing thread and the name lookups hand to the engine's own thread.
struct SweepEngine::Shared {
    StopSignal stop;
    std::mutex mutex;
    // Outcomes that wait for an earlier address's, from index nextRelease on.
    std::uint64_t nextRelease = 0;
    std::deque<std::optional<SweepOutcome>> waiting;
    // Outcomes in address order, not yet reported.
    std::deque<SweepOutcome> ready;
    bool ended = false;
    bool cancelled = false;

    void Complete(SweepOutcome outcome)
    {
        const std::lock_guard lock(mutex);
        const std::uint64_t at = outcome.Index - nextRelease;
        if (waiting.size() <= at) waiting.resize(at + 1);
        waiting[at] = std::move(outcome);
        while (!waiting.empty() && waiting.front()) {
            ready.push_back(std::move(*waiting.front()));
            waiting.pop_front();
            ++nextRelease;
        }
    }
};

// The probing loop, on the engine's thread.
class SweepEngine::Loop {
public:
    Loop(const SweepPlan &plan, SocketStack &stack, Clock &clock, Resolver &resolver, Shared &shared)
        : plan_(plan), stack_(stack), clock_(clock), resolver_(resolver), shared_(shared),
          paced_(plan.Mode == SweepPlan::Pacing::Paced),
          names_(paced_ ? 1 : kNameThreads)
    {
        receiveBuffer_.resize(IcmpEcho::kLargestDatagram);
        rate_ = paced_ ? 0 : std::max(plan.Rate, 0);
        // The bucket holds a few milliseconds' worth of requests, so that no short
        // stretch of time sees much more than its share. Credit is counted in
        // requests x 1,000,000, so that a rate in requests per second adds exactly
        // `rate` per microsecond.
        burst_ = std::max<std::int64_t>(1, rate_ / 200) * kCreditPerRequest;
        credit_ = kCreditPerRequest;
        retries_ = paced_ ? 0 : std::max(plan.Retries, 0);
    }

    void Run();

private:
    struct Request {
        bool used = false;
        std::uint64_t index = 0;
        std::uint64_t sentAt = 0; // microseconds
        IcmpEcho::Probe probe;
    };
    struct Active {
        std::uint32_t address = 0;
        int retriesLeft = 0;
        int attempt = 0; // requests sent so far
        std::uint64_t probedAt = 0;
        std::vector<std::uint16_t> sequences;
    };
    struct Deadline {
        std::uint64_t due = 0;
        std::uint64_t index = 0;
        int attempt = 0;
    };
    enum class SendResult { Sent, Busy, Failed };

    bool finishedAll() const;
    void expire(std::uint64_t now);
    void sendDue();
    SendResult send(std::uint64_t index, Active &active, QString &error);
    bool openSocket(QString &error);
    void readSocket(int waitMs);
    void handle(std::span<const std::uint8_t> datagram);
    void finish(std::uint64_t index, SweepOutcome::Verdict verdict, double roundTripMs = 0,
                const QString &error = QString());
    void failAllActive(const QString &error);
    int waitLimit(std::uint64_t now) const;
    void refill(std::uint64_t now);

    const SweepPlan &plan_;
    SocketStack &stack_;
    Clock &clock_;
    Resolver &resolver_;
    Shared &shared_;
    const bool paced_;
    NameLookupPool names_;

    std::unique_ptr<IcmpSocket> socket_;
    std::uint16_t identifier_ = 0;
    std::vector<std::uint8_t> receiveBuffer_;
    std::vector<Request> requests_ = std::vector<Request>(65536);
    std::uint16_t nextSequence_ = kFirstSequence;
    int inFlight_ = 0;
    std::unordered_map<std::uint64_t, Active> active_;
    std::deque<Deadline> deadlines_; // in time order: every request waits equally long
    std::deque<std::uint64_t> retryQueue_;
    std::uint64_t next_ = 0; // the next address to start
    bool pauseNext_ = false;
    std::uint64_t busyUntil_ = 0;
    static constexpr std::int64_t kCreditPerRequest = 1'000'000;
    std::int64_t rate_ = 0;
    std::int64_t burst_ = kCreditPerRequest;
    std::int64_t credit_ = kCreditPerRequest;
    std::uint64_t refilledAt_ = 0;
    int retries_ = 0;
};

void SweepEngine::Loop::Run()
{
    refilledAt_ = clock_.Micros();
    try {
        for (;;) {
            expire(clock_.Micros());
            if (pauseNext_) {
                pauseNext_ = false;
                clock_.Pause(plan_.PauseMs, shared_.stop);
                continue;
            }
            sendDue();
            if (pauseNext_) continue;
            if (finishedAll()) break;
            readSocket(waitLimit(clock_.Micros()));
        }
    } catch (const std::exception &e) {
        // Nothing should get here; if something does, no address is left hanging.
        failAllActive(oneLine(QString::fromUtf8(e.what())));
    }
    socket_.reset();
    names_.Finish();
    const std::lock_guard lock(shared_.mutex);
    shared_.cancelled = next_ < plan_.Addresses.Count();
    shared_.ended = true;
}

bool SweepEngine::Loop::finishedAll() const
{
    return active_.empty() && retryQueue_.empty() && (next_ >= plan_.Addresses.Count() || shared_.stop.Raised());
}

void SweepEngine::Loop::expire(std::uint64_t now)
{
    while (!deadlines_.empty() && deadlines_.front().due <= now) {
        const Deadline d = deadlines_.front();
        deadlines_.pop_front();
        const auto it = active_.find(d.index);
        // Ended already, or a later request of the address is still out.
        if (it == active_.end() || it->second.attempt != d.attempt) continue;
        if (it->second.retriesLeft > 0 && !shared_.stop.Raised()) {
            --it->second.retriesLeft;
            retryQueue_.push_back(d.index);
        } else {
            finish(d.index, SweepOutcome::Verdict::Silent);
        }
    }
}

void SweepEngine::Loop::refill(std::uint64_t now)
{
    if (rate_ <= 0) return;
    credit_ = std::min<std::int64_t>(burst_, credit_ + std::int64_t(now - refilledAt_) * rate_);
    refilledAt_ = now;
}

void SweepEngine::Loop::sendDue()
{
    if (shared_.stop.Raised()) {
        // A cancel sends nothing new: an address waiting for its next request ends here.
        while (!retryQueue_.empty()) {
            const std::uint64_t index = retryQueue_.front();
            retryQueue_.pop_front();
            finish(index, SweepOutcome::Verdict::Silent);
        }
        return;
    }
    const std::uint64_t total = plan_.Addresses.Count();
    for (int sent = 0; sent < kSendsBetweenReads; ++sent) {
        const std::uint64_t now = clock_.Micros();
        if (now < busyUntil_ || inFlight_ >= SweepPlan::kMaxInFlight) return;
        const bool retry = !retryQueue_.empty();
        if (!retry && (next_ >= total || (paced_ && !active_.empty()))) return;
        refill(now);
        if (rate_ > 0 && credit_ < kCreditPerRequest) return;

        std::uint64_t index = 0;
        if (retry) {
            index = retryQueue_.front();
        } else {
            index = next_;
            Active fresh;
            fresh.address = plan_.Addresses.At(index);
            fresh.retriesLeft = retries_;
            fresh.probedAt = now;
            active_.emplace(index, std::move(fresh));
        }
        QString error;
        const SendResult result = send(index, active_.at(index), error);
        if (result == SendResult::Busy) {
            // Not the address's fault: the same request goes again after a short wait.
            if (!retry) active_.erase(index);
            busyUntil_ = now + kBusyWaitMicros;
            return;
        }
        if (retry) retryQueue_.pop_front();
        else ++next_;
        if (rate_ > 0) credit_ -= kCreditPerRequest;
        if (result == SendResult::Failed) finish(index, SweepOutcome::Verdict::Failed, 0, error);
        if (paced_) return;
    }
}

bool SweepEngine::Loop::openSocket(QString &error)
{
    try {
        std::unique_ptr<IcmpSocket> socket =
            stack_.OpenIcmp(kIcmpProtocol, std::uint16_t(clock_.ProcessId()));
        socket->SetTimeToLive(kTimeToLive);
        identifier_ = socket->Identifier();
        socket_ = std::move(socket);
        return true;
    } catch (const Exception &e) {
        error = oneLine(e.Message());
    }
    return false;
}

SweepEngine::Loop::SendResult SweepEngine::Loop::send(std::uint64_t index, Active &active, QString &error)
{
    if (!socket_ && !openSocket(error)) return SendResult::Failed;
    // The next sequence number that no request in flight holds; there is always one.
    while (requests_[nextSequence_].used) ++nextSequence_;
    const std::uint16_t sequence = nextSequence_;

    IcmpEcho::Probe probe;
    probe.Identifier = identifier_;
    probe.Sequence = sequence;
    probe.Target = active.address;
    probe.SentAt = clock_.Ticks64();
    const auto *data = reinterpret_cast<const std::uint8_t *>(plan_.EchoData.constData());
    TIdBytes request = IcmpEcho::BuildRequest(probe.Identifier, probe.Sequence, probe.SentAt,
                                              std::span(data, std::size_t(plan_.EchoData.size())));
    IcmpEcho::WriteChecksum(request);
    try {
        if (socket_->SendTo(request, active.address) != request.size()) {
            throw ESocketError::Bare(0, QStringLiteral("Not all bytes sent."));
        }
    } catch (const ESocketError &e) {
        if (sendBufferFull(e.Code())) return SendResult::Busy;
        error = oneLine(e.Message());
        return SendResult::Failed;
    }
    const std::uint64_t now = clock_.Micros();
    ++nextSequence_;
    Request &r = requests_[sequence];
    r.used = true;
    r.index = index;
    r.sentAt = now;
    r.probe = probe;
    ++inFlight_;
    ++active.attempt;
    active.sequences.push_back(sequence);
    deadlines_.push_back({now + std::uint64_t(std::max(plan_.TimeOutMs, 0)) * 1000u, index, active.attempt});
    return SendResult::Sent;
}

int SweepEngine::Loop::waitLimit(std::uint64_t now) const
{
    std::uint64_t until = UINT64_MAX;
    if (!deadlines_.empty()) until = deadlines_.front().due;
    const bool more = !shared_.stop.Raised() && inFlight_ < SweepPlan::kMaxInFlight &&
                      (!retryQueue_.empty() || (next_ < plan_.Addresses.Count() && !(paced_ && !active_.empty())));
    if (more) {
        std::uint64_t sendAt = std::max(now, busyUntil_);
        if (rate_ > 0 && credit_ < kCreditPerRequest) {
            const std::int64_t wanting = kCreditPerRequest - credit_;
            sendAt = std::max(sendAt, refilledAt_ + std::uint64_t((wanting + rate_ - 1) / rate_));
        }
        until = std::min(until, sendAt);
    }
    if (until == UINT64_MAX) return 1000; // nothing is due: look again in a while
    if (until <= now) return 0;
    return int(std::min<std::uint64_t>((until - now + 999) / 1000, 60'000));
}

void SweepEngine::Loop::readSocket(int waitMs)
{
    if (!socket_) {
        if (waitMs > 0) clock_.Sleep(std::uint32_t(waitMs));
        return;
    }
    try {
        if (!socket_->WaitReadable(waitMs)) return;
        for (int i = 0; i < kReadsPerPass; ++i) {
            std::uint32_t sender = 0;
            const std::size_t n = socket_->ReceiveFrom(receiveBuffer_, sender);
            if (n == 0) break;
            handle(std::span<const std::uint8_t>(receiveBuffer_).first(n));
        }
    } catch (const Exception &e) {
        // The socket itself broke: the probes waiting on it end with its error, and the
        // next request opens a new one.
        failAllActive(oneLine(e.Message()));
        socket_.reset();
    }
}

void SweepEngine::Loop::handle(std::span<const std::uint8_t> datagram)
{
    const std::optional<IcmpEcho::RequestKey> key = IcmpEcho::RequestOf(datagram);
    if (!key) return;
    const Request &r = requests_[key->Sequence];
    if (!r.used || r.probe.Identifier != key->Identifier) return;
    TReplyStatus status;
    QString replyData;
    const IcmpEcho::Outcome outcome = IcmpEcho::Decode(datagram, r.probe, clock_.Ticks64(), status, replyData);
    if (outcome.verdict == IcmpEcho::Verdict::Answer) {
        finish(r.index, SweepOutcome::Verdict::Answered, double(clock_.Micros() - r.sentAt) / 1000.0);
    } else if (outcome.verdict == IcmpEcho::Verdict::Lost) {
        finish(r.index, SweepOutcome::Verdict::Silent);
    }
}

void SweepEngine::Loop::finish(std::uint64_t index, SweepOutcome::Verdict verdict, double roundTripMs,
                               const QString &error)
{
    const auto it = active_.find(index);
    if (it == active_.end()) return;
    SweepOutcome outcome;
    outcome.Index = index;
    outcome.Address = it->second.address;
    outcome.Result = verdict;
    outcome.RoundTripMs = roundTripMs;
    outcome.Error = error;
    outcome.ProbedAt = it->second.probedAt;
    outcome.EndedAt = clock_.Micros();
    // Its requests are done with: a late reply to any of them finds nothing.
    for (const std::uint16_t sequence : it->second.sequences) {
        requests_[sequence].used = false;
        --inFlight_;
    }
    active_.erase(it);
    if (paced_ && verdict != SweepOutcome::Verdict::Failed) pauseNext_ = true;

    if (verdict == SweepOutcome::Verdict::Answered && plan_.ReverseDns) {
        names_.Submit([this, outcome]() mutable {
            outcome.Name = NameText(resolver_, outcome.Address);
            outcome.NamedAt = clock_.Micros();
            shared_.Complete(std::move(outcome));
        });
    } else {
        shared_.Complete(std::move(outcome));
    }
}

void SweepEngine::Loop::failAllActive(const QString &error)
{
    std::vector<std::uint64_t> indexes;
    indexes.reserve(active_.size());
    for (const auto &[index, active] : active_) indexes.push_back(index);
    for (const std::uint64_t index : indexes) finish(index, SweepOutcome::Verdict::Failed, 0, error);
    retryQueue_.clear();
    deadlines_.clear();
    pauseNext_ = false;
}

SweepEngine::SweepEngine(SweepPlan plan, SocketStack &stack, Clock &clock, Resolver &resolver, QObject *parent)
    : QObject(parent), plan_(std::move(plan)), stack_(stack), clock_(clock), resolver_(resolver),
      shared_(std::make_shared<Shared>())
{
    timer_.setInterval(kDeliveryIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { deliver(false); });
    progress_.Total = plan_.Addresses.Count();
}

SweepEngine::~SweepEngine()
{
    Cancel();
    if (thread_.joinable()) thread_.join();
}

void SweepEngine::Start()
{
    if (started_) return;
    started_ = true;
    startMicros_ = clock_.Micros();
    timer_.start();
    thread_ = std::thread([this, shared = shared_] {
        Loop loop(plan_, stack_, clock_, resolver_, *shared);
        loop.Run();
    });
}

void SweepEngine::Cancel() { shared_->stop.Raise(); }

bool SweepEngine::CancelRequested() const { return shared_->stop.Raised(); }

void SweepEngine::Wait()
{
    if (!started_ || finished_) return;
    if (thread_.joinable()) thread_.join();
    while (!finished_) deliver(true);
}

void SweepEngine::deliver(bool everything)
{
    if (finished_) return;
    QList<SweepOutcome> batch;
    bool ended = false;
    bool cancelled = false;
    {
        const std::lock_guard lock(shared_->mutex);
        const std::size_t n = everything ? shared_->ready.size()
                                         : std::min<std::size_t>(shared_->ready.size(), batchLimit_);
        batch.reserve(qsizetype(n));
        for (std::size_t i = 0; i < n; ++i) {
            batch.append(std::move(shared_->ready.front()));
            shared_->ready.pop_front();
        }
        ended = shared_->ended && shared_->ready.empty();
        cancelled = shared_->cancelled;
    }
    if (!batch.isEmpty()) {
        progress_.Done += std::uint64_t(batch.size());
        for (const SweepOutcome &o : batch) progress_.Answered += o.Answered() ? 1 : 0;
        progress_.ElapsedMs = (clock_.Micros() - startMicros_) / 1000u;
        progress_.LeftMs = progress_.Done == 0 ? -1
            : std::int64_t(double(progress_.ElapsedMs) * double(progress_.Total - progress_.Done) /
                           double(progress_.Done));
        emit OutcomesReady(batch);
        emit ProgressChanged(progress_);
    }
    if (ended && !finished_) {
        timer_.stop();
        if (thread_.joinable()) thread_.join();
        finished_ = true;
        emit Finished(cancelled);
    }
}
