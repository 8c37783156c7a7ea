// Date and time, the free-memory figure and the seeded random generator.
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "dos/clock.h"
#include "tests/support/fake_time.h"

namespace {

// Started with QUILD_CLOCK_PROBE set, the test program prints the host clock as the
// DOS layer reads it and ends before any test runs; the faketime case starts it so.
[[maybe_unused]] const bool clockProbe = [] {
    if (std::getenv("QUILD_CLOCK_PROBE") == nullptr) return false;
    dos::DosDate date{};
    dos::DosTime time{};
    dos::getDate(&date);
    dos::getTime(&time);
    std::printf("%04d-%02d-%02d %02d:%02d:%02d\n", date.year, date.month, date.day, time.hour, time.minute,
                time.second);
    // Standard output is a pipe when the faketime case starts the program, so the line is still in
    // the buffer, and _Exit need not write it out.
    std::fflush(stdout);
    std::_Exit(0);
    return true;
}();

// Neither field has a value until the test assigns it, so both must be set before the clock is put
// in use.
struct FixedClock : dos::Clock {
    dos::DosDate date;
    dos::DosTime time;
    void now(dos::DosDate* d, dos::DosTime* t) override {
        *d = date;
        *t = time;
    }
};

TEST(Clock, ReadsTheClockInUse) {
    FixedClock fixed;
    fixed.date = {1999, 12, 31};
    fixed.time = {23, 59, 59, 99};
    dos::useClock(&fixed);
    dos::DosDate date{};
    dos::DosTime time{};
    dos::getDate(&date);
    dos::getTime(&time);
    // The host clock is put back before the checks, because the clock in use is a local object
    // that ends with this test, and later tests would read through a dangling pointer.
    dos::useClock(nullptr);
    EXPECT_EQ(date.year, 1999);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 31);
    EXPECT_EQ(time.hour, 23);
    EXPECT_EQ(time.minute, 59);
    EXPECT_EQ(time.second, 59);
    EXPECT_EQ(time.hundredth, 99);
}

