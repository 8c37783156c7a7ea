#include "help/help_main.h"

#include "dos/console.h"
#include "dos/display_kind.h"
#include "dos/dos_names.h"
#include "dos/program_dir.h"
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
    // The suite's own help file first (beside HELP.EXE, or where an installation keeps
    // it), then the one in the current directory, unless the user named one.
    const char* path = helpPath != nullptr ? helpPath : helpFileName;
    HelpFileResult read = HELP_FILE_MISSING;
    char besideHelp[260];
    if (helpPath == nullptr && dos::suiteFile(helpFileName, besideHelp, sizeof besideHelp))
        read = readHelpFile(besideHelp, helpFile);
    if (read == HELP_FILE_MISSING) read = readHelpFile(path, helpFile);
    // the name may be a shell's wildcard expanded to a host name: no control byte raw
    char shownPath[260];
    dos::harmlessNameCopy(path, shownPath, sizeof shownPath);
    if (read == HELP_FILE_MISSING) {
        dos::consolePrintf("\nUnable to open help file %s\n", shownPath);
        dos::consolePrintf("Start HELP in the directory the suite is installed in, or name the file: "
                           "HELP C:\\QUILD\\%s\n",
                           helpFileName);
        return helpFileUnusable;
    }
    if (read == HELP_FILE_NO_TOPICS) {
        dos::consolePrintf("\nThe help file %s holds no topics\n", shownPath);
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
