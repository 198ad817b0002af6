#include "support/IcmpPackets.h"
#include "sweep/IcmpEcho.h"
#include "sweep/IdRawHeaders.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <vector>

using namespace packets;
using Verdict = IcmpEcho::Verdict;
using Reason = IcmpEcho::SkipReason;

namespace {

std::vector<std::uint8_t> Vec(const QByteArray &b) { return std::vector<std::uint8_t>(b.begin(), b.end()); }


} // namespace

struct ChecksumCase {
    const char *name;
    QByteArray bytes;
    QByteArray wire; // the two checksum bytes as they go on the wire
};

inline void PrintTo(const ChecksumCase &c, std::ostream *os) { *os << c.name; }

class Checksum : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(Checksum, StoredLittleEndianIsTheStandardChecksum)
{
    const std::vector<std::uint8_t> bytes = Vec(GetParam().bytes);
    const std::uint16_t sum = IcmpEcho::Checksum(bytes);
    EXPECT_EQ(Raw({sum & 0xFF, sum >> 8}), GetParam().wire);
    const std::uint16_t independent = InternetChecksum(GetParam().bytes);
    EXPECT_EQ(Raw({independent >> 8, independent & 0xFF}), GetParam().wire);
}

INSTANTIATE_TEST_SUITE_P(
    EchoRequest, Checksum,
    ::testing::Values(
        ChecksumCase{"empty", QByteArray(), Raw({0xFF, 0xFF})},
        ChecksumCase{"RFC 1071 example", Raw({0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), Raw({0x22, 0x0D})},
        ChecksumCase{"one odd byte", Raw({0x01}), Raw({0xFE, 0xFF})},
        ChecksumCase{"odd length with high bytes", Raw({0xFF, 0xFF, 0x80}), Raw({0x7F, 0xFF})},
        ChecksumCase{"carries folded twice", QByteArray(2000, char(0xFF)) + Raw({0xFF}), Raw({0x00, 0xFF})},
        ChecksumCase{"all zero", QByteArray(40, 0), Raw({0xFF, 0xFF})}),
    ByCaseName());

TEST(EchoRequest, BuildRequestLaysOutHeaderStampAndData)
{
    const QByteArray data("\x20\xFF\x01", 3);
    const TIdBytes request = IcmpEcho::BuildRequest(0xABCD, 3489, 0x1122334455667788, Vec(data));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(request.data()), qsizetype(request.size())),
              Raw({8, 0, 0, 0, 0xCD, 0xAB, 0xA1, 0x0D, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}) + data);
}

struct KindRow {
    std::uint8_t type;
    std::uint8_t code;
    TReplyStatusTypes kind;
    const char *text; // nullptr: the table has no text
};

