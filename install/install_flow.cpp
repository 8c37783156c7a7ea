/*
 * Runs the installation from the command line to the release notes. runInstall first checks the
 * argument, the marker file and the drive, then has the user confirm the drive and choose a
 * subdirectory, and only then creates the directory and copies. The steps share one InstallState:
 * earlier ones fill in the drives, subdirectory and destination path that later ones read, so
 * their order matters. A step that cannot go on ends the program itself instead of returning an
 * error.
 */
#include "install/install_flow.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos/console.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/startup.h"
#include "install/autoexec_path.h"
#include "install/batch_files.h"
#include "install/console_kit.h"
#include "install/copy_step.h"
#include "install/install_state.h"
#include "install/release_notes.h"
#include "install/setup_record_update.h"

namespace {

constexpr std::uint32_t bytesRequired = 600000;

void writeTitle() {
    dos::consoleTextColor(15);
    dos::consoleClearScreen();
    dos::consolePrintf("\r\n\n           ***      QUILD %s installation utility      ***\r\n\n", productName);
    dos::consoleWrite("   Status\r\n");
    dos::consolePrintf("   %s\r\n", "======================================================================");
}

// The drive can be made the default drive; the source drive is the default again after.
bool driveReachable(const InstallState& state) {
    dos::setDrive(state.targetDrive);
    int readBack = dos::getDrive();
    // Restored before the comparison, so the default drive is the source again on either result.
    dos::setDrive(state.sourceDrive);
    return readBack == state.targetDrive;
}

void checkFreeSpace(const InstallState& state) {
    dos::consoleWrite("   Scanning destination for free space ...");
    dos::DiskFree disk{};
    // Stays 0 when the query fails, so such a drive is reported as having insufficient space.
    std::uint32_t found = 0;
    // Drives count from 0 for A in the state but from 1 in this call, hence the + 1: drive C is 2
    // here and 3 there.
    if (dos::getDiskFree(state.targetDrive + 1, &disk) == 0)
        found = disk.availClusters * disk.bytesPerSector * disk.sectorsPerCluster;
    dos::consolePrintf("\r\n   %lu bytes found - %lu bytes required ... ", static_cast<unsigned long>(found),
                       static_cast<unsigned long>(bytesRequired));
    if (found < bytesRequired) {
        dos::consoleWrite("   * Insufficient\r\nExiting ...");
        dos::exitProgram(1);
    }
    dos::consoleWrite("OK\r\n\n");
}

// Extended keys are not answers, whatever their scan code's low byte spells.
void confirmDrive(const InstallState& state) {
    dos::consolePrintf("   Verify: Installation on drive %c:  Is this OK [Y/N]? ", driveLetter(state.targetDrive));
    for (;;) {
        KeyCode key = waitKey();
        if (key > 255) continue;
        char answer = dos::upperAscii(static_cast<char>(key));
        if (answer == 'Y') return;
        // installError does not return; any key other than Y or N just waits for the next one.
        if (answer == 'N') installError(ERROR_DRIVE_NOT_CONFIRMED);
    }
}

void chooseSubdirectory(InstallState& state) {
    std::snprintf(state.installSubdir, sizeof state.installSubdir, "%s", "\\QUILD");
    dos::consolePrintf("\r\n\n   %s will be installed on subdirectory %s\r\n", productName, state.installSubdir);
    dos::consoleWrite("   To change, edit the subdirectory name, then press Enter, or\r\n");
    dos::consoleWrite("   Simply press Enter to accept.\r\n");
    dos::consolePrintf("\r\n   ===> Install on: %c:", driveLetter(state.targetDrive));
    // Esc gives -1 and ends the installation, unlike the batch directory prompt, where it accepts
    // the text.
    if (editLine(subdirLimit, state.installSubdir, sizeof state.installSubdir) < 0) abortInstall();
    // An emptied field means the root, stored as "\" because prepareDirectory compares against
    // exactly that.
    if (state.installSubdir[0] == '\0') std::snprintf(state.installSubdir, sizeof state.installSubdir, "\\");
}

}  // namespace

bool makeInstallDirectory(const char* dosPath) {
    if (dos::makeDir(dosPath) == 0) return true;
    // Another installation (or the user) may have made it since it was looked for.
    dos::FindData found;
    // The search can also match an ordinary file of that name, so the directory bit decides.
    return dos::findFirst(dosPath, dos::attrDirectory | dos::attrHidden | dos::attrSystem, &found) == 0 &&
           (found.attrib & dos::attrDirectory) != 0;
}

namespace {

void prepareDirectory(InstallState& state) {
    std::snprintf(state.destinationPath, sizeof state.destinationPath, "%c:%s", driveLetter(state.targetDrive),
                  state.installSubdir);
    dos::FindData found;
    bool exists = dos::findFirst(state.destinationPath, 0x3F, &found) == 0;
    // A root directory has no entry of its own for findFirst to find, so "\" is taken as existing
    // without a search result.
    if (exists || std::strcmp(state.installSubdir, "\\") == 0) {
        dos::consolePrintf("\r\n\n   Beginning installation to existing %s\r\n\n", state.destinationPath);
    } else {
        dos::consolePrintf("\r\n\n   Creating directory %s\r\n", state.destinationPath);
        if (!makeInstallDirectory(state.destinationPath)) installError(ERROR_DIRECTORY);
    }

    dos::setDrive(state.targetDrive);
    // Entering the directory proves that it can be used before any file is copied.
    if (dos::changeDir(state.destinationPath) != 0) installError(ERROR_DIRECTORY);
    if (dos::getDrive() != state.targetDrive) installError(ERROR_DRIVE_NOT_FOUND);
    // The default drive goes back to the source once the destination has been tried.
    dos::setDrive(state.sourceDrive);
    dos::consoleWrite("   Copying files to destination \r\n");
}

}  // namespace

void runInstall(int argc, char** argv) {
    InstallState state;
    // Recorded before anything switches drives, since later steps use it to restore the default
    // drive.
    state.sourceDrive = dos::getDrive();
    installControlBreak();
    writeTitle();

    // Leaves room for a letter with or without its colon, as in "C" or "C:"; a longer argument
    // shows the usage text.
    if (argc < 2 || std::strlen(argv[1]) > 2) installError(ERROR_USAGE);
    // "c:" gives 'C' - 'A' = 2, the numbering setDrive and getDrive use.
    state.targetDrive = static_cast<unsigned char>(dos::upperAscii(argv[1][0])) - 'A';

    dos::FindData marker;
    // The name has no drive or path, so the installer has to be started from the directory that
    // holds this file.
    if (dos::findFirst("ADRLOAD.EXE", dos::attrHidden, &marker) != 0) installError(ERROR_USAGE);
    if (!driveReachable(state)) installError(ERROR_DRIVE_NOT_FOUND);

    checkFreeSpace(state);
    // Sets batchDir and noAutoexec, which writeBatchFiles reads later.
    checkAutoexecPath(state);
    confirmDrive(state);
    chooseSubdirectory(state);
    // Builds destinationPath from the chosen subdirectory, and copyFiles depends on it.
    prepareDirectory(state);
    copyFiles(state);

    writeBatchFiles(state);
    updateSetupRecord(state);
    showReleaseNotes(state);
}
