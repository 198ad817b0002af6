#include "platform/ESocketError.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

struct CodeText {
    int code;
    const char *text;
};

// Windows Sockets numbers its errors as 10000 plus the BSD errno value, so the codes
// below follow BSD numbering while the errno values they come from are Linux's.
const std::pair<int, int> kErrnoToCode[] = {
    {EINTR, 10004},        {EBADF, 10009},        {EACCES, 10013},       {EPERM, 10013},
    {EFAULT, 10014},       {EINVAL, 10022},       {EMFILE, 10024},       {EAGAIN, 10035},
    {EINPROGRESS, 10036},  {EALREADY, 10037},     {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},
    {EMSGSIZE, 10040},     {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045}, {EPFNOSUPPORT, 10046}, {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},    {ENETUNREACH, 10051},
    {ENETRESET, 10052},    {ECONNABORTED, 10053}, {ECONNRESET, 10054},   {ENOBUFS, 10055},
    {ENOMEM, 10055},       {EISCONN, 10056},      {ENOTCONN, 10057},     {ESHUTDOWN, 10058},
    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},    {EHOSTUNREACH, 10065},
    {ENFILE, 10024},
};

const CodeText kTexts[] = {
    {10004, "Interrupted system call."},
    {10009, "Bad file number."},
    {10013, "Access denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Operation would block."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on non-socket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported on socket."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Net dropped connection or reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send or receive after socket is closed."},
    {10059, "Too many references."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10062, "Too many levels of symbolic links."},
    {10063, "File name too long."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {11001, "Host not found."},
    {11002, "Non-authoritative host not found."},
    {11003, "Non-recoverable error."},
    {11004, "Valid name, no data record of requested type."},
};

QString standardMessage(int code, const QString &text)
{
    return QStringLiteral("Socket Error # %1\r\n%2").arg(code).arg(text);
}

} // namespace

ESocketError::ESocketError(int code) : ESocketError(code, TextOf(code)) {}

ESocketError::ESocketError(int code, const QString &text)
    : Exception(standardMessage(code, text)), code_(code)
{
}

ESocketError ESocketError::Bare(int code, const QString &message)
{
    return ESocketError(BareTag{}, code, message);
}

ESocketError ESocketError::FromErrno(int err) { return ESocketError(CodeFromErrno(err)); }

int ESocketError::CodeFromErrno(int err)
{
    for (const auto &[e, code] : kErrnoToCode) {
        if (e == err) return code;
    }
    return err;
}

QString ESocketError::TextOf(int code)
{
    for (const CodeText &entry : kTexts) {
        if (entry.code == code) return QString::fromLatin1(entry.text);
    }
    // A code of our own table's range that it does not list, or a plain errno value
    // that has no Windows Sockets counterpart: the system's own words.
    if (code > 0 && code < 10000) return QString::fromLocal8Bit(std::strerror(code)) + u'.';
    return QStringLiteral("Unknown socket error.");
}
