#include "sweep/SweepResults.h"

#include "platform/IPv4Address.h"

void SweepResults::Clear(bool reverseDns)
{
    entries_.clear();
    texts_.clear();
    answered_ = 0;
    reverseDns_ = reverseDns;
}

void SweepResults::Add(std::span<const SweepOutcome> outcomes)
{
    entries_.reserve(entries_.size() + outcomes.size());
    for (const SweepOutcome &o : outcomes) {
        Entry e;
        e.Address = o.Address;
        e.Result = o.Result;
        e.RoundTripMs = float(o.RoundTripMs);
        const QString &text = o.Answered() ? o.Name : o.Error;
        if (!text.isEmpty() || (o.Answered() && reverseDns_)) {
            e.Text = std::int32_t(texts_.size());
            texts_.append(text);
        }
        answered_ += o.Answered() ? 1 : 0;
        entries_.push_back(e);
    }
}

QString SweepResults::TextOf(const Entry &entry) const
{
    return entry.Text < 0 ? QString() : texts_[entry.Text];
}

bool SweepResults::Answered(std::uint32_t address) const
{
    for (const Entry &e : entries_) {
        if (e.Address == address && e.Result == SweepOutcome::Verdict::Answered) return true;
    }
    return false;
}

QStringList SweepResults::ReplyLines(const SweepOutcome &outcome, bool reverseDns)
{
    if (!outcome.Answered()) return {};
    const QString address = IPv4Address::ToText(outcome.Address);
    return {reverseDns ? address + QStringLiteral(" - ") + outcome.Name : address};
}

QStringList SweepResults::NoReplyLines(const SweepOutcome &outcome)
{
    if (outcome.Answered()) return {};
    const QString address = IPv4Address::ToText(outcome.Address);
    if (outcome.Result == SweepOutcome::Verdict::Failed) return {address + QStringLiteral(" - Error"), address};
    return {address};
}

QStringList SweepResults::ResultLines(const SweepOutcome &outcome, bool reverseDns)
{
    if (!outcome.Answered()) return {};
    const QString address = IPv4Address::ToText(outcome.Address);
    return {reverseDns ? address + u',' + outcome.Name : address};
}

QStringList SweepResults::ResultLines() const
{
    QStringList lines;
    lines.reserve(qsizetype(answered_));
    for (const Entry &e : entries_) {
        if (e.Result != SweepOutcome::Verdict::Answered) continue;
        const QString address = IPv4Address::ToText(e.Address);
        lines.append(reverseDns_ ? address + u',' + TextOf(e) : address);
    }
    return lines;
}
