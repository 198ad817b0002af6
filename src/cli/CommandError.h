#pragma once

#include "platform/Exception.h"

// Something that ends a command before or after its sweep: one line for standard error
// and the exit status it ends with.
class CommandError : public Exception {
public:
    CommandError(QString message, int status) : Exception(std::move(message)), status_(status) {}
    int Status() const noexcept { return status_; }

private:
    int status_;
};
