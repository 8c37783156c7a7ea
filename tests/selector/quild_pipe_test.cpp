// QUILD with its standard input and output on pipes: keys as bytes, the screen
// printed as text at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sandbox.h"

using testing_support::RunOptions;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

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
    writeFile(dir / "SELPREFS.DAT", std::string(50, '\0'));
    auto result = runBuilt("QUILD", optionsIn(dir, "\r\r\x1b"));
    EXPECT_EQ(result.status, 0);
}

TEST(QuildPipe, ChildFailuresWaitForAKeyThenTheMenuComesBack) {
    TempDir dir;
    writeFile(dir / "SELPREFS.DAT", record({1, 4, 7}));
    // F2 twice (missing program), a key, F5 twice (no program), a key, F8 twice
    // (no COMSPEC), a key, then Esc
    std::string keys = std::string("\0\x3c\0\x3c", 4) + "x" + std::string("\0\x3f\0\x3f", 4) + "x" +
                       std::string("\0\x42\0\x42", 4) + "x\x1b";
    auto result = runBuilt("QUILD", optionsIn(dir, keys));
    EXPECT_EQ(result.status, 0);
}

}  // namespace
