// The echo client's decode takes any datagram: it never reads outside it, writes the
// reply record only for a verdict, and an answer always counts as one. The first eight
// bytes pick the probe (identifier, sequence number, target), so that the fuzzer can
// steer datagrams into matching it; the rest is the datagram, copied to a buffer of
// exactly its size so that the sanitizer sees any read beyond its end.
#include "sweep/IcmpEcho.h"
#include "sweep/IdRawHeaders.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 8) return 0;
    IcmpEcho::Probe probe;
    probe.Identifier = std::uint16_t(data[0] | data[1] << 8);
    probe.Sequence = std::uint16_t(data[2] | data[3] << 8);
    probe.Target = std::uint32_t(data[4]) << 24 | std::uint32_t(data[5]) << 16 | std::uint32_t(data[6]) << 8 | data[7];
    probe.SentAt = 1000;
    const std::vector<std::uint8_t> datagram(data + 8, data + size);

    TReplyStatus status;
    status.BytesReceived = -7;
    QString replyData;
    const IcmpEcho::Outcome outcome = IcmpEcho::Decode(datagram, probe, 2000, status, replyData);
    switch (outcome.verdict) {
    case IcmpEcho::Verdict::Skipped:
        if (status.BytesReceived != -7 || !replyData.isNull()) std::abort();
        break;
    case IcmpEcho::Verdict::Answer:
        if (status.BytesReceived < 1 || status.MsgType != 0 || status.SequenceId != probe.Sequence) std::abort();
        break;
    case IcmpEcho::Verdict::Lost:
        if (status.BytesReceived != 0) std::abort();
        break;
    }

    // The header records read at every offset stay within the bytes too.
    for (std::size_t at = 0; at < datagram.size(); at += 7) {
        std::size_t index = at;
        TIdIPv4_ICMP packet;
        packet.ReadStruct(datagram, index);
        TIdICMPTs ts;
        index = at;
        ts.ReadStruct(datagram, index);
    }
    return 0;
}
