#include "platform/Resolver.h"

#include "platform/ESocketError.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>

namespace {
SystemResolver g_systemResolver;
Resolver *g_resolver = &g_systemResolver;
} // namespace

Resolver &Resolver::Get() { return *g_resolver; }

void Resolver::Set(Resolver *resolver) { g_resolver = resolver ? resolver : &g_systemResolver; }

int Resolver::CodeFromGai(int eai, int savedErrno)
{
    switch (eai) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA: return 11004;
#endif
    case EAI_SYSTEM: return ESocketError::CodeFromErrno(savedErrno);
    default: return eai;
    }
}

Resolver::Answer SystemResolver::HostByAddr(std::uint32_t address)
{
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(address);
    char host[NI_MAXHOST] = {};
    const int rc = ::getnameinfo(reinterpret_cast<const sockaddr *>(&sin), sizeof sin, host,
                                 sizeof host, nullptr, 0, NI_NAMEREQD);
    if (rc != 0) return {QString(), CodeFromGai(rc, errno)};
    return {QString::fromLocal8Bit(host), 0};
}
