// CheckIpAdr either answers or throws the conversion error; an accepted text is made
// of digits and dots only and is at most 15 characters long.
#include "FuzzText.h"
#include "addresses/IpAddress.h"
#include "platform/EConvertError.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    try {
        if (IpAddress::CheckIpAdr(text)) {
            if (text.isEmpty() || text.size() > 15) std::abort();
            for (QChar c : text)
                if (c != u'.' && (c < u'0' || c > u'9')) std::abort();
        }
    } catch (const EConvertError &) {
    }
    return 0;
}
