#include "platform/LocalAddresses.h"

#include "platform/Exception.h"

#include <QNetworkInterface>

namespace {

// The machine's addresses as the kernel lists them (netlink, in interface order).
class SystemLocalAddresses final : public LocalAddresses {
public:
    std::vector<Entry> GetLocalAddressList() override
    {
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        // Qt reports no error of its own. Linux always has at least the loopback
        // interface, even in a fresh network namespace, so an empty list means the
        // kernel could not be asked.
        if (interfaces.isEmpty())
            throw Exception(QStringLiteral("The list of local addresses could not be read"));

        std::vector<Entry> entries;
        for (const QNetworkInterface &iface : interfaces) {
            // The loopback network is no network of this machine to sweep; a machine
            // without a network card has no local address at all.
            if (iface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
            for (const QNetworkAddressEntry &address : iface.addressEntries()) {
                const QHostAddress ip = address.ip();
                if (ip.protocol() == QAbstractSocket::IPv4Protocol)
                    entries.push_back({IPVersion::IPv4, ip.toString(), address.netmask().toString()});
                else if (ip.protocol() == QAbstractSocket::IPv6Protocol)
                    entries.push_back({IPVersion::IPv6, ip.toString(), QString()});
            }
        }
        return entries;
    }
};

SystemLocalAddresses g_systemAddresses;
LocalAddresses *g_addresses = &g_systemAddresses;

} // namespace

LocalAddresses &LocalAddresses::Get() { return *g_addresses; }

void LocalAddresses::Set(LocalAddresses *addresses) { g_addresses = addresses ? addresses : &g_systemAddresses; }
