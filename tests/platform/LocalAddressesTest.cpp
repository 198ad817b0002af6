#include "platform/LocalAddresses.h"

#include <QHostAddress>
#include <gtest/gtest.h>

namespace {

// Reads this machine's own list; nothing is sent anywhere.
TEST(LocalAddresses, SystemListLeavesOutLoopbackAndGivesEveryIPv4ItsMask)
{
    const std::vector<LocalAddresses::Entry> entries = LocalAddresses::Get().GetLocalAddressList();
    for (const LocalAddresses::Entry &e : entries) {
        const QHostAddress address(e.IPAddress);
        EXPECT_FALSE(address.isNull()) << e.IPAddress.toStdString();
        EXPECT_FALSE(address.isLoopback()) << e.IPAddress.toStdString();
        if (e.Version == LocalAddresses::IPVersion::IPv4) {
            EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
            EXPECT_FALSE(QHostAddress(e.SubNetMask).isNull()) << e.IPAddress.toStdString();
        } else {
            EXPECT_EQ(address.protocol(), QAbstractSocket::IPv6Protocol);
            EXPECT_TRUE(e.SubNetMask.isEmpty());
        }
    }
}

} // namespace
