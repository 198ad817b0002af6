#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The addresses of one sweep in the order of probing, kept as the ranges they come
// from rather than one text per address: a /8 is a few bytes, not 16 million strings.
// Ranges are expanded independently, so an address covered by two entries is listed
// (and probed) twice.
class SweepAddressList {
public:
    // The most addresses one sweep takes.
    static constexpr std::uint64_t MaxAddresses = 16777216;

    // How many addresses the range entries give, as the sweep reads them (split at the
    // first "-"; an entry whose end lies below its start gives none).
    static std::uint64_t CountOf(const QStringList &rangeEntries);

    void Clear();
    // Appends every range entry's addresses, in list order.
    void AddEntries(const QStringList &rangeEntries);
    // Appends the addresses from start up to and including end; nothing when end < start.
    void AddRange(std::uint32_t start, std::uint32_t end);

    std::uint64_t Count() const { return total_; }
    // The address number at index i (0 <= i < Count()).
    std::uint32_t At(std::uint64_t i) const;
    // The address text at index i, in normalised dotted form.
    QString Text(std::uint64_t i) const;

    // Writes every address, one per line, each followed by CR LF, through a temporary
    // file that replaces the named one only when complete. Throws EFileError.
    void SaveToFile(const QString &fileName) const;

    // Bytes held for the list itself.
    std::size_t MemoryBytes() const { return ranges_.capacity() * sizeof(Range); }

private:
    struct Range {
        std::uint32_t start;
        std::uint32_t end;
        std::uint64_t before; // addresses of all earlier ranges
    };
    std::vector<Range> ranges_;
    std::uint64_t total_ = 0;
};
