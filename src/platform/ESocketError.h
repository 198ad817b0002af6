#pragma once

#include "platform/Exception.h"

// A failure of the socket layer or of a name lookup, with a Windows Sockets style code
// (10000 and up for socket errors, 11001 to 11004 for lookups). The usual message is
// "Socket Error # <code>", CR LF, and the text for that code; a few failures that the
// echo client names itself ("Package Size Too Big.") carry their text alone.
class ESocketError : public Exception {
public:
    // "Socket Error # <code>" CR LF and the standard text for the code.
    explicit ESocketError(int code);
    // "Socket Error # <code>" CR LF and the given text.
    ESocketError(int code, const QString &text);

    // An error whose message is exactly the given text.
    static ESocketError Bare(int code, const QString &message);
    // The error for an errno value of the socket calls.
    static ESocketError FromErrno(int err);

    // The Windows Sockets style code for an errno value; unknown values pass unchanged.
    static int CodeFromErrno(int err);
    // The standard text for a code, ending in a full stop.
    static QString TextOf(int code);

    int Code() const noexcept { return code_; }

private:
    struct BareTag {};
    ESocketError(BareTag, int code, const QString &message) : Exception(message), code_(code) {}

    int code_;
};
