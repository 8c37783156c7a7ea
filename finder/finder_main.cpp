/*
 * Runs one search from the command line to the paged results, and turns each way it can fail into
 * a message and the end of the program. The steps depend on each other: the descriptor has to be
 * read before the scan, because it puts the layout in force and leaves the file at the first
 * entry. The search text and file name are kept at file level as they become known, so that fail
 * needs only a code.
 */
#include "finder/finder_main.h"

#include <cstdio>
#include <cstring>

#include "dos/dos_error.h"
#include "dos/dos_names.h"
#include "dos/files.h"
#include "dos/screen.h"
#include "dos/startup.h"
#include "finder/data_file.h"
#include "finder/phone_book.h"
#include "finder/results.h"
#include "finder/search.h"

namespace {

// What the failure messages name: set as soon as the run knows them.
const char* runSearchText = "";
const char* runFileName = "";

MatchTable matchTable;

void writeUsage() {
    dos::writeText("\r\nImproper use of ASKIT.  Use default batch file ASKIT.BAT\r\n");
    dos::writeText("as a template.  ASKIT.EXE requires input of the form:\r\n\n");
    dos::writeText("   ASKIT  NAME_TO_FIND  FILE_TO_SEARCH\r\n\n");
}

}  // namespace

void writeFailure(int code, const char* searchText, const char* fileName) {
    dos::setTextAttr(normalAttribute);
    switch (code) {
        case FAIL_NO_MEMORY:
            dos::writeText("\r\nNot enough memory\r\n");
            break;
        case FAIL_TOO_MANY:
            dos::writeText("\r\nToo many entries found by this search:\r\n");
            dos::screenPrintf("      %s   File: %s\r\n", searchText, fileName);
            break;
        case FAIL_NO_MATCH:
            dos::writeText("\r\nNo entries found by this search:\r\n");
            dos::screenPrintf("      %s   File: %s\r\n", searchText, fileName);
            break;
        case FAIL_NOT_FOUND:
            dos::screenPrintf("\r\nSearch file %s not found\r\n", fileName);
            break;
        case FAIL_ONE_ARGUMENT:
        case FAIL_NO_ARGUMENT:
            writeUsage();
            break;
        case FAIL_UNREADABLE:
            dos::writeText("\r\nCould not read file.\r\n\n");
            break;
        default:
            dos::writeText("\r\nError in search - aborting\r\n");
            break;
    }
}

// Does not return, so the checks in runFinder need no else: what follows one can rely on it having
// passed.
void fail(int code) {
    writeFailure(code, runSearchText, runFileName);
    dos::exitProgram(0);
}

void runFinder(int argc, char** argv) {
    drawTitle();
    if (argc < 2) fail(FAIL_NO_ARGUMENT);
    if (argc < 3) fail(FAIL_ONE_ARGUMENT);

    char* searchText = takeSearchText(argv[1]);
    if (!searchText) fail(FAIL_NO_MEMORY);
    // The scan expects its search text in upper case, and the messages show it that way too.
    dos::upperCaseAscii(searchText);
    runSearchText = searchText;

    char* fileName = argv[2];
    runFileName = fileName;
    bool refused = false;
    dos::FileHandle file = openDataFile(fileName, &refused);
    // refused tells a file that could not be used from one that is not there.
    if (!file) fail(refused ? FAIL_UNREADABLE : FAIL_NOT_FOUND);

    // Only a negative result is a failure; 0 means a file without a descriptor, read with the
    // default layout.
    if (readDescriptor(file.get()) < 0) fail(FAIL_UNREADABLE);
    if (!allocateMatchTable(&matchTable)) fail(FAIL_NO_MEMORY);

    int found = scanEntries(file.get(), &matchTable, searchText, listMatch);
    file.reset();  // the book is read; the results are paged without it
    if (found == SCAN_TOO_MANY) fail(FAIL_TOO_MANY);
    if (found == SCAN_NO_MATCH) fail(FAIL_NO_MATCH);
    // pageResults has to end the program itself, as runFinder is declared noreturn and must not
    // reach its closing brace.
    pageResults(matchTable, found);
}
