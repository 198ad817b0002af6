#pragma once

#include <QString>
#include <cstdint>

// Kinds of outcome of an echo probe, values 0 to 19.
enum TReplyStatusTypes {
    rsEcho,
    rsError,
    rsTimeOut,
    rsErrorUnreachable,
    rsErrorTTLExceeded,
    rsErrorPacketTooBig,
    rsErrorParameter,
    rsErrorDatagramConversion,
    rsErrorSecurityFailure,
    rsSourceQuench,
    rsRedirect,
    rsTimeStamp,
    rsInfoRequest,
    rsAddressMaskRequest,
    rsTraceRoute,
    rsMobileHostReg,
    rsMobileHostRedir,
    rsIPv6WhereAreYou,
    rsIPv6IAmHere,
    rsSKIP,
};

// The outcome of the last probe of an echo client. Every probe starts from a fresh
// record, so nothing of the previous probe shows through.
// BytesReceived above 0 means the address answered.
struct TReplyStatus {
    int BytesReceived = 0;
    QString FromIpAddress;
    QString ToIpAddress;
    std::uint8_t MsgType = 0;
    std::uint8_t MsgCode = 0;
    std::uint16_t SequenceId = 0;
    std::uint32_t MsRoundTripTime = 0;
    std::uint8_t TimeToLive = 0;
    TReplyStatusTypes ReplyStatusType = rsEcho;
    int PacketNumber = 0; // not set by the probe
    QString HostName;     // not set by the probe
    QString Msg;
    QString RedirectTo;
};
