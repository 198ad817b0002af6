#pragma once

#include <QString>
#include <vector>

// The machine's own addresses, in the order the system lists its interfaces.
class LocalAddresses {
public:
    enum class IPVersion { IPv4, IPv6 };
    struct Entry {
        IPVersion Version;
        QString IPAddress;  // dotted decimal for IPv4
        QString SubNetMask; // dotted decimal for IPv4, empty for IPv6
    };

    virtual ~LocalAddresses() = default;
    // Throws an Exception when the system cannot be asked.
    virtual std::vector<Entry> GetLocalAddressList() = 0;

    static LocalAddresses &Get();
    // Puts another list in place (nullptr restores the real one). For tests.
    static void Set(LocalAddresses *addresses);
};
