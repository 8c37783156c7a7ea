#include "help/help_main.h"

#include "dos/console.h"
#include "dos/display_kind.h"
#include "help/help_file.h"
#include "help/help_screens.h"
#include "textui/full_screen.h"
#include "textui/keys_sounds.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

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

    // without a record of its own HELP still reads well, in the setup utility's defaults
    if (!readSetupRecord("SELPREFS.DAT")) fillDefaultSetupRecord(dos::displayShowsColour());
    takeSetupAtStart();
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
