#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The one rule for turning text into a number: leading blanks are skipped, an optional
// "+" or "-" follows, then decimal digits, or hexadecimal digits after "$", "x", "X",
// "0x" or "0X"; nothing may follow and the value must fit a signed 32-bit integer.
// Hexadecimal takes up to 32 bits, so "$FFFFFFFF" reads as -1, as the run-time
// library the program grew up with did.
class IntegerReading {
public:
    // The value, or nothing when the text does not follow the rule.
    static std::optional<int> TryStrToInt(QStringView text) noexcept;
    // Strict reading: throws EConvertError "'%s' is not a valid integer value".
    static int StrToInt(const QString &text);
    // Lenient reading: the default when the text does not follow the rule.
    static int StrToIntDef(QStringView text, int defaultValue) noexcept;
};
