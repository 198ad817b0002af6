#include "platform/SocketStack.h"

#include "platform/ESocketError.h"
#include "platform/IPv4Address.h"
#include "platform/IcmpEnvelope.h"
#include "platform/Resolver.h"
#include "platform/UniqueFd.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <span>
#include <vector>

namespace {

// One recvmsg into iov, with the peer's name and room for control messages, retried
// when a signal cuts it short.
ssize_t receiveMessage(int fd, msghdr &msg, sockaddr_in &name, iovec &iov, std::span<char> control, int flags)
{
    msg = msghdr{};
    msg.msg_name = &name;
    msg.msg_namelen = sizeof name;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.data();
    msg.msg_controllen = control.size();
    ssize_t n;
    do {
        n = ::recvmsg(fd, &msg, flags);
    } while (n < 0 && errno == EINTR);
    return n;
}

PosixSocketStack g_posixStack;
SocketStack *g_stack = &g_posixStack;

[[noreturn]] void throwErrno(int err) { throw ESocketError::FromErrno(err); }

void setOption(int fd, int level, int name, int value)
{
    if (::setsockopt(fd, level, name, &value, sizeof value) != 0) throwErrno(errno);
}

bool wouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

// With IP_RECVERR on, the kernel also reports a queued ICMP error once as the result
// of the next ordinary receive. The error itself is read from the error queue, so an
// ordinary receive that fails with one of these has simply nothing to give.
bool isReportedIcmpError(int err)
{
    return err == ECONNREFUSED || err == EHOSTUNREACH || err == ENETUNREACH || err == EHOSTDOWN ||
           err == EPROTO || err == EMSGSIZE || err == ETIMEDOUT || err == EREMOTEIO ||
           err == ENONET || err == EACCES;
}

struct ControlInfo {
    std::uint8_t ttl = 0;
    std::uint32_t local = 0;
    const sock_extended_err *error = nullptr;
};

ControlInfo readControl(msghdr &msg)
{
    ControlInfo info;
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != IPPROTO_IP) continue;
        if (c->cmsg_type == IP_TTL) {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            info.ttl = std::uint8_t(ttl);
        } else if (c->cmsg_type == IP_PKTINFO) {
            in_pktinfo pi{};
            std::memcpy(&pi, CMSG_DATA(c), sizeof pi);
            info.local = ntohl(pi.ipi_addr.s_addr);
        } else if (c->cmsg_type == IP_RECVERR) {
            info.error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(c));
        }
    }
    return info;
}

class PosixIcmpSocket final : public IcmpSocket {
public:
    PosixIcmpSocket(UniqueFd fd, Kind kind, std::uint16_t identifier)
        : fd_(std::move(fd)), kind_(kind), identifier_(identifier)
    {
    }

    Kind SocketKind() const override { return kind_; }
    std::uint16_t Identifier() const override { return identifier_; }
    void SetTimeToLive(int ttl) override { setOption(fd_.get(), IPPROTO_IP, IP_TTL, ttl); }
    std::size_t SendTo(std::span<const std::uint8_t> datagram, std::uint32_t address) override;
    bool WaitReadable(int milliseconds) override;
    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, std::uint32_t &sender) override;

private:
    std::size_t ReceiveRaw(std::span<std::uint8_t> buffer, std::uint32_t &sender);
    std::size_t ReceiveEcho(std::span<std::uint8_t> buffer, std::uint32_t &sender);
    std::size_t ReceiveError(std::span<std::uint8_t> buffer, std::uint32_t &sender);

    UniqueFd fd_;
    Kind kind_;
    std::uint16_t identifier_;
    std::vector<std::uint8_t> scratch_;
};

