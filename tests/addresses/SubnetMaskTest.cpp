#include "addresses/IpAddress.h"
#include "addresses/SubnetMask.h"
#include "platform/EConvertError.h"

#include <gtest/gtest.h>

namespace {

struct Worked {
    const char *subnet;
    const char *start; // nullptr: not valid, nothing calculated
    const char *end;
};

class WorkedResults : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedResults, RangeCalculation)
{
    const Worked &w = GetParam();
    const auto range = SubnetMask::CalculateRange(QString::fromLatin1(w.subnet));
    if (!w.start) {
        EXPECT_FALSE(range.has_value()) << w.subnet;
        return;
    }
    ASSERT_TRUE(range.has_value()) << w.subnet;
    EXPECT_EQ(range->Start, w.start) << w.subnet;
    EXPECT_EQ(range->End, w.end) << w.subnet;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedResults,
    ::testing::Values(Worked{"192.168.1.77/24", "192.168.1.1", "192.168.1.254"},
                      Worked{"192.168.1.77-255.255.255.0", "192.168.1.1", "192.168.1.254"},
                      Worked{"10.20.30.40/20", "10.20.16.1", "10.20.31.254"},
                      Worked{"10.1.1.8/30", "10.1.1.9", "10.1.1.10"},
                      Worked{"10.0.0.4/31", "10.0.0.5", "10.0.0.4"},
                      Worked{"10.1.2.3/0", "0.0.0.1", "255.255.255.254"},
                      Worked{"192.168.1.1/0", "128.0.0.1", "255.255.255.254"},
                      Worked{"192.168.1.77-0.0.0.0", "0.0.0.1", "255.255.255.254"},
                      Worked{"10.0.0.5-255.255.255.255", "10.0.0.6", "10.0.0.4"},
                      Worked{"10.0.0.1/32", nullptr, nullptr},
                      Worked{"192.168.1.77-255.0.255.0", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    SpacesAndPrefixes, WorkedResults,
    ::testing::Values(Worked{"192.168.1.77 /24", "192.168.1.1", "192.168.1.254"},
                      Worked{" 192.168.1.77 / 24 ", "192.168.1.1", "192.168.1.254"},
                      Worked{"192. 168. 1.77 - 255.255. 255.0", "192.168.1.1", "192.168.1.254"},
                      Worked{"10.1.2.3/-5", "0.0.0.1", "255.255.255.254"}, // negative acts as 0
                      Worked{"10.1.2.3/-2147483648", "0.0.0.1", "255.255.255.254"},
                      Worked{"10.1.2.3/33", nullptr, nullptr},
                      Worked{"10.1.2.3/2147483647", nullptr, nullptr},
                      Worked{"/24", nullptr, nullptr},
                      Worked{"10.1.2.3-", "0.0.0.1", "255.255.255.254"}, // empty mask is 0.0.0.0
                      Worked{"no separator", nullptr, nullptr},
                      Worked{"10.0.0.1.5/24", nullptr, nullptr},
                      Worked{"192.168.1.0-255.255.255.128", "192.168.1.1", "192.168.1.126"}));

TEST(RangeCalculation, PrefixThatIsNoIntegerRaises)
{
    for (const char *t : {"10.0.0.1/", "10.0.0.1/x", "/", "bad/x", "10.1.2.3/24-x", "10.0.0.1/ "}) {
        try {
            SubnetMask::CalculateRange(t);
            ADD_FAILURE() << t;
        } catch (const EConvertError &e) {
            const QString piece = QString::fromLatin1(t).section(u'/', 1).remove(u' ');
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(piece));
        }
    }
}

TEST(SubnetMask, MaskIntFromNumberBits)
{
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("0")), "128.0.0.0");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("1")), "128.0.0.0");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("-40")), "128.0.0.0");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("-2147483648")), "128.0.0.0");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("24")), "255.255.255.0");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("31")), "255.255.255.254");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("32")), "255.255.255.255");
    EXPECT_EQ(IpAddress::IntToIp(SubnetMask::MaskIntFromNumberBits("2147483647")), "255.255.255.255");
    EXPECT_THROW(SubnetMask::MaskIntFromNumberBits("24 "), EConvertError);
}

