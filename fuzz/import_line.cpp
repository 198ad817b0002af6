// An import line is a range, a wrong-format line or the conversion error; a range is
// two addresses that the address check accepts, in order, and reads back the same.
#include "FuzzText.h"
#include "addresses/IpAddress.h"
#include "platform/EConvertError.h"
#include "records/ImportLine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString line = fuzzText(data, size);
    ImportLine::Reading r;
    try {
        r = ImportLine::Read(line);
    } catch (const EConvertError &) {
        return 0;
    }
    const QString shown = ImportLine::LineText(line);
    if (shown.size() > ImportLine::MaxShownLength + 12) std::abort();
    if (!r.Valid) return 0;
    if (!IpAddress::CheckIpAdr(r.Start) || !IpAddress::CheckIpAdr(r.End)) std::abort();
    if (IpAddress::IpToInt(r.Start) > IpAddress::IpToInt(r.End)) std::abort();
    if (!r.Network && line != r.Start + u'-' + r.End && line != r.End + u'-' + r.Start) std::abort();
    // The entry reads back as the same two addresses, as the sweep will read it.
    const QString entry = r.Entry();
    if (IpAddress::GetStartAdr(entry) != IpAddress::IpToInt(r.Start) ||
        IpAddress::GetSlutAdr(entry) != IpAddress::IpToInt(r.End))
        std::abort();
    return 0;
}
