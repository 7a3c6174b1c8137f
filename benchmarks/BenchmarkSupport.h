// What every benchmark program needs: a clock, the engine bound, and its count argument.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "EngineBinding.h"

namespace benchmark {

// Seconds from the performance counter.
inline double Seconds()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Processor seconds this thread has used (user and kernel): on a machine that other work keeps
// busy, the figure the load changes least.
inline double ThreadSeconds()
{
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Binds the engine libraries; false (after saying which one failed) when one is missing.
inline bool BindEngine()
{
    char failed[64] = {};
    if (BindEngineLibraries(failed, sizeof failed)) return true;
    std::fprintf(stderr, "cannot bind %s\n", failed);
    return false;
}

// The count given as the first argument, or `fallback` when there is none or it is not positive.
inline int CountArgument(int argc, char** argv, int fallback)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : fallback;
    return count > 0 ? count : fallback;
}

}  // namespace benchmark
