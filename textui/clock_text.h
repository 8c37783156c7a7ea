// The date and time as the top row and the blanker's box show them.
#pragma once

#include "dos/clock.h"

constexpr int dateTextSize = 11;  // ten characters and the NUL
constexpr int timeTextSize = 10;  // nine characters and the NUL

// 12 for hour 0, 1-11 for the afternoon, else the hour itself.
int twelveHour(int hour);
// "MM/DD/YY", or ten blanks when the clock is not shown.
void formatDate(char (&text)[dateTextSize], const dos::DosDate& date, bool shown);
// "  H:MM AM" or " HH:MM PM", or nine blanks when the clock is not shown.
void formatTime(char (&text)[timeTextSize], const dos::DosTime& time, bool shown);
// Milliseconds from the time to the start of the next minute, a little after it.
int msToNextMinute(const dos::DosTime& time);
