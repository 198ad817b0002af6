#include "platform/UniqueFd.h"

#include <unistd.h>

void UniqueFd::reset(int fd) noexcept
{
    // Linux releases the descriptor even when close reports EINTR, so no retry.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}
