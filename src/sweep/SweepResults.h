#pragma once

#include "sweep/SweepOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

// The outcomes of the last sweep, in address order, and the lines that the window's
// lists and the result file are made of. Kept compact: 16 bytes an address, plus the
// name and error texts.
class SweepResults {
public:
    struct Entry {
        std::uint32_t Address = 0;
        SweepOutcome::Verdict Result = SweepOutcome::Verdict::Silent;
        float RoundTripMs = 0;
        std::int32_t Text = -1; // index into texts_: the name (answered) or error (failed)
    };

    // Empties the model for a new sweep; `reverseDns` tells how lines are made.
    void Clear(bool reverseDns);
    void Add(std::span<const SweepOutcome> outcomes);

    std::size_t Count() const { return entries_.size(); }
    std::size_t AnsweredCount() const { return answered_; }
    const Entry &At(std::size_t i) const { return entries_[i]; }
    QString TextOf(const Entry &entry) const;
    // Whether the address answered in this sweep (any of its probes, when listed twice).
    bool Answered(std::uint32_t address) const;

    // The lines an outcome adds to "Ping reply" (the address, with " - " and the name
    // text when names are looked up), to "No Ping reply" (the address; for a failed
    // probe first the address with " - Error") and to the result list (the address,
    // with "," and the name text).
    static QStringList ReplyLines(const SweepOutcome &outcome, bool reverseDns);
    static QStringList NoReplyLines(const SweepOutcome &outcome);
    static QStringList ResultLines(const SweepOutcome &outcome, bool reverseDns);
    // The result list of the whole sweep.
    QStringList ResultLines() const;

private:
    std::vector<Entry> entries_;
    QStringList texts_;
    std::size_t answered_ = 0;
    bool reverseDns_ = false;
};
