// What the benchmarks of pasted and read text share: the shipped text-diagram
// template, and the peak memory of one reading in a process of its own.
#pragma once

#include "platform/fileio.h"
#include "textdiag/textdiag.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kivo::bench {

// TextDiag.txt as it ships, read once.
inline const TextDiag& ShippedTemplate() {
    static const TextDiag td = [] {
        std::vector<std::string> lines;
        if (!ReadTextFile(KIVO_SOURCE_DIR "/resources/TextDiag.txt", lines)) std::abort();
        return ParseTextDiag(lines);
    }();
    return td;
}

// Runs `work` in a forked process and sets the state's counters to that process's
// peak resident size (peak_MiB) and that peak over `bytes`, the size of the text
// it reads (peak_per_text). Run one benchmark alone for a clean figure: the child
// starts from the parent's resident size.
template <class Work>
void ReportPeakOfFreshProcess(benchmark::State& state, std::size_t bytes, Work&& work) {
    long peakKiB = 0;
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            work();
            rusage ru{};
            ::getrusage(RUSAGE_SELF, &ru);
            [[maybe_unused]] const ssize_t n = ::write(fds[1], &ru.ru_maxrss, sizeof ru.ru_maxrss);
            ::_exit(0);
        }
        ::close(fds[1]);
        if (::read(fds[0], &peakKiB, sizeof peakKiB) != sizeof peakKiB) std::abort();
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["peak_per_text"] =
        static_cast<double>(peakKiB) * 1024.0 / static_cast<double>(bytes);
}

} // namespace kivo::bench
