#include "sweep/SweepAddressList.h"

#include "addresses/IpAddress.h"
#include "platform/EFileError.h"

#include <QSaveFile>
#include <algorithm>

namespace {

void rangeOf(const QString &entry, std::uint32_t &start, std::uint32_t &end)
{
    QString startText, endText;
    IpAddress::IpRange(entry, startText, endText);
    start = IpAddress::IpToInt(startText);
    end = IpAddress::IpToInt(endText);
}

// "a.b.c.d" CR LF appended to out; QString formatting would dominate writing a /8.
void appendLine(QByteArray &out, std::uint32_t address)
{
    char buf[20];
    char *p = buf;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned octet = (address >> shift) & 255u;
        if (octet >= 100) *p++ = char('0' + octet / 100);
        if (octet >= 10) *p++ = char('0' + octet / 10 % 10);
        *p++ = char('0' + octet % 10);
        *p++ = shift ? '.' : '\r';
    }
    *p++ = '\n';
    out.append(buf, p - buf);
}

[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason), fileName);
}

} // namespace

std::uint64_t SweepAddressList::CountOf(const QStringList &rangeEntries)
{
    std::uint64_t total = 0;
    for (const QString &entry : rangeEntries) {
        std::uint32_t start, end;
        rangeOf(entry, start, end);
        if (start <= end) total += std::uint64_t(end) - start + 1;
    }
    return total;
}

void SweepAddressList::Clear()
{
    ranges_.clear();
    ranges_.shrink_to_fit();
    total_ = 0;
}

void SweepAddressList::AddEntries(const QStringList &rangeEntries)
{
    for (const QString &entry : rangeEntries) {
        std::uint32_t start, end;
        rangeOf(entry, start, end);
        AddRange(start, end);
    }
}

void SweepAddressList::AddRange(std::uint32_t start, std::uint32_t end)
{
    if (start > end) return;
    ranges_.push_back({start, end, total_});
    total_ += std::uint64_t(end) - start + 1;
}

std::uint32_t SweepAddressList::At(std::uint64_t i) const
{
    // The last range that starts at or before index i holds it.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), i,
                               [](std::uint64_t index, const Range &r) { return index < r.before; });
    const Range &r = *std::prev(it);
    return r.start + static_cast<std::uint32_t>(i - r.before);
}

QString SweepAddressList::Text(std::uint64_t i) const { return IpAddress::IntToIp(At(i)); }

void SweepAddressList::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) fail(fileName, file.errorString());
    constexpr qsizetype chunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(chunk + 32);
    for (const Range &r : ranges_) {
        // Walk in 64 bits so that a range ending at 255.255.255.255 stops after it.
        for (std::uint64_t a = r.start; a <= r.end; ++a) {
            appendLine(buffer, static_cast<std::uint32_t>(a));
            if (buffer.size() >= chunk) {
                if (file.write(buffer) != buffer.size()) fail(fileName, file.errorString());
                buffer.clear();
            }
        }
    }
    if (file.write(buffer) != buffer.size() || !file.commit()) fail(fileName, file.errorString());
}
