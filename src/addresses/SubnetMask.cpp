#include "addresses/SubnetMask.h"

#include "addresses/IpAddress.h"
#include "platform/IntegerReading.h"

#include <bit>

std::uint32_t SubnetMask::MaskIntFromNumberBits(const QString &MaskBitsStr)
{
    // 64 bits, so that n - 1 cannot overflow for the most negative n.
    const std::int64_t n = IntegerReading::StrToInt(MaskBitsStr);
    std::uint32_t mask = 0x80000000u;
    // After 31 further bits every bit is set; more turns change nothing.
    const std::int64_t turns = n - 1 > 31 ? 31 : n - 1;
    for (std::int64_t i = 0; i < turns; ++i) mask = (mask >> 1) | 0x80000000u;
    return mask;
}

int SubnetMask::NumberBitsInMask(const QString &mask)
{
    return std::popcount(IpAddress::IpToInt(mask));
}

QString SubnetMask::MastStrToBin(const QString &MaskStr)
{
    const std::uint32_t value = IpAddress::IpToInt(MaskStr);
    QString bits(32, u'0');
    for (int i = 0; i < 32; ++i)
        if (value & (0x80000000u >> i)) bits[i] = u'1';
    return bits;
}

bool SubnetMask::ValidMask(const QString &MaskStr)
{
    const QString bits = MastStrToBin(MaskStr);
    const qsizetype firstZero = bits.indexOf(u'0');
    return firstZero < 0 || bits.indexOf(u'1', firstZero) < 0;
}

bool SubnetMask::CheckMask(const QString &MaskStr, int MaskBitsNumbers)
{
    if (MaskBitsNumbers > 0) return MaskBitsNumbers < 32;
    return ValidMask(MaskStr);
}

bool SubnetMask::SplitCalculateAddr(const QString &AddrFelt, QString &addr, QString &maskOrBits,
                                    bool &UseBitsNumber)
{
    qsizetype sep = AddrFelt.indexOf(u'/');
    if (sep >= 0) {
        UseBitsNumber = true;
    } else {
        sep = AddrFelt.indexOf(u'-');
        if (sep < 0) return false;
        UseBitsNumber = false;
    }
    addr = AddrFelt.left(sep);
    maskOrBits = AddrFelt.mid(sep + 1);
    addr.remove(u' ');
    maskOrBits.remove(u' ');

    const bool addrValid = IpAddress::CheckIpAdr(addr);
    bool maskValid;
    if (UseBitsNumber)
        maskValid = CheckMask(QString(), IntegerReading::StrToInt(maskOrBits));
    else
        maskValid = CheckMask(maskOrBits, 0);
    return addrValid && maskValid;
}

void SubnetMask::SplitLocalAddr(const QString &LocalAdr, QString &addr, QString &mask)
{
    const qsizetype p = LocalAdr.indexOf(u'-');
    if (p < 0) {
        addr.clear();
        mask = LocalAdr.mid(1);
        return;
    }
    addr = LocalAdr.left(p);
    mask = LocalAdr.mid(p + 2);
}

SubnetMask::Range SubnetMask::CalculateSubnet(const QString &Addr, const QString &MaskStr,
                                              int MaskBitsNumber, bool UseMaskBits)
{
    const std::uint32_t SNetInt = IpAddress::IpToInt(Addr);
    const std::uint32_t mask = UseMaskBits ? MaskIntFromNumberBits(MaskStr) : IpAddress::IpToInt(MaskStr);
    const std::uint32_t start = (SNetInt & mask) + 1u;

    // 64 bits, so that 32 minus the most negative prefix does not overflow.
    const std::int64_t hostBits = 32 - std::int64_t(MaskBitsNumber);
    std::uint32_t hostMask = 1;
    const std::int64_t turns = hostBits - 1 > 31 ? 31 : hostBits - 1;
    for (std::int64_t i = 0; i < turns; ++i) hostMask = (hostMask << 1) | 1u;
    const std::uint32_t end = (SNetInt | hostMask) - 1u;

    return {IpAddress::IntToIp(start), IpAddress::IntToIp(end)};
}

std::optional<SubnetMask::Range> SubnetMask::CalculateRange(const QString &subnetText)
{
    QString addr, maskOrBits;
    bool useBits = false;
    if (!SplitCalculateAddr(subnetText, addr, maskOrBits, useBits)) return std::nullopt;
    const int bits = useBits ? IntegerReading::StrToInt(maskOrBits) : NumberBitsInMask(maskOrBits);
    return CalculateSubnet(addr, maskOrBits, bits, useBits);
}
