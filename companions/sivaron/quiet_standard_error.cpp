/*
 * Points the standard error descriptor at the null device and restores it from a duplicate. If
 * opening or duplicating fails, saved_ stays negative and the destructor does nothing.
 */
#include "sivaron/quiet_standard_error.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>

namespace orv::sivaron {

QuietStandardError::QuietStandardError()
{
#ifndef Q_OS_WIN
    std::fflush(stderr);
    const int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_device < 0) {
        return;
    }
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) {
        ::dup2(null_device, STDERR_FILENO);
    }
    ::close(null_device);
#endif
}

QuietStandardError::~QuietStandardError()
{
#ifndef Q_OS_WIN
    if (saved_ >= 0) {
        // Text buffered meanwhile must drain into the null device before the descriptor is
        // restored.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
#endif
}

}  // namespace orv::sivaron