TEST(KindsAndTexts, EveryListedTypeAndCode)
{
    const KindRow rows[] = {
        {0, 0, rsEcho, "Echo"}, {8, 0, rsEcho, "Echo"},
        {3, 0, rsErrorUnreachable, "net unreachable;"}, {3, 1, rsErrorUnreachable, "host unreachable;"},
        {3, 2, rsErrorUnreachable, "protocol unreachable;"}, {3, 3, rsErrorUnreachable, nullptr},
        {3, 4, rsErrorUnreachable, "Fragmentation Needed and Don't Fragment was Set"},
        {3, 5, rsErrorUnreachable, "Source Route Failed"}, {3, 6, rsErrorUnreachable, "Destination Network Unknown"},
        {3, 7, rsErrorUnreachable, "Destination Host Unknown"}, {3, 8, rsErrorUnreachable, "Source Host Isolated"},
        {3, 9, rsErrorUnreachable, "Communication with Destination Network is Administratively Prohibited"},
        {3, 10, rsErrorUnreachable, "Communication with Destination Host is Administratively Prohibited"},
        {3, 11, rsErrorUnreachable, "Destination Network Unreachable for Type of Service"},
        {3, 12, rsErrorUnreachable, "Destination Host Unreachable for Type of Service"},
        {3, 13, rsErrorUnreachable, "Communication Administratively Prohibited"},
        {3, 14, rsErrorUnreachable, "Host Precedence Violation"},
        {3, 15, rsErrorUnreachable, "Precedence cutoff in effect"}, {3, 16, rsErrorUnreachable, nullptr},
        {4, 0, rsSourceQuench, "Source Quench Message"},
        {5, 0, rsRedirect, "Redirect datagrams for the Network."},
        {5, 1, rsRedirect, "Redirect datagrams for the Host."},
        {5, 2, rsRedirect, "Redirect datagrams for the Type of Service and Network."},
        {5, 3, rsRedirect, "Redirect datagrams for the Type of Service and Host."}, {5, 4, rsRedirect, nullptr},
        {11, 0, rsErrorTTLExceeded, "time to live exceeded in transit"},
        {11, 1, rsErrorTTLExceeded, "fragment reassembly time exceeded."}, {11, 2, rsErrorTTLExceeded, nullptr},
        {12, 0, rsErrorParameter, "Parameter Problem (offset 0)"},
        {13, 0, rsTimeStamp, "Timestamp"}, {14, 0, rsTimeStamp, "Timestamp"},
        {15, 0, rsInfoRequest, "Timestamp"}, {16, 0, rsInfoRequest, "Timestamp"},
        {17, 0, rsAddressMaskRequest, "Address Mask Request"}, {18, 0, rsAddressMaskRequest, "Address Mask Request"},
        {30, 0, rsTraceRoute, "Outbound Packet successfully forwarded"},
        {30, 1, rsTraceRoute, "No route for Outbound Packet; packet discarded"}, {30, 2, rsTraceRoute, nullptr},
        {31, 0, rsErrorDatagramConversion, "Outbound Packet successfully forwarded"},
        {31, 1, rsErrorDatagramConversion, "No route for Outbound Packet; packet discarded"},
        {31, 2, rsErrorDatagramConversion, "Unknown mandatory option present"},
        {31, 3, rsErrorDatagramConversion, "Known unsupported option present"},
        {31, 4, rsErrorDatagramConversion, "Unsupported transport protocol"},
        {31, 5, rsErrorDatagramConversion, "Overall length exceeded"},
        {31, 6, rsErrorDatagramConversion, "IP header length exceeded"},
        {31, 7, rsErrorDatagramConversion, "Transport protocol > 255"},
        {31, 8, rsErrorDatagramConversion, "Port conversion out of range"},
        {31, 9, rsErrorDatagramConversion, "Transport header length exceeded"},
        {31, 10, rsErrorDatagramConversion, "32 Bit Rollover missing and ACK set"},
        {31, 11, rsErrorDatagramConversion, "Unknown mandatory transport option present"},
        {31, 12, rsErrorDatagramConversion, nullptr},
        {32, 0, rsMobileHostRedir, "Mobile Host Redirect"}, {33, 0, rsIPv6WhereAreYou, "IPv6 Where-Are-You"},
        {34, 0, rsIPv6IAmHere, "IPv6 I-Am-Here"}, {35, 0, rsMobileHostReg, "IPv6 I-Am-Here"},
        {36, 0, rsMobileHostReg, "IPv6 I-Am-Here"}, {39, 0, rsSKIP, "SKIP"},
        {40, 0, rsErrorSecurityFailure, "Bad SPI"}, {40, 1, rsErrorSecurityFailure, "Authentication Failed"},
        {40, 2, rsErrorSecurityFailure, "Decompression Failed"}, {40, 3, rsErrorSecurityFailure, "Decryption Failed"},
        {40, 4, rsErrorSecurityFailure, "Need Authentication"}, {40, 5, rsErrorSecurityFailure, "Need Authorization"},
        {40, 6, rsErrorSecurityFailure, nullptr},
    };
    for (const KindRow &row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << int(row.type) << " code " << int(row.code));
        EXPECT_EQ(IcmpEcho::KindOf(row.type), row.kind);
        if (row.text) {
            EXPECT_EQ(IcmpEcho::TextOf(row.type, row.code), QString::fromLatin1(row.text));
        } else {
            EXPECT_TRUE(IcmpEcho::TextOf(row.type, row.code).isNull());
        }
    }
    EXPECT_EQ(IcmpEcho::TextOf(12, 0, 255), QStringLiteral("Parameter Problem (offset 255)"));
    for (int type : {1, 2, 6, 7, 9, 10, 19, 29, 37, 38, 41, 255}) {
        EXPECT_FALSE(IcmpEcho::KindOf(std::uint8_t(type)).has_value()) << "type " << type;
    }
}

