#include "sweep/DnsTools.h"

#include "platform/IPv4Address.h"
#include "platform/Resolver.h"

#include <iterator>

namespace {

struct CodeText {
    int code;
    const char *text;
};

const CodeText kMessages[] = {
    {10004, "The (blocking) call was canceled using WSACancelBlockingCall."},
    {10022, "The Windows Sockets version specified "
             "by the application is not supported by this DLL."},
    {10036, "A blocking Windows Sockets operation is in progress."},
    {10050, "The Windows Sockets implementation has detected that the network subsystem has failed."},
    {10091, "Indicates that the underlying network subsystem is not ready for network communication."},
    {10092, "The version of Windows Sockets support requested is not provided by this particular Windows Sockets implementation."},
    {10093, "A successful WSAStartup must occur before using this function."},
    {11001, "Authoritative Answer Host not found."},
    {11002, "Non-Authoritative Host not found, or SERVERFAIL."},
    {11003, "Nonrecoverable errors: FORMERR, REFUSED, NOTIMP."},
    {11004, "Unknown"},
};

} // namespace

QString ReverseDNS(const QString &IP)
{
    // Linux's resolver needs no start-up or clean-up around a query.
    return GetName(IP.toLocal8Bit());
}

QString GetName(const QByteArray &strIP)
{
    // As inet_addr reads it: a text it cannot read asks for 255.255.255.255.
    return NameText(Resolver::Get(), IPv4Address::InetAddr(strIP));
}

QString NameText(Resolver &resolver, std::uint32_t address)
{
    const Resolver::Answer answer = resolver.HostByAddr(address);
    if (answer.ErrorCode != 0) return WinSockErrorMessage(answer.ErrorCode);
    return answer.HostName;
}

QString WinSockErrorMessage(int code)
{
    for (const CodeText &entry : kMessages) {
        if (entry.code == code) return QString::fromLatin1(entry.text);
    }
    return QStringLiteral("Unknown error");
}
