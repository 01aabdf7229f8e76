// How long the application takes to show its main window, and how much memory
// it holds then, beside an empty Qt main window, measured from outside:
//
//   start_timing APP [runs]     (runs: 12 unless given)
//
// Each run starts APP and then bin/empty_main_window (alternately first), with
// VARNEL_STARTUP_MARK set, a settings folder of its own and no device; the time
// is from the start of the process to its "first paint" line on standard error,
// and the resident memory is read from /proc at that moment. Prints the median
// and the spread (lowest, highest) of each, and the ratios of the medians.
// Runs under the platform the environment names (DISPLAY for X, or
// QT_QPA_PLATFORM=offscreen).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double ms = 0;
    double rssMb = 0;
};

double residentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

/// Starts `program`, waits for its mark (30 s at most), then ends it.
bool runOnce(const std::string &program, const std::string &home, Sample &out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("VARNEL_STARTUP_MARK", "1", 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string seen;
    bool marked = false;
    while (!marked) {
        pollfd p{pipeFds[0], POLLIN, 0};
        const auto left = std::chrono::seconds(30) - (Clock::now() - start);
        if (left <= Clock::duration::zero() ||
            poll(&p, 1, int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, std::size_t(n));
        marked = seen.find("startup-mark: first paint") != std::string::npos;
    }
    if (marked) {
        out.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        out.rssMb = residentMb(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(pipeFds[0]);
    if (!marked)
        std::fprintf(stderr, "%s showed no window; it said:\n%s\n", program.c_str(), seen.c_str());
    return marked;
}

struct Spread {
    double median, lo, hi;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_timing APP [runs]\n");
        return 2;
    }
    const std::string app = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    const std::string empty =
        (std::filesystem::path(argv[0]).parent_path() / "empty_main_window").string();
    const std::string home = std::filesystem::temp_directory_path() / ("start_timing." + std::to_string(getpid()));

    std::vector<double> appMs, appMb, emptyMs, emptyMb;
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool appTurn = (i + k) % 2 == 0;
            std::filesystem::remove_all(home);
            std::filesystem::create_directories(home + "/.config");
            Sample s;
            if (!runOnce(appTurn ? app : empty, home, s))
                return 1;
            (appTurn ? appMs : emptyMs).push_back(s.ms);
            (appTurn ? appMb : emptyMb).push_back(s.rssMb);
        }
    }
    std::filesystem::remove_all(home);

    const Spread at = spread(appMs), et = spread(emptyMs), am = spread(appMb), em = spread(emptyMb);
    std::printf("%d runs each, alternating; start to the main window's first paint, resident memory then\n", runs);
    std::printf("%-18s %8s %17s %9s %17s\n", "", "ms", "(low-high)", "MB", "(low-high)");
    std::printf("%-18s %8.0f %7.0f-%-9.0f %9.1f %7.1f-%-9.1f\n", "application", at.median, at.lo, at.hi, am.median,
                am.lo, am.hi);
    std::printf("%-18s %8.0f %7.0f-%-9.0f %9.1f %7.1f-%-9.1f\n", "empty main window", et.median, et.lo, et.hi,
                em.median, em.lo, em.hi);
    std::printf("ratio of medians: time %.2f, memory %.2f\n", at.median / et.median, am.median / em.median);
    return 0;
}
