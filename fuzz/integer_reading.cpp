// The strict and the lenient integer readings agree and never crash.
#include "FuzzText.h"
#include "platform/EConvertError.h"
#include "platform/IntegerReading.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    const auto value = IntegerReading::TryStrToInt(text);
    const int lenient = IntegerReading::StrToIntDef(text, 12345);
    try {
        const int strict = IntegerReading::StrToInt(text);
        if (!value || strict != *value || lenient != strict) std::abort();
    } catch (const EConvertError &) {
        if (value || lenient != 12345) std::abort();
    }
    return 0;
}
