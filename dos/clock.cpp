// Date and time from the host's local time, the free-memory figure, and the seeded
// random generator.
#include "dos/clock.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace dos {

namespace {

Clock* clockInUse = nullptr;

// clock_gettime and localtime_r are the calls that faketime intercepts, so tests that
// run the programs under it see the time they asked for.
void hostNow(DosDate* date, DosTime* time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    time_t seconds = now.tv_sec;
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        std::memset(&local, 0, sizeof local);
        local.tm_year = 80;
        local.tm_mday = 1;
    }
    if (date != nullptr) {
        date->year = local.tm_year + 1900;
        date->month = local.tm_mon + 1;
        date->day = local.tm_mday;
    }
    if (time != nullptr) {
        time->hour = local.tm_hour;
        time->minute = local.tm_min;
        // A leap second (60) is shown as the last ordinary one.
        time->second = local.tm_sec > 59 ? 59 : local.tm_sec;
        time->hundredth = static_cast<int>(now.tv_nsec / 10000000L);
        if (time->hundredth > 99) time->hundredth = 99;
    }
}

void now(DosDate* date, DosTime* time) {
    if (clockInUse != nullptr) {
        DosDate d{};
        DosTime t{};
        clockInUse->now(&d, &t);
        if (date != nullptr) *date = d;
        if (time != nullptr) *time = t;
        return;
    }
    hostNow(date, time);
}

// MemAvailable is what the kernel thinks a new program could take without swapping;
// older kernels lack it, so the free physical pages stand in.
unsigned long availableFromMeminfo(bool* found) {
    *found = false;
    FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (meminfo == nullptr) return 0;
    char line[256];
    unsigned long kilobytes = 0;
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
        if (std::sscanf(line, "MemAvailable: %lu kB", &kilobytes) == 1) {
            *found = true;
            break;
        }
    }
    std::fclose(meminfo);
    return kilobytes * 1024UL;
}

unsigned randomState = 1;

}  // namespace

void getDate(DosDate* date) { now(date, nullptr); }

void getTime(DosTime* time) { now(nullptr, time); }

void useClock(Clock* clock) { clockInUse = clock; }

unsigned long freeMemory() {
    bool found = false;
    unsigned long bytes = availableFromMeminfo(&found);
    if (found) return bytes;
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<unsigned long>(pages) * static_cast<unsigned long>(pageSize);
}

void seedRandom(unsigned seed) { randomState = seed; }

// The classic 32-bit linear congruential step; the high bits are the better ones.
int nextRandom() {
    randomState = randomState * 1103515245U + 12345U;
    return static_cast<int>((randomState >> 16) & 0x7FFFU);
}

}  // namespace dos
