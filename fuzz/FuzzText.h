#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as text two ways: UTF-16 code units (any QChar, lone surrogates
// and NUL included) when the first byte is odd, else Latin-1, which reaches the ASCII
// paths of the parsers more often.
inline QString fuzzText(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) return {};
    if (data[0] & 1) {
        return QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
    }
    return QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
}
