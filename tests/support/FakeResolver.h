#pragma once

#include "platform/Resolver.h"

#include <QHash>
#include <mutex>
#include <vector>

// A resolver that answers from a table: a name, or else the scripted error code. The
// sweep engine asks it from several threads at once; set the table before a sweep.
class FakeResolver final : public Resolver {
public:
    QHash<std::uint32_t, QString> names;
    int errorCode = 11001;
    std::vector<std::uint32_t> asked;

    Answer HostByAddr(std::uint32_t address) override
    {
        const std::lock_guard lock(mutex_);
        asked.push_back(address);
        if (names.contains(address)) return {names.value(address), 0};
        return {QString(), errorCode};
    }

private:
    std::mutex mutex_;
};
