// The range calculation takes any subnet text: a result, nothing, or the conversion
// error; never a crash or a read past the end of a piece.
#include "FuzzText.h"
#include "addresses/SubnetMask.h"
#include "platform/EConvertError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    try {
        SubnetMask::CalculateRange(text);
    } catch (const EConvertError &) {
    }
    QString a, m;
    SubnetMask::SplitLocalAddr(text, a, m);
    SubnetMask::ValidMask(text);
    SubnetMask::NumberBitsInMask(text);
    return 0;
}