std::size_t PosixIcmpSocket::SendTo(std::span<const std::uint8_t> datagram, std::uint32_t address)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    ssize_t n;
    do {
        n = ::sendto(fd_.get(), datagram.data(), datagram.size(), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return std::size_t(n);

    // The routing table answers some sends itself; say what its refusals mean.
    const int err = errno;
    if (err == EINVAL) {
        throw ESocketError(10022, QStringLiteral("Invalid argument: the route to this address "
                                                 "discards everything sent to it (blackhole)."));
    }
    if (err == EACCES || err == EPERM) {
        throw ESocketError(10013, QStringLiteral("Access denied: a prohibit route or a firewall "
                                                 "rule forbids sending to this address, or it is "
                                                 "a broadcast address."));
    }
    throwErrno(err);
}

bool PosixIcmpSocket::WaitReadable(int milliseconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    pollfd p{fd_.get(), POLLIN, 0};
    for (;;) {
        int limit = -1;
        if (milliseconds >= 0) {
            const auto left = duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
            limit = int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const int rc = ::poll(&p, 1, limit);
        if (rc > 0) {
            if (p.revents & POLLNVAL) throw ESocketError(10038);
            return true; // POLLERR too: the error queue holds an ICMP error to read
        }
        if (rc == 0) return false;
        if (errno != EINTR) throwErrno(errno);
    }
}

std::size_t PosixIcmpSocket::ReceiveFrom(std::span<std::uint8_t> buffer, std::uint32_t &sender)
{
    if (kind_ == Kind::Raw) return ReceiveRaw(buffer, sender);
    if (buffer.size() < IcmpEnvelope::kHeaderLength) throw ESocketError(10040);
    if (const std::size_t n = ReceiveError(buffer, sender)) return n;
    return ReceiveEcho(buffer, sender);
}

std::size_t PosixIcmpSocket::ReceiveRaw(std::span<std::uint8_t> buffer, std::uint32_t &sender)
{
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t n;
    do {
        // MSG_TRUNC makes a raw socket report the datagram's whole length.
        n = ::recvfrom(fd_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                       reinterpret_cast<sockaddr *>(&from), &fromLength);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (wouldBlock(errno)) return 0;
        throwErrno(errno);
    }
    if (std::size_t(n) > buffer.size()) throw ESocketError(10040);
    sender = ntohl(from.sin_addr.s_addr);
    return std::size_t(n);
}

std::size_t PosixIcmpSocket::ReceiveEcho(std::span<std::uint8_t> buffer, std::uint32_t &sender)
{
    sockaddr_in from{};
    iovec iov{buffer.data() + IcmpEnvelope::kHeaderLength,
              buffer.size() - IcmpEnvelope::kHeaderLength};
    alignas(cmsghdr) char control[256];
    msghdr msg{};
    const ssize_t n = receiveMessage(fd_.get(), msg, from, iov, control, MSG_DONTWAIT);
    if (n < 0) {
        if (wouldBlock(errno) || isReportedIcmpError(errno)) return 0;
        throwErrno(errno);
    }
    if (msg.msg_flags & MSG_TRUNC) throw ESocketError(10040);
    const ControlInfo info = readControl(msg);
    sender = ntohl(from.sin_addr.s_addr);
    IcmpEnvelope::WriteHeader(buffer, std::size_t(n), sender, info.local, info.ttl);
    return IcmpEnvelope::kHeaderLength + std::size_t(n);
}

// The kernel queues an ICMP error about a datagram socket's request on the socket's
// error queue: the request as payload, where it went as the name, and the error's
// type, code and sender in an IP_RECVERR control message.
std::size_t PosixIcmpSocket::ReceiveError(std::span<std::uint8_t> buffer, std::uint32_t &sender)
{
    // Scratch for the quoted request, kept so that a wait does not allocate per read.
    std::vector<std::uint8_t> &request = scratch_;
    request.resize(buffer.size());
    sockaddr_in destination{};
    iovec iov{request.data(), request.size()};
    alignas(cmsghdr) char control[512];
    msghdr msg{};
    const ssize_t n = receiveMessage(fd_.get(), msg, destination, iov, control, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (n < 0) {
        if (wouldBlock(errno)) return 0;
        throwErrno(errno);
    }
    const ControlInfo info = readControl(msg);
    // Errors the local stack raised without any ICMP message are not datagrams.
    if (!info.error || info.error->ee_origin != SO_EE_ORIGIN_ICMP) return 0;

    sockaddr_in offender{};
    std::memcpy(&offender, SO_EE_OFFENDER(info.error), sizeof offender);
    IcmpEnvelope::Error error;
    error.Type = info.error->ee_type;
    error.Code = info.error->ee_code;
    error.Info = info.error->ee_info;
    error.Offender = ntohl(offender.sin_addr.s_addr);
    error.Local = info.local;
    error.Destination = ntohl(destination.sin_addr.s_addr);
    error.Ttl = info.ttl;
    sender = error.Offender;
    return IcmpEnvelope::WrapError(buffer, error, std::span(request).first(std::size_t(n)));
}

bool refused(int err) { return err == EPERM || err == EACCES; }

// Room for the replies of a fast sweep that arrive between two reads: as root the
// limit of net.core.rmem_max does not apply. Best effort: the default room still works.
void growReceiveBuffer(int fd)
{
    constexpr int kBytes = 8 * 1024 * 1024;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &kBytes, sizeof kBytes) != 0) {
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kBytes, sizeof kBytes);
    }
}

