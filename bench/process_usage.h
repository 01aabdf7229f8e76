#pragma once
// What the timing programs measure of their own process.

#include <sys/resource.h>

namespace varnel::bench {

/// User and system CPU time of this process so far, in seconds.
inline double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace varnel::bench
