#pragma once

#include "platform/Exception.h"

// A text that the strict integer reading could not turn into a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
