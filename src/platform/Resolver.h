#pragma once

#include <QString>
#include <cstdint>

// The system's name resolver, one blocking address-to-name query at a time. Code asks
// Resolver::Get() for it, so that tests put a scripted one in place.
class Resolver {
public:
    struct Answer {
        QString HostName; // as the resolver gives it, when ErrorCode is 0
        int ErrorCode = 0; // else a Windows Sockets code: 11001 to 11004, or another
    };

    virtual ~Resolver() = default;
    // The host name of the address number (first octet in bits 31-24).
    virtual Answer HostByAddr(std::uint32_t address) = 0;

    // The Windows Sockets code of a getaddrinfo/getnameinfo failure (EAI_*):
    // EAI_NONAME 11001, EAI_AGAIN 11002, EAI_FAIL 11003, EAI_NODATA 11004; other
    // failures keep their own (negative) value, which no table of ours lists.
    static int CodeFromGai(int eai, int savedErrno);

    static Resolver &Get();
    // Puts another resolver in place (nullptr restores the system's). For tests.
    static void Set(Resolver *resolver);
};

// The real resolver: getnameinfo, which asks whatever nsswitch.conf names (hosts file,
// DNS, ...), insisting on a name rather than the address text back.
class SystemResolver final : public Resolver {
public:
    Answer HostByAddr(std::uint32_t address) override;
};
