// Start-up of a program measured from outside, against a bare window.
// Launches each program in turn (alternated, so drift in the machine hits both
// alike), watches the X server for the program's first top-level window to be
// mapped, and reads the program's resident memory at that moment. Reports the
// median time from launch to shown and the median resident memory of each,
// with the ratio and the difference against the goal.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24"
//       build/bench/startup_bench [-n RUNS] build/quillery build/bench/bare_window
// (one command line)
//
// The programs need nothing of their own for this: the X server tells when a
// window is mapped, and _NET_WM_PID ties the window to the launched process.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double goalTimeRatio = 1.3;
constexpr double goalExtraMiB = 5.0;
constexpr auto launchTimeout = std::chrono::seconds(20);

struct Sample {
    double ms = 0;
    double rssMiB = 0;
};

std::optional<long> windowPid(Display *display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data)
            != Success
        || !data)
        return std::nullopt;
    std::optional<long> pid;
    if (type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    XFree(data);
    return pid;
}

double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0; // kB
    }
    return 0;
}

// Launches `program`, waits for its window to be mapped; nullopt on failure.
std::optional<Sample> launchOnce(Display *display, const char *program)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True); // drop events of earlier runs

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }

    std::optional<Sample> sample;
    const int fd = ConnectionNumber(display);
    while (!sample && Clock::now() - start < launchTimeout) {
        if (!XPending(display)) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        if (windowPid(display, event.xmap.window) != pid)
            continue;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        sample = Sample{ms, residentMiB(pid)};
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    std::vector<const char *> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [-n RUNS] PROGRAM BARE_WINDOW_PROGRAM\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 2;
    }

    std::vector<double> ms[2], rss[2];
    // One unmeasured round first: it fills the file cache for both.
    for (int round = -1; round < runs; ++round) {
        for (int which = 0; which < 2; ++which) {
            const std::optional<Sample> sample = launchOnce(display, programs[size_t(which)]);
            if (!sample) {
                std::fprintf(stderr, "%s showed no window\n", programs[size_t(which)]);
                return 1;
            }
            if (round < 0)
                continue;
            ms[which].push_back(sample->ms);
            rss[which].push_back(sample->rssMiB);
        }
    }

    const double programMs = median(ms[0]), bareMs = median(ms[1]);
    const double programMiB = median(rss[0]), bareMiB = median(rss[1]);
    std::printf("%-28s %10s %14s\n", "medians of runs", "shown (ms)", "resident (MiB)");
    std::printf("%-28s %10.1f %14.1f\n", programs[0], programMs, programMiB);
    std::printf("%-28s %10.1f %14.1f\n", programs[1], bareMs, bareMiB);
    std::printf("time ratio %.2f (goal <= %.1f), extra memory %.1f MiB (goal <= %.0f), %d runs\n",
                programMs / bareMs, goalTimeRatio, programMiB - bareMiB, goalExtraMiB, runs);
    XCloseDisplay(display);
    return 0;
}
