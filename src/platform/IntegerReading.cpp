#include "platform/IntegerReading.h"

#include "platform/EConvertError.h"

#include <cstdint>

namespace {

int hexDigit(QChar c) noexcept
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> IntegerReading::TryStrToInt(QStringView text) noexcept
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return std::nullopt; // no digits at all

    // The magnitude is kept in 64 bits and checked after every digit, so a run of
    // any length neither overflows nor takes more than one pass.
    std::uint64_t value = 0;
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < n; ++i) {
        int d;
        if (hex) {
            d = hexDigit(text[i]);
        } else {
            const char16_t u = text[i].unicode();
            d = (u >= u'0' && u <= u'9') ? u - u'0' : -1;
        }
        if (d < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        if (value > limit) return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<int>(bits);
}

int IntegerReading::StrToInt(const QString &text)
{
    if (auto v = TryStrToInt(text)) return *v;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int IntegerReading::StrToIntDef(QStringView text, int defaultValue) noexcept
{
    return TryStrToInt(text).value_or(defaultValue);
}
