/*
 * Turns clock values into text for fixed fields and works out how long the shown minute still
 * lasts. Out-of-range numbers are bounded or reduced first, and each line is built in a larger
 * buffer and then cut to its field.
 */
#include "textui/clock_text.h"

#include <cstdio>

namespace {

// Waking a moment after the turn makes sure the new minute is there to be read.
constexpr int wakeMarginMs = 20;

int bounded(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

int twelveHour(int hour) {
    // Midnight becomes 12 here; noon is 12 already and falls through.
    if (hour == 0) return 12;
    if (hour >= 13 && hour <= 23) return hour - 12;
    return hour;
}

void formatDate(char (&text)[dateTextSize], const dos::DosDate& date, bool shown) {
    if (!shown) {
        std::snprintf(text, sizeof text, "%s", "          ");
        return;
    }
    // Two digits for every year; years from 2000 would otherwise run past the field.
    int year = date.year % 100;
    // The remainder of a negative year is negative: -1 becomes 99.
    if (year < 0) year += 100;
    char line[40];
    std::snprintf(line, sizeof line, "%02d/%02d/%.2d", bounded(date.month, 0, 99), bounded(date.day, 0, 99), year);
    std::snprintf(text, sizeof text, "%.10s", line);
}

void formatTime(char (&text)[timeTextSize], const dos::DosTime& time, bool shown) {
    if (!shown) {
        std::snprintf(text, sizeof text, "%s", "         ");
        return;
    }
    // Taken from the 24-hour value, since hours 0 and 12 both show as 12.
    const char* suffix = time.hour < 12 ? "AM" : "PM";
    int hour = bounded(twelveHour(time.hour), 0, 99);
    int minute = bounded(time.minute, 0, 99);
    char line[32];
    // The extra blank keeps both forms at nine characters: "  9:05 AM" and " 12:05 PM".
    if (hour < 10)
        std::snprintf(line, sizeof line, "  %1d:%02d %2s", hour, minute, suffix);
    else
        std::snprintf(line, sizeof line, " %2d:%02d %2s", hour, minute, suffix);
    std::snprintf(text, sizeof text, "%.9s", line);
}

int msToNextMinute(const dos::DosTime& time) {
    int second = bounded(time.second, 0, 59);
    int hundredth = bounded(time.hundredth, 0, 99);
    // At 45.50 seconds this is 15000 - 500 + 20 = 14520 ms; the bounds keep it between 30 and
    // 60020.
    return (60 - second) * 1000 - hundredth * 10 + wakeMarginMs;
}
