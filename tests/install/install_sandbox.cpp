/*
 * Lays out a diskette and a hard disk as two folders and builds the environment that shows them to
 * INSTALL as drives A: and C:. The constructor fills the diskette, a test may then add an
 * AUTOEXEC.BAT or other release notes, and run() starts the program with options() plus the keys
 * to type. The free functions build expected file contents and screen texts from their arguments
 * alone, so they need no sandbox.
 */
#include "tests/install/install_sandbox.h"

#include <cstdio>

namespace install_tests {

namespace {

// INFO.TXT is absent here because writeInfo makes it, with as many lines as the test asks for.
const char* const diskNames[] = {
    "RNDL.COM", "RNDL", "DEFAULT.PBF", "RNDLHLP.BIN", "QUILDTUP.BIN", "FIRST.PDV", "SECOND.PDV",
    "RONDELLA.DOC", "GLIMPSER.EXE", "READ.ME", "ADDRESS.PBK", "QUILD.EXE", "ADRLOAD.EXE",
};

}  // namespace

std::string diskContents(const std::string& name) { return "diskette copy of " + name + "\r\n"; }

std::string infoLine(int number) {
    char line[64];
    std::snprintf(line, sizeof line, "Release note line %02d.", number);
    return line;
}

InstallSandbox::InstallSandbox(int infoLines) {
    makeDirs(floppy());
    makeDirs(hd());
    for (const char* name : diskNames) writeFile(floppyFile(name), diskContents(name));
    std::vector<std::string> lines;
    for (int i = 1; i <= infoLines; ++i) lines.push_back(infoLine(i));
    writeInfo(lines);
}

// The bytes go in as given, so the caller supplies the line ends. The constructor writes no
// AUTOEXEC.BAT.
void InstallSandbox::writeAutoexec(const std::string& bytes) const { writeFile(hdFile("AUTOEXEC.BAT"), bytes); }

void InstallSandbox::writeInfo(const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    writeFile(floppyFile("INFO.TXT"), text);
}

// The free space belongs to C:'s entry, as in "C=...,free=500000". The default lies well above the
// 600000 bytes named in spaceText, so a test of a full disk must pass a smaller number.
testing_support::RunOptions InstallSandbox::options(std::vector<std::string> args, long long freeBytes) const {
    testing_support::RunOptions run;
    run.args = std::move(args);
    run.workingDir = floppy();
    run.env = {
        {"DOS_DRIVES", "A=" + floppy() + ";C=" + hd() + ",free=" + std::to_string(freeBytes)},
        {"COMSPEC", testing_support::programPath("COMMAND")},
    };
    return run;
}

RunResult InstallSandbox::run(std::vector<std::string> args, const std::string& keys, long long freeBytes) const {
    testing_support::RunOptions run = options(std::move(args), freeBytes);
    run.input = keys;
    return runBuilt("INSTALL", run);
}

std::string titleText() {
    return "\r\n\n           ***      QUILD RONDELLA installation utility      ***\r\n\n"
           "   Status\r\n"
           "   " + std::string(70, '=') + "\r\n";
}

std::string usageText() {
    return "\r\n"
           "To install RONDELLA on your hard disk, place the RONDELLA\r\n"
           "diskette in a drive and change the DOS default disk to that drive.\r\n"
           "For example, place the diskete in the A drive, then type:\r\n\n"
           "     A:\r\n\n"
           "and press the Enter key.  To start the installation, type:\r\n\n"
           "     INSTALL d:\r\n\n"
           "where d represents the drive letter designation for the hard disk you want\r\n"
           "to install RONDELLA on, the press Enter to begin.\r\n\n";
}

std::string spaceText(unsigned long found) {
    return "   Scanning destination for free space ...\r\n   " + std::to_string(found) +
           " bytes found - 600000 bytes required ... ";
}

// The first literal must become a std::string: a plain literal plus a char would move a pointer
// instead of appending the letter.
std::string verifyText(char drive) {
    return std::string("   Verify: Installation on drive ") + drive + ":  Is this OK [Y/N]? ";
}

std::string subdirPromptText(char drive) {
    return std::string("\r\n\n   RONDELLA will be installed on subdirectory \\QUILD\r\n") +
           "   To change, edit the subdirectory name, then press Enter, or\r\n"
           "   Simply press Enter to accept.\r\n"
           "\r\n   ===> Install on: " + drive + ":";
}

std::string abortText() { return "\r\n\nAborting ...\r\n\n"; }

std::string batchIntroText() {
    return "\r\n\n\n Batch files help you start RONDELLA utilities from any subdirectory\r\n"
           " or disk drive.  To be use these files, you must have a PATH defined.\r\n";
}

std::string batchPromptText() {
    return " By default these will install in the first directory found in your PATH.\r\n"
           " To change, edit the entry below, then press Enter.  To accept as is, press\r\n"
           " Enter now.\r\n\n"
           "      Batch Dir => ";
}

std::string completionText() { return "\r\n\r\n   File installation is complete\r\n"; }

// Pieces bring their own line ends. The count is tested before a piece is added, so a pause
// appears only when more follows: 20 pieces give none, 40 give one, and 45 give two, before the
// 21st and the 41st.
std::string releaseNotesText(const std::vector<std::string>& pieces) {
    std::string text = "\r\n             INFO.TXT Information for Release 1.2 of RONDELLA\r\n\n";
    int count = 0;
    for (const std::string& piece : pieces) {
        if (count == 20) {
            // The 49 spaces equal the pause line's length, 23 blanks and 26 characters of text.
            text += "                       Press a key when ready ..." + std::string(49, ' ');
            count = 0;
        }
        text += piece;
        ++count;
    }
    return text;
}

std::string copyEcho(const std::string& name, const std::string& destination) {
    char line[128];
    // The name is padded to 20 columns, so RNDL.COM gets 12 blanks before the separating space; a
    // longer name is not cut.
    std::snprintf(line, sizeof line, "   COPY A:\\%-20s %s ", name.c_str(), destination.c_str());
    return line;
}

}  // namespace install_tests
