#include "platform/Resolver.h"
#include "support/FakeResolver.h"
#include "support/IcmpPackets.h"
#include "sweep/DnsTools.h"

#include <gtest/gtest.h>

TEST(WinSockErrorMessage, TableAndUnknownCodes)
{
    const std::pair<int, const char *> rows[] = {
        {10004, "The (blocking) call was canceled using WSACancelBlockingCall."},
        {10022, "The Windows Sockets version specified "
                "by the application is not supported by this DLL."},
        {10036, "A blocking Windows Sockets operation is in progress."},
        {10050, "The Windows Sockets implementation has detected that the network subsystem has failed."},
        {10091, "Indicates that the underlying network subsystem is not ready for network communication."},
        {10092, "The version of Windows Sockets support requested is not provided by this particular Windows "
                "Sockets implementation."},
        {10093, "A successful WSAStartup must occur before using this function."},
        {11001, "Authoritative Answer Host not found."},
        {11002, "Non-Authoritative Host not found, or SERVERFAIL."},
        {11003, "Nonrecoverable errors: FORMERR, REFUSED, NOTIMP."},
        {11004, "Unknown"},
        {0, "Unknown error"},
        {-2, "Unknown error"},
        {10013, "Unknown error"},
        {11005, "Unknown error"},
    };
    for (const auto &[code, text] : rows) EXPECT_EQ(WinSockErrorMessage(code), QString::fromLatin1(text)) << code;
}

class ReverseLookup : public ::testing::Test {
protected:
    FakeResolver resolver;
    void SetUp() override { Resolver::Set(&resolver); }
    void TearDown() override { Resolver::Set(nullptr); }
};

TEST_F(ReverseLookup, NameAsTheResolverGivesIt)
{
    resolver.names.insert(packets::Addr("198.51.100.7"), QStringLiteral("printer.example.org."));
    EXPECT_EQ(ReverseDNS(QStringLiteral("198.51.100.7")), QStringLiteral("printer.example.org."));
    EXPECT_EQ(resolver.asked, std::vector<std::uint32_t>{packets::Addr("198.51.100.7")}) << "one query per call";
}

TEST_F(ReverseLookup, FailureGivesTheTableTextNeverAnEmptyOne)
{
    const std::pair<int, const char *> rows[] = {
        {11001, "Authoritative Answer Host not found."},
        {11002, "Non-Authoritative Host not found, or SERVERFAIL."},
        {11003, "Nonrecoverable errors: FORMERR, REFUSED, NOTIMP."},
        {11004, "Unknown"},
        {-11, "Unknown error"},
    };
    for (const auto &[code, text] : rows) {
        resolver.errorCode = code;
        EXPECT_EQ(ReverseDNS(QStringLiteral("203.0.113.9")), QString::fromLatin1(text)) << code;
    }
}

TEST_F(ReverseLookup, AddressTextIsReadAsTheSystemReadsIt)
{
    resolver.errorCode = 11001;
    ReverseDNS(QStringLiteral("10.1"));          // short form: 10.0.0.1
    ReverseDNS(QStringLiteral("not an address")); // unreadable: 255.255.255.255
    EXPECT_EQ(resolver.asked, (std::vector<std::uint32_t>{packets::Addr("10.0.0.1"), 0xFFFFFFFFu}));
}
