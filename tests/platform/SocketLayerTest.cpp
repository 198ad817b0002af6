#include "platform/ESocketError.h"
#include "platform/IPv4Address.h"
#include "platform/IcmpEnvelope.h"
#include "platform/Resolver.h"

#include <QByteArray>
#include <cerrno>
#include "support/IcmpPackets.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <vector>

using packets::Raw;

namespace {


QByteArray Of(const std::vector<std::uint8_t> &v, std::size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(n));
}

} // namespace

TEST(SocketError, ErrnoValuesBecomeWindowsSocketsCodesAndTexts)
{
    const std::tuple<int, int, const char *> rows[] = {
        {EACCES, 10013, "Access denied."},         {EPERM, 10013, "Access denied."},
        {EMSGSIZE, 10040, "Message too long."},    {ENETUNREACH, 10051, "Network is unreachable."},
        {EHOSTUNREACH, 10065, "No route to host."}, {EINVAL, 10022, "Invalid argument."},
        {EINTR, 10004, "Interrupted system call."}, {ENOBUFS, 10055, "No buffer space available."},
        {EAFNOSUPPORT, 10047, "Address family not supported by protocol family."},
    };
    for (const auto &[err, code, text] : rows) {
        const ESocketError e = ESocketError::FromErrno(err);
        EXPECT_EQ(e.Code(), code) << err;
        EXPECT_EQ(e.Message(), QStringLiteral("Socket Error # %1\r\n%2").arg(code).arg(QLatin1String(text)));
    }
    EXPECT_EQ(ESocketError(11001).Message(), QStringLiteral("Socket Error # 11001\r\nHost not found."));
    EXPECT_EQ(ESocketError(10022, QStringLiteral("Why.")).Message(), QStringLiteral("Socket Error # 10022\r\nWhy."));
    EXPECT_EQ(ESocketError::Bare(10040, QStringLiteral("Package Size Too Big.")).Message(),
              QStringLiteral("Package Size Too Big."));
    EXPECT_EQ(ESocketError::Bare(10040, QString()).Code(), 10040);
    // An errno without a Windows Sockets counterpart keeps its number and the system's words.
    EXPECT_EQ(ESocketError::FromErrno(EIO).Code(), EIO);
    EXPECT_FALSE(ESocketError::FromErrno(EIO).Message().endsWith(u"\r\n"));
}

TEST(IPv4Text, IsIPWantsExactlyFourOctets)
{
    const std::pair<const char *, bool> rows[] = {
        {"192.0.2.1", true},   {"0.0.0.0", true},     {"255.255.255.255", true}, {" 1.2.3.4", true},
        {"$C0.0.2.1", true},   {"192.0.2", false},    {"192.0.2.1.5", false},    {"192.0.2.256", false},
        {"192.0.2.-1", false}, {"192.0.2.1 ", false}, {"192..2.1", false},       {"", false},
        {"host.example", false},
    };
    for (const auto &[text, ip] : rows) EXPECT_EQ(IPv4Address::IsIP(QString::fromLatin1(text)), ip) << text;
    EXPECT_EQ(IPv4Address::Parse(QStringLiteral("$C0.0.2.1")), 0xC0000201u);
    EXPECT_EQ(IPv4Address::ToText(0xC6336407), QStringLiteral("198.51.100.7"));
    EXPECT_EQ(IPv4Address::InetAddr("198.51.100.7"), 0xC6336407u);
    EXPECT_EQ(IPv4Address::InetAddr("10.1"), 0x0A000001u);
    EXPECT_EQ(IPv4Address::InetAddr("nonsense"), 0xFFFFFFFFu);
}

TEST(IcmpEnvelope, EchoFromADatagramSocketGetsAnIPv4Header)
{
    std::vector<std::uint8_t> buffer(20, 0xEE);
    IcmpEnvelope::WriteHeader(buffer, 40, 0x7F000001, 0xC6336401, 64);
    EXPECT_EQ(Of(buffer, 20), Raw({0x45, 0, 0, 60, 0, 0, 0, 0, 64, 1, 0, 0, 127, 0, 0, 1, 198, 51, 100, 1}));
}

TEST(IcmpEnvelope, ErrorQueueReportBecomesTheErrorDatagramQuotingOurRequest)
{
    const QByteArray request = Raw({8, 0, 0x12, 0x34, 0xCD, 0xAB, 0xA1, 0x0D, 1, 2, 3, 4, 5, 6, 7, 8});
    IcmpEnvelope::Error error;
    error.Type = 3;
    error.Code = 4;
    error.Info = 1400; // next-hop MTU
    error.Offender = 0xCB007101;
    error.Local = 0xC6336401;
    error.Destination = 0xCB007105;
    error.Ttl = 63;
    std::vector<std::uint8_t> buffer(65535);
    const auto *r = reinterpret_cast<const std::uint8_t *>(request.constData());
    const std::size_t n = IcmpEnvelope::WrapError(buffer, error, std::span(r, std::size_t(request.size())));
    ASSERT_EQ(n, 20u + 8 + 20 + 16);
    EXPECT_EQ(Of(buffer, n),
              Raw({0x45, 0, 0, 64, 0, 0, 0, 0, 63, 1, 0, 0, 203, 0, 113, 1, 198, 51, 100, 1, // from the router
                     3, 4, 0, 0, 0, 0, 0x05, 0x78,                                          // MTU 1400
                     0x45, 0, 0, 36, 0, 0, 0, 0, 0, 1, 0, 0, 198, 51, 100, 1, 203, 0, 113, 5}) // our request
                  + request);

    error.Type = 12;
    error.Code = 0;
    error.Info = 20;
    std::vector<std::uint8_t> small(50);
    ASSERT_EQ(IcmpEnvelope::WrapError(small, error, std::span(r, std::size_t(request.size()))), 50u)
        << "the quote is cut to the buffer";
    EXPECT_EQ(small[24], 20) << "the pointer byte";
    std::vector<std::uint8_t> tiny(47);
    EXPECT_EQ(IcmpEnvelope::WrapError(tiny, error, std::span(r, std::size_t(request.size()))), 0u);
}

TEST(ResolverCodes, GetaddrinfoFailuresMapToWindowsSocketsCodes)
{
    EXPECT_EQ(Resolver::CodeFromGai(EAI_NONAME, 0), 11001);
    EXPECT_EQ(Resolver::CodeFromGai(EAI_AGAIN, 0), 11002);
    EXPECT_EQ(Resolver::CodeFromGai(EAI_FAIL, 0), 11003);
    EXPECT_EQ(Resolver::CodeFromGai(EAI_NODATA, 0), 11004);
    EXPECT_EQ(Resolver::CodeFromGai(EAI_SYSTEM, ENOMEM), 10055);
    EXPECT_EQ(Resolver::CodeFromGai(EAI_MEMORY, 0), EAI_MEMORY);
}
