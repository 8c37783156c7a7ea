/*
 * Runs one search to its end and copies the names out, so callers work from a finished list.
 */
#include "command/matching_files.h"

#include <cstdio>

#include "dos/files.h"

namespace command {

std::vector<FoundName> matchingFiles(const char* pattern, int mask) {
    std::vector<FoundName> names;
    dos::FindData found{};
    for (int result = dos::findFirst(pattern, mask, &found); result == 0; result = dos::findNext(&found)) {
        // Tested whatever the mask says, so a wide mask still yields no directories.
        if ((found.attrib & (dos::attrDirectory | dos::attrVolume)) != 0) {
            continue;
        }
        FoundName entry{};
        std::snprintf(entry.name, sizeof entry.name, "%s", found.name);
        names.push_back(entry);
    }
    return names;
}

}  // namespace command
