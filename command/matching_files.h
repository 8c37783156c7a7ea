// The files a name or pattern matches, for the commands that work on each of them
// (COPY, DEL, REN, FOR).
#pragma once

#include <vector>

namespace command {

struct FoundName {
    char name[256];
};

// The files (not directories or volume labels) that the pattern matches, all of them
// found before any is changed, so that the changes never feed the search. mask as for
// dos::findFirst: hidden files only when it holds their bit.
std::vector<FoundName> matchingFiles(const char* pattern, int mask);

}  // namespace command
