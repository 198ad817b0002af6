#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Subnet-mask arithmetic and the range calculation that turns a network, written as
// address/prefix (192.168.1.77/24) or address-mask (192.168.1.77-255.255.255.0),
// into its first and last host. The IP range dialog and the import use it.
class SubnetMask {
public:
    // The mask whose n top bits are set, n read strictly from the text. n of 0 or less
    // still gives one bit (128.0.0.0); n above 32 gives all 32.
    static std::uint32_t MaskIntFromNumberBits(const QString &MaskBitsStr);
    // Counts every 1 bit of the mask, contiguous or not.
    static int NumberBitsInMask(const QString &mask);
    // The mask as 32 characters "1"/"0", most significant bit first.
    static QString MastStrToBin(const QString &MaskStr);
    // True when no 1 bit follows a 0 bit.
    static bool ValidMask(const QString &MaskStr);
    // A prefix length above 0 must be below 32; otherwise the mask text decides.
    static bool CheckMask(const QString &MaskStr, int MaskBitsNumbers);

    // Splits a subnet text at its first "/" (prefix form) or, without one, at its first
    // "-" (mask form), removes the spaces from both pieces and checks them. A prefix
    // piece that is no integer throws EConvertError.
    static bool SplitCalculateAddr(const QString &AddrFelt, QString &addr, QString &maskOrBits,
                                   bool &UseBitsNumber);
    // Splits a local network entry "address - mask" at its first "-".
    static void SplitLocalAddr(const QString &LocalAdr, QString &addr, QString &mask);

    struct Range {
        QString Start;
        QString End;
    };
    // The first host (network + 1) and last host (broadcast - 1). The host bits are
    // taken from MaskBitsNumber, not from the mask; no order is enforced, so /31 gives
    // a start above its end.
    static Range CalculateSubnet(const QString &Addr, const QString &MaskStr, int MaskBitsNumber,
                                 bool UseMaskBits);

    // The whole range calculation: split, prefix length, calculate. Nothing when the
    // subnet text is not valid; EConvertError for a prefix that is no integer.
    static std::optional<Range> CalculateRange(const QString &subnetText);
};
