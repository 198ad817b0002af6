// IpToInt takes any text; a produced address text reads back to the same number.
#include "FuzzText.h"
#include "addresses/IpAddress.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::uint32_t n = IpAddress::IpToInt(fuzzText(data, size));
    const QString text = IpAddress::IntToIp(n);
    if (IpAddress::IpToInt(text) != n) std::abort();
    if (!IpAddress::CheckIpAdr(text)) std::abort();
    QString s, e;
    IpAddress::IpRange(fuzzText(data, size), s, e);
    IpAddress::GetStartAdr(fuzzText(data, size));
    IpAddress::GetSlutAdr(fuzzText(data, size));
    return 0;
}
