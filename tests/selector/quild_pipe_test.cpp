// QUILD with its standard input and output on pipes: keys as bytes, the screen
// printed as text at the end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/sandbox.h"

using testing_support::RunOptions;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Builds a 109-byte setup record with slot n switched on at byte 100 + n, so {0, 1, 4, 7} sets
// bytes 100, 101, 104 and 107. Slot 8 is the last that fits; a higher one would write past the
// string.
std::string record(const std::vector<int>& slots) {
    std::string bytes(109, '\0');
    bytes[1] = 7;
    bytes[6] = 7;
    for (int slot : slots) bytes[100 + slot] = 1;
    return bytes;
}

RunOptions optionsIn(const TempDir& dir, const std::string& input) {
    RunOptions options;
    options.workingDir = dir.path();
    options.input = input;
    options.env = {{"DOS_SOUND", "off"}, {"DOS_DRIVES", "C=" + dir.path()}, {"COMSPEC", ""}};
    options.timeoutSeconds = 20;
    return options;
}

TEST(QuildPipe, MissingSetupRecordEndsWithItsTwoLines) {
    TempDir dir;
    auto result = runBuilt("QUILD", optionsIn(dir, ""));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "\nUnable to open setup file\n"
              "Be sure to run INSTALL before attempting to run QUILD for the first time\n");
}

TEST(QuildPipe, EscAndTheEndOfInputQuitWithACleanScreen) {
    // A function key or arrow arrives as a zero byte and a scan code, so these strings need an
    // explicit length or they would end at the zero. The third input is a single F10, which only
    // moves the highlight; the end of the input then quits.
    for (std::string input : {std::string("\x1b"), std::string(), std::string("\0\x44", 2),
                              std::string("\0\x50\0\x48*", 5) + "\x1b"}) {
        TempDir dir;
        writeFile(dir / "SELPREFS.DAT", record({0, 1, 7, 8}));
        auto result = runBuilt("QUILD", optionsIn(dir, input));
        EXPECT_EQ(result.status, 0);
        // the screen is cleared at the end, so nothing of it is printed
        EXPECT_EQ(result.output.find("QUILD"), std::string::npos) << result.output;
    }
}

TEST(QuildPipe, AShortRecordStillStarts) {
    TempDir dir;
    // Fifty bytes stop short of the cursor byte at 99 and the slot bytes from 100 on.
    writeFile(dir / "SELPREFS.DAT", std::string(50, '\0'));
    auto result = runBuilt("QUILD", optionsIn(dir, "\r\r\x1b"));
    EXPECT_EQ(result.status, 0);
}

// The failure message takes exactly one key; the keys after it drive the menu again.
TEST(QuildPipe, AFailureWaitsForOneKeyThenTheMenuComesBack) {
    const std::string f1 = std::string("\0\x3b", 2), f2 = std::string("\0\x3c", 2);
    const std::string f5 = std::string("\0\x3f", 2), f8 = std::string("\0\x42", 2);
    struct Case {
        const char* name;
        std::string keys;
        bool helpRuns;
        bool phoneBookInstalled = true;
    };
    // In the first row F2 starts the failing child, x answers the message, one F1 moves to help,
    // the next chooses it and Esc quits. Without the x, the first F1 answers the message and the
    // second only moves, so help never runs.
    const Case cases[] = {
        // F2 is highlighted first, so one F2 chooses it
        {"failed child, a key, then F1 twice", f2 + "x" + f1 + f1 + "\x1b", true},
        {"failed child, and the first F1 is that key", f2 + f1 + f1 + "\x1b", false},
        {"no program in the slot", f5 + f5 + "x" + f1 + f1 + "\x1b", true},
        {"no COMSPEC for DOS access", f8 + f8 + "x" + f1 + f1 + "\x1b", true},
        {"missing program", "\r" + std::string("x") + f1 + f1 + "\x1b", true, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Slot 4 is switched on although no program belongs to it, which is what the F5 row needs.
        writeFile(dir / "SELPREFS.DAT", record({0, 1, 4, 7}));
        if (c.phoneBookInstalled) {
            writeFile(dir / "RNDL.COM", "#!/bin/sh\nexit 1\n");
            chmod((dir / "RNDL.COM").c_str(), 0755);
        }
        // The child writes to the same output pipe as QUILD, so its line in the result proves that
        // it ran.
        writeFile(dir / "HELP.EXE", "#!/bin/sh\necho help ran\nexit 0\n");
        chmod((dir / "HELP.EXE").c_str(), 0755);
        auto result = runBuilt("QUILD", optionsIn(dir, c.keys));
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.output.find("help ran") != std::string::npos, c.helpRuns) << c.name;
    }
}

}  // namespace
