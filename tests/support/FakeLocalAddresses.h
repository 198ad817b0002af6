#pragma once

#include "platform/Exception.h"
#include "platform/LocalAddresses.h"

#include <optional>

// The machine's addresses as the test wants them: a list, or a failing query.
class FakeLocalAddresses : public LocalAddresses {
public:
    std::vector<Entry> Entries;
    std::optional<QString> Failure; // set: every query throws Exception with this text
    int Queries = 0;

    static Entry V4(const QString &address, const QString &mask) { return {IPVersion::IPv4, address, mask}; }
    static Entry V6(const QString &address) { return {IPVersion::IPv6, address, QString()}; }

    std::vector<Entry> GetLocalAddressList() override
    {
        ++Queries;
        if (Failure) throw Exception(*Failure);
        return Entries;
    }
};
