#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class Resolver;

// Reverse name lookup: always a text, the host name or a description of why there is
// none; callers use either alike.

// The host name of an address text (normally dotted decimal), or the error text.
QString ReverseDNS(const QString &IP);
// The same for the address as 8-bit text: one blocking query to the system's resolver.
QString GetName(const QByteArray &strIP);
// The name text of an address number from the given resolver: what the other two give.
// Safe to call from several threads when the resolver is.
QString NameText(Resolver &resolver, std::uint32_t address);
// The description of a Windows Sockets error code; "Unknown error" for codes not listed.
QString WinSockErrorMessage(int code);