TEST(SubnetMask, BitsAndValidity)
{
    EXPECT_EQ(SubnetMask::MastStrToBin("255.255.255.0"), QString(24, u'1') + QString(8, u'0'));
    EXPECT_EQ(SubnetMask::MastStrToBin("0.0.0.0"), QString(32, u'0'));
    EXPECT_EQ(SubnetMask::NumberBitsInMask("255.255.255.0"), 24);
    EXPECT_EQ(SubnetMask::NumberBitsInMask("255.0.255.0"), 16);
    EXPECT_EQ(SubnetMask::NumberBitsInMask("0.0.0.0"), 0);
    EXPECT_EQ(SubnetMask::NumberBitsInMask("255.255.255.255"), 32);

    for (const char *m : {"0.0.0.0", "255.255.255.255", "255.255.255.0", "128.0.0.0", "", "junk"})
        EXPECT_TRUE(SubnetMask::ValidMask(m)) << m;
    for (const char *m : {"255.0.255.0", "0.0.0.1", "255.255.255.253"})
        EXPECT_FALSE(SubnetMask::ValidMask(m)) << m;

    EXPECT_TRUE(SubnetMask::CheckMask("", 1));
    EXPECT_TRUE(SubnetMask::CheckMask("", 31));
    EXPECT_FALSE(SubnetMask::CheckMask("", 32));
    EXPECT_TRUE(SubnetMask::CheckMask("", 0));
    EXPECT_TRUE(SubnetMask::CheckMask("", -3));
    EXPECT_FALSE(SubnetMask::CheckMask("255.0.255.0", 0));
    EXPECT_TRUE(SubnetMask::CheckMask("255.0.255.0", 8)); // a prefix above 0 decides alone
}

TEST(SubnetMask, SplitCalculateAddrHandsBackPiecesAlsoWhenInvalid)
{
    QString addr, mask;
    bool bits = false;
    EXPECT_FALSE(SubnetMask::SplitCalculateAddr("10.0.0.1 /32", addr, mask, bits));
    EXPECT_EQ(addr, "10.0.0.1");
    EXPECT_EQ(mask, "32");
    EXPECT_TRUE(bits);
    EXPECT_FALSE(SubnetMask::SplitCalculateAddr("x - 255.0.255.0", addr, mask, bits));
    EXPECT_EQ(addr, "x");
    EXPECT_EQ(mask, "255.0.255.0");
    EXPECT_FALSE(bits);
    // "/" anywhere makes it the prefix form, split at the first "/"
    EXPECT_THROW(SubnetMask::SplitCalculateAddr("10.0.0.1-255.0.0.0/8/9", addr, mask, bits), EConvertError);
    EXPECT_EQ(addr, "10.0.0.1-255.0.0.0");
}

TEST(SubnetMask, SplitLocalAddr)
{
    QString addr, mask;
    SubnetMask::SplitLocalAddr("192.168.1.77 - 255.255.255.0", addr, mask);
    EXPECT_EQ(addr, "192.168.1.77 ");
    EXPECT_EQ(mask, "255.255.255.0");
    SubnetMask::SplitLocalAddr("IPStrings has no entries", addr, mask);
    EXPECT_EQ(addr, "");
    EXPECT_EQ(mask, "PStrings has no entries");
    SubnetMask::SplitLocalAddr("", addr, mask);
    EXPECT_EQ(addr, "");
    EXPECT_EQ(mask, "");
}

TEST(SubnetMask, CalculateSubnetTakesHostBitsFromTheArgument)
{
    // The OR is applied to the full address and the host bits come from MaskBitsNumber.
    auto r = SubnetMask::CalculateSubnet("10.1.2.3", "255.255.255.0", 16, false);
    EXPECT_EQ(r.Start, "10.1.2.1");
    EXPECT_EQ(r.End, "10.1.255.254");
    r = SubnetMask::CalculateSubnet("255.255.255.255", "32", 32, true);
    EXPECT_EQ(r.Start, "0.0.0.0"); // wraps
    EXPECT_EQ(r.End, "255.255.255.254");
}

} // namespace
