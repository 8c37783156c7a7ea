#include "help/help_main.h"

#include "dos/console.h"
#include "help/help_file.h"
#include "help/help_screens.h"
#include "textui/full_screen.h"
#include "textui/keys_sounds.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

// Without a setup record in the directory HELP still reads well: colour display,
// the selector's usual schemes, the clock, blanking after five minutes.
constexpr signed char fallbackRecord[] = {1, 7, 0, 15, 1, 14, 1, 15, 4, 0, 1, 5};

void useFallbackRecord() {
    for (int i = 0; i < static_cast<int>(sizeof fallbackRecord); ++i) setupRecord.bytes[i] = fallbackRecord[i];
}

HelpFile helpFile;
MenuList topicsMenu;

}  // namespace

int runHelp(const char* helpPath) {
    const char* path = helpPath != nullptr ? helpPath : helpFileName;
    HelpFileResult read = readHelpFile(path, helpFile);
    if (read == HELP_FILE_MISSING) {
        dos::consolePrintf("\nUnable to open help file %s\n", path);
        dos::consolePrintf("Start HELP in the directory the suite is installed in, or name the file: "
                           "HELP C:\\QUILD\\%s\n",
                           helpFileName);
        return helpFileUnusable;
    }
    if (read == HELP_FILE_NO_TOPICS) {
        dos::consolePrintf("\nThe help file %s holds no topics\n", path);
        return helpFileUnusable;
    }

    if (!readSetupRecord("SELPREFS.DAT")) useFallbackRecord();
    colourDisplay = setupByte(0);
    clockShown = setupByte(10);
    idleBlankMinutes = setupByte(11);
    setUpMouse(mouseCursorCharacter());
    clickSound();

    buildTopicsMenu(helpFile, topicsMenu);
    int topic = 0;
    for (;;) {
        int chosen = chooseTopic(topicsMenu, topic);
        if (chosen < 0) return helpShown;
        topic = chosen;
        showTopic(helpFile, topic);
    }
}
