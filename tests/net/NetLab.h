#pragma once

#include "platform/ESocketError.h"
#include "platform/SocketStack.h"
#include "support/Isolation.h"
#include "sweep/IdIcmpClient.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/mount.h>
#include <grp.h>
#include <string>
#include <unistd.h>

// The network that the echo tests probe, built inside the child's namespace:
//   lo                      127.0.0.1 answers
//   ifb0  192.0.2.1/24      a link that swallows everything: 192.0.2.99 is silent
//   v0    198.51.100.1/24   veth to a second namespace, where v1 is 198.51.100.2;
//                           nobody has 198.51.100.99, so its ARP fails (quickly)
//   routes in 203.0.113.0/24: .0/26 unreachable, .64/26 blackhole, .128/26 prohibit,
//                           and nothing at all for .192/26
namespace netlab {

inline pid_t Build(const Isolation::Child &child)
{
    child.Setup("ip link add ifb0 type ifb");
    child.Setup("ip addr add 192.0.2.1/24 dev ifb0");
    child.Setup("ip link set ifb0 up");
    const pid_t neighbour = child.SpawnNamespace();
    const std::string there = "nsenter -t " + std::to_string(neighbour) + " -n ";
    child.Setup("ip link add v0 type veth peer name v1 netns " + std::to_string(neighbour));
    child.Setup("ip addr add 198.51.100.1/24 dev v0");
    child.Setup("ip link set v0 up");
    child.Setup(there + "ip addr add 198.51.100.2/24 dev v1");
    child.Setup(there + "ip link set v1 up");
    child.Setup(there + "ip link set lo up");
    // One ARP probe, 200 ms apart: an address nobody has fails in a fraction of a second.
    child.WriteFile("/proc/sys/net/ipv4/neigh/v0/mcast_solicit", "1");
    child.WriteFile("/proc/sys/net/ipv4/neigh/v0/retrans_time_ms", "200");
    child.Setup("ip route add unreachable 203.0.113.0/26");
    child.Setup("ip route add blackhole 203.0.113.64/26");
    child.Setup("ip route add prohibit 203.0.113.128/26");
    return neighbour;
}

// From here on the child is the ordinary user nobody (65534), without CAP_NET_RAW.
inline void BecomeNobody(const Isolation::Child &child)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
        child.Skip("cannot become uid 65534 here (needs root; an unprivileged user namespace "
                   "maps only the one user)");
    }
}

// Which kind of socket the stack gives this process.
inline std::string SocketKind()
{
    const auto socket = SocketStack::Get().OpenIcmp(1, 0x1234);
    return socket->SocketKind() == IcmpSocket::Kind::Raw ? "raw" : "datagram";
}

// One probe with the program's settings; reports its outcome under `prefix`.
inline void Probe(const Isolation::Child &child, const QString &host, int timeout,
                  const std::string &prefix = "")
{
    TIdIcmpClient client(nullptr);
    client.SetPacketSize(24);
    client.SetReceiveTimeout(timeout);
    client.SetProtocol(1);
    client.SetHost(host);
    const auto start = std::chrono::steady_clock::now();
    try {
        client.Ping(QString(255, u' '));
    } catch (const ESocketError &e) {
        child.Put(prefix + "error.code", std::to_string(e.Code()));
        child.Put(prefix + "error.message", e.Message().toStdString());
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    const TReplyStatus &r = client.ReplyStatus();
    child.Put(prefix + "elapsed", std::to_string(elapsed.count()));
    child.Put(prefix + "bytes", std::to_string(r.BytesReceived));
    child.Put(prefix + "kind", std::to_string(int(r.ReplyStatusType)));
    child.Put(prefix + "msg", r.Msg.toStdString());
    child.Put(prefix + "type", std::to_string(r.MsgType));
    child.Put(prefix + "code", std::to_string(r.MsgCode));
    child.Put(prefix + "from", r.FromIpAddress.toStdString());
    child.Put(prefix + "ttl", std::to_string(r.TimeToLive));
    child.Put(prefix + "seq", std::to_string(r.SequenceId));
}

// Names for the system's resolver from a hosts file of our own: for as long as it
// lives, the file and an nsswitch.conf of "hosts: files" (so that a missing name
// fails at once and for certain) are bind-mounted over /etc in the child's private
// mount namespace.
class HostsFile {
public:
    HostsFile(const Isolation::Child &child, const std::string &hosts)
    {
        char pattern[] = "/tmp/kelvara-hosts-XXXXXX";
        if (!::mkdtemp(pattern)) child.Skip("cannot make a temporary folder");
        folder_ = pattern;
        Bind(child, "hosts", hosts, "/etc/hosts");
        Bind(child, "nsswitch.conf", "hosts: files\n", "/etc/nsswitch.conf");
    }
    ~HostsFile()
    {
        ::umount("/etc/hosts");
        ::umount("/etc/nsswitch.conf");
        std::remove((folder_ + "/hosts").c_str());
        std::remove((folder_ + "/nsswitch.conf").c_str());
        ::rmdir(folder_.c_str());
    }
    HostsFile(const HostsFile &) = delete;
    HostsFile &operator=(const HostsFile &) = delete;

private:
    void Bind(const Isolation::Child &child, const char *name, const std::string &text, const char *over)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        if (::mount(path.c_str(), over, nullptr, MS_BIND, nullptr) != 0)
            child.Skip(std::string("cannot bind-mount over ") + over);
    }
    std::string folder_;
};

} // namespace netlab
