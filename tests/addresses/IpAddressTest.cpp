#include "addresses/IpAddress.h"
#include "platform/EConvertError.h"

#include <gtest/gtest.h>

namespace {

struct ToInt {
    QString text;
    const char *expected;
};

TEST(IpToInt, ReadsLenientlyAsTheTableSays)
{
    const ToInt cases[] = {
        {"192.168.1.10", "192.168.1.10"},
        {"  10.1  ", "10.1.0.0"},
        {"", "0.0.0.0"},
        {"1.2.3.256", "1.2.4.0"},       // a segment above 255 carries into the octet above
        {"1.2.3.4.5", "6.2.3.4"},       // a fifth segment lands at bits 31-24 again
        {"1.2.3.4.5.6", "6.8.3.4"},     // and a sixth at 23-16
        {"1..3.4", "1.0.3.4"},
        {"a.b.c.d", "0.0.0.0"},
        {"10", "10.0.0.0"},
        {"192.168.001.010", "192.168.1.10"},
        {"\t\n10.0.0.1\r ", "10.0.0.1"},
        {"10.0.0.1 ", "10.0.0.1"},
        {"1.2.3.", "1.2.3.0"},
        {".1.2.3", "0.1.2.3"},
        {"$A.0x0B.x0c.13", "10.11.12.13"},
        {"-1", "255.0.0.0"},
        {"1. 2.3.4", "1.2.3.4"},        // leading blanks of a segment are skipped
        {"1.2 .3.4", "1.0.3.4"},        // trailing ones make it no number
        {"99999999999.1.1.1", "0.1.1.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IpAddress::IntToIp(IpAddress::IpToInt(c.text)), QString::fromLatin1(c.expected))
            << c.text.toStdString();
}

TEST(IpToInt, RoundTripsAndBoundaries)
{
    EXPECT_EQ(IpAddress::IpToInt("192.168.1.10"), 0xC0A8010Au);
    EXPECT_EQ(IpAddress::IntToIp(0xC0A8010Au), "192.168.1.10");
    EXPECT_EQ(IpAddress::IntToIp(0), "0.0.0.0");
    EXPECT_EQ(IpAddress::IntToIp(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(IpAddress::IpToInt("255.255.255.255"), 0xFFFFFFFFu);
    // unsigned order: 128.0.0.0 is above 127.255.255.255
    EXPECT_GT(IpAddress::IpToInt("128.0.0.0"), IpAddress::IpToInt("127.255.255.255"));
    for (std::uint32_t v : {1u, 0x7FFFFFFFu, 0x80000000u, 0x0A000001u})
        EXPECT_EQ(IpAddress::IpToInt(IpAddress::IntToIp(v)), v);
}

TEST(IpToInt, AnyTextIsSafe)
{
    EXPECT_EQ(IpAddress::IpToInt(QString(100000, u'.')), 0u);
    EXPECT_EQ(IpAddress::IpToInt(QString(100000, u'7')), 0u);
    IpAddress::IpToInt(QString(1, QChar(0)) + QStringLiteral("1.2\u00e9.3"));
    QString mixed;
    for (int i = 0; i < 100000; ++i) mixed += QChar(char16_t(i * 7919 % 0xD800));
    IpAddress::IpToInt(mixed);
}

TEST(CheckIpAdr, AcceptsAndRejects)
{
    const char *accepted[] = {"1.2.3.4", "255.255.255.255", "10", ".1.2.3", "1.2.3.", ".",
                              "010.001.000.255", "10.1", "0", "000000000000000", "1.2"};
    for (const char *t : accepted) EXPECT_TRUE(IpAddress::CheckIpAdr(t)) << t;
}

TEST(CheckIpAdr, Rejects)
{
    const QString rejected[] = {"",        "1.2.3.a",   " 1.2.3.4",      "256.1.1.1", "1.2.3.4.5",
                                "1..2.3",  "1.2.3.4/24", "0000000000000001", "1.2.3.256", "..",
                                "1.2.3.4 ", "1,2,3,4",  "-1",            "+1",        "1.2.3.4.",
                                "1.2.3\u00b9"};
    for (const QString &t : rejected) EXPECT_FALSE(IpAddress::CheckIpAdr(t)) << t.toStdString();
}

TEST(CheckIpAdr, RunOfDigitsAbove2147483647RaisesTheConversionError)
{
    for (const char *t : {"99999999999", "1.99999999999", "1.2.3.99999999999", "1.2.3.4.99999999999",
                          "99999999999999999"}) {
        try {
            IpAddress::CheckIpAdr(t);
            ADD_FAILURE() << "no error for " << t;
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("9' is not a valid integer value"))) << t;
        }
    }
    EXPECT_EQ(QString::fromStdString([] {
                  try {
                      IpAddress::CheckIpAdr("1.99999999999");
                  } catch (const EConvertError &e) {
                      return e.Message().toStdString();
                  }
                  return std::string();
              }()),
              "'99999999999' is not a valid integer value");
    // 2147483648 is refused by the reading, 2147483647 only by the value check.
    EXPECT_THROW(IpAddress::CheckIpAdr("2147483648"), EConvertError);
    EXPECT_FALSE(IpAddress::CheckIpAdr("2147483647"));
}

TEST(CheckIpAdr, TextsTooLongOrWithTooManyDotsAreRefusedBeforeAnyReading)
{
    // more than nine dots: refused at once, so the big segment is never read
    EXPECT_FALSE(IpAddress::CheckIpAdr("99999999999.........."));
    // longer than 255 characters: the same
    EXPECT_FALSE(IpAddress::CheckIpAdr(QString(256, u'9')));
    EXPECT_FALSE(IpAddress::CheckIpAdr(QString(100000, u'1')));
    EXPECT_FALSE(IpAddress::CheckIpAdr(QString(100000, u'.')));
    // up to nine dots the later steps still run and may raise
    EXPECT_THROW(IpAddress::CheckIpAdr("1.2.3.4.5.6.7.8.9.99999999999"), EConvertError);
}

TEST(KeyFilter, LetsDigitsDotAndBackspaceThrough)
{
    for (char16_t c : {u'0', u'5', u'9', u'.', char16_t(8)}) EXPECT_EQ(IpAddress::KeyFilter(QChar(c)), QChar(c));
    for (char16_t c : {u'a', u'Z', u'-', u'/', u' ', char16_t(3), char16_t(22), char16_t(24), char16_t(26),
                       char16_t(13), char16_t(0), u'\u0661', u'\uFF10'})
        EXPECT_EQ(IpAddress::KeyFilter(QChar(c)), QChar(0)) << int(c);
}

TEST(RangeEntry, IpRangeSplitsAtTheFirstHyphen)
{
    struct Case {
        QString entry, start, end;
    } cases[] = {
        {"10.0.0.1 - 10.0.0.9", "10.0.0.1 ", "10.0.0.9"},
        {"10.0.0.1-10.0.0.9", "10.0.0.1", "0.0.0.9"},
        {"10.0.0.1", "", "0.0.0.1"},
        {"", "", ""},
        {"-", "", ""},
        {"a - b - c", "a ", "b - c"},
    };
    for (const auto &c : cases) {
        QString s = "junk", e = "junk";
        IpAddress::IpRange(c.entry, s, e);
        EXPECT_EQ(s, c.start) << c.entry.toStdString();
        EXPECT_EQ(e, c.end) << c.entry.toStdString();
    }
    // the no-blank form yields no address in a sweep: its end is below its start
    QString s, e;
    IpAddress::IpRange("10.0.0.1-10.0.0.9", s, e);
    EXPECT_GT(IpAddress::IpToInt(s), IpAddress::IpToInt(e));
}

TEST(RangeEntry, GetStartAndSlutAdr)
{
    EXPECT_EQ(IpAddress::IntToIp(IpAddress::GetStartAdr("10.0.0.1 - 10.0.0.9")), "10.0.0.1");
    EXPECT_EQ(IpAddress::IntToIp(IpAddress::GetSlutAdr("10.0.0.1 - 10.0.0.9")), "10.0.0.9");
    EXPECT_EQ(IpAddress::IntToIp(IpAddress::GetStartAdr("10 - 10.0.0.9")), "10.0.0.0");
    EXPECT_EQ(IpAddress::IntToIp(IpAddress::GetSlutAdr("10 - 10.0.0.9")), "10.0.0.9");
    // without " - ": the whole entry, and the entry less its first two characters
    EXPECT_EQ(IpAddress::IntToIp(IpAddress::GetStartAdr("10.0.0.1-10.0.0.9")), "10.0.9.0");
    EXPECT_EQ(IpAddress::IntToIp(IpAddress::GetSlutAdr("10.0.0.7")), "0.0.0.7");
    EXPECT_EQ(IpAddress::GetSlutAdr(""), 0u);
    EXPECT_EQ(IpAddress::RangeEntry("10", "10.0.0.2"), "10 - 10.0.0.2");
}

} // namespace