// Hundredths are dropped; 23:59:59 gives (23 * 60 + 59) * 60 + 59 = 86399.
int secondsOfDay(const dos::DosTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

TEST(Clock, HostClockIsLocalTime) {
    dos::useClock(nullptr);
    // time() may run on a coarser clock that lags a tick behind; read the same one.
    timespec before{};
    timespec after{};
    clock_gettime(CLOCK_REALTIME, &before);
    dos::DosDate date{};
    dos::DosTime time{};
    dos::getDate(&date);
    dos::getTime(&time);
    clock_gettime(CLOCK_REALTIME, &after);
    // Date and time are read by two calls, and the second may turn between them. The same second
    // before and after means both calls fell within it; otherwise the expected value is uncertain,
    // and the test is skipped rather than failed.
    if (before.tv_sec != after.tv_sec) GTEST_SKIP() << "the second changed while reading";
    tm local{};
    localtime_r(&before.tv_sec, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.month, local.tm_mon + 1);
    EXPECT_EQ(date.day, local.tm_mday);
    EXPECT_EQ(secondsOfDay(time), (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    EXPECT_GE(time.hundredth, 0);
    EXPECT_LE(time.hundredth, 99);
}

// Starts this same test program again with the probe variable set and returns the line it prints.
// An empty string means that the program's path could not be read, the pipe could not be opened or
// nothing was printed; it then fails the caller's prefix check.
std::string runUnderFaketime(const char* when) {
    char self[4096];
    // readlink writes no terminator, so one byte is kept free for the one set below.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    self[length] = '\0';
    // libfaketime is preloaded; a sanitizer build would otherwise refuse to start.
    std::string command = "TZ=UTC QUILD_CLOCK_PROBE=1 ASAN_OPTIONS=verify_asan_link_order=0 " +
                          testing_support::fakeTimePrefix(std::string("@") + when) + "'" + self + "' 2>/dev/null";
    FILE* probe = popen(command.c_str(), "r");
    if (probe == nullptr) return "";
    char line[128] = {};
    if (std::fgets(line, sizeof line, probe) == nullptr) line[0] = '\0';
    pclose(probe);
    return line;
}

TEST(Clock, HostClockHonoursFaketime) {
    if (!testing_support::fakeTimeAvailable()) GTEST_SKIP() << "faketime is not installed";
    struct Case {
        const char* when;
        const char* prefix;  // the clock runs on from the given time
    };
    const Case cases[] = {
        {"1999-12-31 23:59:20", "1999-12-31 23:59:"},
        {"2000-02-29 00:05:00", "2000-02-29 00:05:"},
        {"2026-07-04 13:00:10", "2026-07-04 13:00:"},
    };
    for (const Case& c : cases) {
        std::string printed = runUnderFaketime(c.when);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. A start at 23:59:20 leaves forty seconds before the prefix would stop matching.
        EXPECT_EQ(printed.rfind(c.prefix, 0), 0U) << c.when << " printed " << printed;
    }
}

TEST(Clock, HundredthsAdvance) {
    dos::useClock(nullptr);
    std::set<int> seen;
    // The hundredth changes about every fourth round of 3 ms, so the loop normally ends early at
    // the third value. The cap of 200 rounds ends it when the hundredth stands still.
    for (int i = 0; i < 200 && seen.size() < 3; ++i) {
        dos::DosTime time{};
        dos::getTime(&time);
        seen.insert(time.hundredth);
        timespec pause{0, 3000000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_GE(seen.size(), 3U) << "the time is read to the hundredth, not to the second";
}

// Gives 0 when the file cannot be opened or no line has the field, so callers must take 0 as
// unknown.
unsigned long meminfoKilobytes(const char* field) {
    FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (meminfo == nullptr) return 0;
    char line[256];
    char format[64];
    // The doubled percent sign comes out single: "MemTotal" makes the scan format "MemTotal: %lu
    // kB".
    std::snprintf(format, sizeof format, "%s: %%lu kB", field);
    unsigned long value = 0;
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
        if (std::sscanf(line, format, &value) == 1) break;
    }
    std::fclose(meminfo);
    return value;
}

TEST(FreeMemory, IsTheHostsAvailableMemoryInBytes) {
    unsigned long total = meminfoKilobytes("MemTotal") * 1024UL;
    unsigned long bytes = dos::freeMemory();
    EXPECT_GT(bytes, 0UL);
    if (total > 0) {
        EXPECT_LE(bytes, total);
        // Kilobytes would be three orders of magnitude short of this.
        EXPECT_GT(bytes, meminfoKilobytes("MemAvailable") * 512UL);
    }
}

// Seeding first makes the result depend on the arguments alone, whatever earlier tests drew from
// the shared generator.
std::vector<int> draws(unsigned seed, int count) {
    dos::seedRandom(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(dos::nextRandom());
    return values;
}

TEST(Random, SameSeedSameSequence) {
    EXPECT_EQ(draws(7, 50), draws(7, 50));
    EXPECT_NE(draws(7, 50), draws(8, 50));
    EXPECT_EQ(draws(0, 5), draws(0, 5));
}

TEST(Random, CoversItsWholeRange) {
    std::vector<int> values = draws(12345, 20000);
    // Both start at the opposite end of the range, so the first values drawn replace them.
    int lowest = 32767;
    int highest = 0;
    int odd = 0;
    std::set<int> distinct;
    for (int v : values) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        lowest = v < lowest ? v : lowest;
        highest = v > highest ? v : highest;
        odd += v & 1;
        distinct.insert(v);
    }
    // 20000 draws over 32768 values put about 61 into the lowest hundred and as many into the
    // highest, so an even generator practically never misses either.
    EXPECT_LT(lowest, 100);
    EXPECT_GT(highest, 32667);
    // A generator that hands out its weak low bits alternates odd and even.
    EXPECT_GT(odd, 9000);
    EXPECT_LT(odd, 11000);
    // Repeats are expected: 20000 even draws from 32768 values hit about 15000 different ones,
    // while a generator with a short cycle stays far below.
    EXPECT_GT(distinct.size(), 10000U);
}

}  // namespace