// The datagram socket writes its local "port" into the identifier field of every
// request, in network order. Binding to the port whose bytes are our identifier keeps
// the identifier ours; if another socket has it, take the kernel's choice and say so.
std::unique_ptr<IcmpSocket> openDatagramSocket(std::uint16_t identifier)
{
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!fd) {
        if (refused(errno)) throw ESocketError(10013);
        throwErrno(errno);
    }
    setOption(fd.get(), IPPROTO_IP, IP_RECVERR, 1);
    growReceiveBuffer(fd.get());
    setOption(fd.get(), IPPROTO_IP, IP_RECVTTL, 1);
    setOption(fd.get(), IPPROTO_IP, IP_PKTINFO, 1);

    const std::uint8_t wire[2] = {std::uint8_t(identifier & 0xFF), std::uint8_t(identifier >> 8)};
    sockaddr_in local{};
    local.sin_family = AF_INET;
    std::memcpy(&local.sin_port, wire, sizeof wire);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        local.sin_port = 0;
        if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
            throwErrno(errno);
        }
    }
    socklen_t length = sizeof local;
    if (::getsockname(fd.get(), reinterpret_cast<sockaddr *>(&local), &length) != 0) throwErrno(errno);
    std::uint8_t chosen[2];
    std::memcpy(chosen, &local.sin_port, sizeof chosen);
    const std::uint16_t actual = std::uint16_t(chosen[0] | (chosen[1] << 8));
    return std::make_unique<PosixIcmpSocket>(std::move(fd), IcmpSocket::Kind::Datagram, actual);
}

} // namespace

SocketStack &SocketStack::Get() { return *g_stack; }

void SocketStack::Set(SocketStack *stack) { g_stack = stack ? stack : &g_posixStack; }

QString PosixSocketStack::ResolveHost(const QString &host)
{
    if (host.compare(QLatin1String("LOCALHOST"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("127.0.0.1");
    }
    if (IPv4Address::IsIP(host)) return host;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &found);
    if (rc != 0) throw ESocketError(Resolver::CodeFromGai(rc, errno));
    const std::unique_ptr<addrinfo, void (*)(addrinfo *)> owner(found, ::freeaddrinfo);
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    return IPv4Address::ToText(ntohl(address.sin_addr.s_addr));
}

std::unique_ptr<IcmpSocket> PosixSocketStack::OpenIcmp(int protocol, std::uint16_t identifier)
{
    UniqueFd fd(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, protocol));
    if (fd) {
        growReceiveBuffer(fd.get());
        return std::make_unique<PosixIcmpSocket>(std::move(fd), IcmpSocket::Kind::Raw, identifier);
    }
    // Without CAP_NET_RAW the system refuses raw sockets; the ping socket that
    // net.ipv4.ping_group_range allows carries echo requests just as well.
    if (refused(errno) && protocol == IPPROTO_ICMP) return openDatagramSocket(identifier);
    if (refused(errno)) throw ESocketError(10013);
    throwErrno(errno);
}
