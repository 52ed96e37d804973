/*
 * Closes the descriptor held, if any, before taking the new one.
 */
#include "oslinux/files/FileDescriptor.h"

#include <unistd.h>

namespace vantrel::os {

void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

} // namespace vantrel::os
