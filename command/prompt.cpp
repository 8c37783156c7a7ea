/*
 * Builds the prompt by expanding the "$" codes into a growing string, which is cut to the caller's
 * buffer only at the end. showPrompt looks up PROMPT on each call and takes an empty value as
 * unset; drive, directory, date and time are likewise asked for during the expansion, so nothing
 * is kept between prompts.
 */
#include "command/prompt.h"

#include <cstdio>
#include <string>

#include "command/environment.h"
#include "command/messages.h"
#include "command/output.h"
#include "dos/clock.h"
#include "dos/dos_names.h"
#include "dos/drives.h"

namespace command {

namespace {

constexpr char defaultPrompt[] = "$P$G";
constexpr const char* dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// 0 = Sunday, for a date of the Gregorian calendar.
int dayOfWeek(int year, int month, int day) {
    static const int monthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the year before, so that a leap day affects only
    // the dates after it.
    if (month < 3) {
        --year;
    }
    // For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, Friday.
    return (year + year / 4 - year / 100 + year / 400 + monthOffsets[(month - 1) % 12] + day) % 7;
}

std::string dateText() {
    dos::DosDate date{};
    dos::getDate(&date);
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", dayNames[dayOfWeek(date.year, date.month, date.day)],
                  date.month, date.day, date.year);
    return text;
}

std::string timeText() {
    dos::DosTime time{};
    dos::getTime(&time);
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", time.hour, time.minute, time.second, time.hundredth);
    return text;
}

}  // namespace

void expandPrompt(const char* codes, char* out, std::size_t size) {
    std::string shown;
    for (const char* at = codes; *at != '\0'; ++at) {
        if (*at != '$') {
            shown.push_back(*at);
            continue;
        }
        // A lone "$" at the end shows nothing. Without this stop the step below would land on the
        // terminator and the loop's own step would pass it.
        if (at[1] == '\0') {
            break;
        }
        ++at;
        switch (dos::upperAscii(*at)) {
        case 'P': shown += dos::currentDosDir(dos::getDrive()); break;
        case 'G': shown.push_back('>'); break;
        case 'L': shown.push_back('<'); break;
        case 'B': shown.push_back('|'); break;
        case 'Q': shown.push_back('='); break;
        case '$': shown.push_back('$'); break;
        case 'N': shown.push_back(static_cast<char>('A' + dos::getDrive())); break;
        case 'D': shown += dateText(); break;
        case 'T': shown += timeText(); break;
        case 'V': shown += messages::versionName; break;
        case '_': shown += "\r\n"; break;
        case 'E': shown.push_back('\033'); break;
        case 'H': shown.push_back('\b'); break;
        default: break;
        }
    }
    // The text goes in as an argument, not as the format, so a "%" in a directory name stays a
    // plain character.
    std::snprintf(out, size, "%s", shown.c_str());
}

void showPrompt() {
    const char* codes = environmentValue("PROMPT");
    char shown[512];
    expandPrompt(codes != nullptr && codes[0] != '\0' ? codes : defaultPrompt, shown, sizeof shown);
    say(shown);
}

}  // namespace command
