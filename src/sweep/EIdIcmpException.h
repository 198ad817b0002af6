#pragma once

#include "platform/Exception.h"

// A failure of the echo client itself rather than of the socket layer.
class EIdIcmpException : public Exception {
public:
    using Exception::Exception;
};
