// Date and time of day (the host's local time, to the hundredth), free memory, and a
// seeded random generator.
#pragma once

namespace dos {

struct DosDate {
    int year;   // e.g. 1999
    int month;  // 1-12
    int day;    // 1-31
};
struct DosTime {
    int hour;       // 0-23
    int minute;     // 0-59
    int second;     // 0-59
    int hundredth;  // 0-99
};

void getDate(DosDate* date);
void getTime(DosTime* time);

// Where the date and time come from; the default reads the host clock.
struct Clock {
    virtual ~Clock() = default;
    virtual void now(DosDate* date, DosTime* time) = 0;
};
void useClock(Clock* clock);  // null: the host clock

// The memory still available, in bytes (the host's available memory).
unsigned long freeMemory();

void seedRandom(unsigned seed);
int nextRandom();  // 0 to 32767

}  // namespace dos
