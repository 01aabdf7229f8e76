#pragma once
// The process's CPU time (user + system), for the timing programs.

#include <sys/resource.h>

namespace varnel::bench {

inline double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace varnel::bench