TEST(HeaderRecords, ReadInMachineOrderAndSkipOptions)
{
    // A 24-byte header (one option word), then an ICMP header.
    const QByteArray d = Raw({0x46, 0x10, 0x00, 0x3C, 0x12, 0x34, 0x40, 0x00, 0x80, 0x01, 0xAB, 0xCD,
                                0xC6, 0x33, 0x64, 0x07, 0xC0, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x00,
                                0x03, 0x04, 0xEF, 0xBE, 0x11, 0x22, 0x05, 0xDC});
    const std::vector<std::uint8_t> bytes = Vec(d);
    TIdIPv4_ICMP p;
    std::size_t index = 0;
    ASSERT_TRUE(p.ReadStruct(bytes, index));
    EXPECT_EQ(index, 24u + 8u);
    EXPECT_EQ(p.ip_hdr.Version(), 4);
    EXPECT_EQ(p.ip_hdr.HeaderLength(), 24u);
    EXPECT_EQ(p.ip_hdr.ip_tos, 0x10);
    EXPECT_EQ(p.ip_hdr.ip_len, 0x3C00) << "no conversion from network order";
    EXPECT_EQ(p.ip_hdr.ip_id, 0x3412);
    EXPECT_EQ(p.ip_hdr.ip_off, 0x0040);
    EXPECT_EQ(p.ip_hdr.ip_ttl, 128);
    EXPECT_EQ(p.ip_hdr.ip_p, 1);
    EXPECT_EQ(p.ip_hdr.ip_sum, 0xCDAB);
    EXPECT_EQ(p.ip_hdr.ip_src.ToText(), QStringLiteral("198.51.100.7"));
    EXPECT_EQ(p.ip_hdr.ip_dst.ToText(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(p.icmp_hdr.icmp_type, 3);
    EXPECT_EQ(p.icmp_hdr.icmp_code, 4);
    EXPECT_EQ(p.icmp_hdr.icmp_sum, 0xBEEF);
    const TIdicmp_hun &u = p.icmp_hdr.icmp_hun;
    EXPECT_EQ(u.echo_id(), 0x2211);
    EXPECT_EQ(u.echo_seq(), 0xDC05);
    EXPECT_EQ(u.gateway_s_l(), 0xDC052211u);
    EXPECT_EQ(u.gateway_s_b1(), 0x11);
    EXPECT_EQ(u.gateway_s_b4(), 0xDC);
    EXPECT_EQ(u.frag_pad(), 0x2211);
    EXPECT_EQ(u.frag_mtu(), 0xDC05);

    TIdICMPTs ts;
    const std::vector<std::uint8_t> body = Vec(Raw({1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    index = 0;
    ASSERT_TRUE(ts.ReadStruct(body, index));
    EXPECT_EQ(index, 12u);
    EXPECT_EQ(ts.otime, 1u);
    EXPECT_EQ(ts.rtime, 2u);
    EXPECT_EQ(ts.ttime, 0xFFFFFFFFu);
}

TEST(HeaderRecords, WriteThenReadGivesTheSameBytes)
{
    const QByteArray d = IPv4(Addr("203.0.113.9"), Addr("198.51.100.1"), Echo(0, 0x1234, 77, 99, "abc"));
    const std::vector<std::uint8_t> in = Vec(d);
    TIdIPv4_ICMP p;
    std::size_t index = 0;
    ASSERT_TRUE(p.ReadStruct(in, index));
    std::vector<std::uint8_t> out(28, 0xEE);
    index = 0;
    ASSERT_TRUE(p.WriteStruct(out, index));
    EXPECT_EQ(index, 28u);
    EXPECT_EQ(out, std::vector<std::uint8_t>(in.begin(), in.begin() + 28));
}

TEST(HeaderRecords, ReadsStopAtTheEndOfTheBytes)
{
    const std::vector<std::uint8_t> seven(7, 0x45);
    std::size_t index = 0;
    TIdICMPHdr icmp;
    EXPECT_FALSE(icmp.ReadStruct(seven, index));
    EXPECT_EQ(index, 0u);
    TIdIPHdr ip;
    EXPECT_FALSE(ip.ReadStruct(seven, index));
    index = 5;
    TIdICMPTs ts;
    EXPECT_FALSE(ts.ReadStruct(std::vector<std::uint8_t>(16), index));
    EXPECT_EQ(index, 5u);
    // A header claiming 60 bytes in a 24-byte datagram: the IP part reads, the ICMP
    // header behind the claimed length does not.
    std::vector<std::uint8_t> claims60(24, 0);
    claims60[0] = 0x4F;
    TIdIPv4_ICMP p;
    index = 0;
    EXPECT_FALSE(p.ReadStruct(claims60, index));
    EXPECT_EQ(index, 0u);
}

struct HostileCase {
    const char *name;
    QByteArray datagram;
    Verdict verdict;
    Reason reason;
};

inline void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

class HostileDatagram : public ::testing::TestWithParam<HostileCase> {};

const std::uint32_t kTarget = Addr("198.51.100.7");
const std::uint32_t kLocal = Addr("198.51.100.1");
const IcmpEcho::Probe kProbe{0xABCD, 3489, kTarget, 1000};

QByteArray OurReply(const QByteArray &data, const QByteArray &options = {})
{
    return IPv4(kTarget, kLocal, Echo(0, 0xABCD, 3489, 1000, data), 64, options);
}

QByteArray WithFirstByte(QByteArray d, int b)
{
    d[0] = char(b);
    return d;
}

TEST_P(HostileDatagram, DecodesWithinItsBytes)
{
    // An exact-size heap copy, so that a read beyond the end is caught by the sanitizer.
    const std::vector<std::uint8_t> bytes = Vec(GetParam().datagram);
    TReplyStatus status;
    status.Msg = QStringLiteral("untouched");
    QString data;
    const IcmpEcho::Outcome outcome = IcmpEcho::Decode(bytes, kProbe, 1010, status, data);
    EXPECT_EQ(outcome.verdict, GetParam().verdict);
    EXPECT_EQ(outcome.reason, GetParam().reason);
    if (outcome.verdict == Verdict::Skipped) {
        EXPECT_EQ(status.Msg, QStringLiteral("untouched")) << "a skipped datagram writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decode, HostileDatagram,
    ::testing::Values(
        HostileCase{"empty", QByteArray(), Verdict::Skipped, Reason::TooShort},
        HostileCase{"one byte", Raw({0x45}), Verdict::Skipped, Reason::TooShort},
        HostileCase{"header length 60, 20 bytes in all", WithFirstByte(OurReply({}).left(20), 0x4F),
                    Verdict::Skipped, Reason::TooShort},
        HostileCase{"header length 60, 60 + 7 bytes", WithFirstByte(OurReply(QByteArray(31, ' ')).left(67), 0x4F),
                    Verdict::Skipped, Reason::TooShort},
        HostileCase{"header length 60 with 20 bytes of ICMP",
                    IPv4(kTarget, kLocal, Echo(0, 0xABCD, 3489, 1000, "ab34"), 64, QByteArray(40, 1)),
                    Verdict::Answer, Reason::None},
        HostileCase{"header length below 20", WithFirstByte(OurReply(QByteArray(24, ' ')), 0x44),
                    Verdict::Skipped, Reason::NotIPv4},
        HostileCase{"version 6", WithFirstByte(OurReply(QByteArray(24, ' ')), 0x65), Verdict::Skipped,
                    Reason::NotIPv4},
        HostileCase{"our reply cut inside the time stamp", OurReply(QByteArray(24, ' ')).left(35),
                    Verdict::Skipped, Reason::TooShort},
        HostileCase{"our reply cut to its header", OurReply(QByteArray(24, ' ')).left(28), Verdict::Skipped,
                    Reason::TooShort},
        HostileCase{"unreachable cut inside the quoted header",
                    ErrorAbout(Addr("203.0.113.1"), kLocal, 3, 1, OurReply({})).left(40), Verdict::Skipped,
                    Reason::NotOurs},
        HostileCase{"65,535 bytes not ours",
                    IPv4(Addr("198.51.100.66"), kLocal, Echo(0, 0x1111, 1, 0, QByteArray(65535 - 36, 'x'))),
                    Verdict::Skipped, Reason::NotOurs},
        HostileCase{"65,535 bytes ours", OurReply(QByteArray(65535 - 36, 'x')), Verdict::Answer, Reason::None},
        HostileCase{"65,535 bytes of 0xFF", QByteArray(65535, char(0xFF)), Verdict::Skipped, Reason::NotIPv4}),
    ByCaseName());

TEST(Decode, QuotedHeaderLengthIsBoundedToo)
{
    // An unreachable whose quoted IP header says 60 bytes, with only 28 of it there.
    QByteArray quote = IPv4(kLocal, kTarget, Echo(8, 0xABCD, 3489, 1000, QByteArray(24, ' ')), 128);
    quote[0] = char(0x4F);
    const std::vector<std::uint8_t> bytes = Vec(ErrorAbout(Addr("203.0.113.1"), kLocal, 3, 1, quote, 28));
    TReplyStatus status;
    QString data;
    const IcmpEcho::Outcome outcome = IcmpEcho::Decode(bytes, kProbe, 1010, status, data);
    EXPECT_EQ(outcome.verdict, Verdict::Skipped);
    EXPECT_EQ(outcome.reason, Reason::NotOurs);
}

TEST(Decode, AnswerBehindIpOptionsReadsItsFieldsAfterTheOptions)
{
    const std::vector<std::uint8_t> bytes = Vec(OurReply(QByteArray(24, ' '), QByteArray(40, 1)));
    TReplyStatus status;
    QString data;
    ASSERT_EQ(IcmpEcho::Decode(bytes, kProbe, 1010, status, data).verdict, Verdict::Answer);
    EXPECT_EQ(status.MsRoundTripTime, 10u) << "the time stamp read behind the options";
    EXPECT_EQ(data.size(), 8 + 24);
    EXPECT_EQ(status.SequenceId, 3489);
}
