// KNOBS as a user runs it in an 80 x 25 terminal: making a record from nothing,
// changing colours and the clock with keys and the mouse, QUILD showing them, and
// KNOBS started from QUILD's F9 taking effect when it returns.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/sandbox.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

using namespace testing_support;

namespace {

// Rows of the fields on the screen.
constexpr int schemeThreeBackgroundRow = 9;
constexpr int clockRow = 12;
constexpr int valueColumn = 42;

std::string quildRecord() {
    std::string bytes(109, '\0');
    const char start[] = {1, 7, 0, 15, 1, 0, 7, 14, 4, 0, 1, 0};
    bytes.replace(0, sizeof start, start, sizeof start);
    for (int slot : {0, 1, 7, 8}) bytes[100 + slot] = 1;
    return bytes;
}

// Whether the captured row (with escapes) sets the background colour anywhere: SGR
// 40-47 alone or as the last of several numbers.
bool rowHasBackground(const std::string& capturedWithEscapes, int row, int colour) {
    std::size_t start = 0;
    for (int r = 1; r < row && start != std::string::npos; ++r) start = capturedWithEscapes.find('\n', start) + 1;
    std::size_t end = capturedWithEscapes.find('\n', start);
    std::string line = capturedWithEscapes.substr(start, end - start);
    std::string code = std::to_string(40 + colour) + "m";
    for (const char* lead : {"\033[", ";"})
        if (line.find(lead + code) != std::string::npos) return true;
    return false;
}

class KnobsTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "no tmux";
    }

    std::unique_ptr<TmuxSession> start(const std::string& program, const std::string& waitText,
                                       const std::string& term = "") {
        std::vector<std::pair<std::string, std::string>> env = {
            {"DOS_SOUND", "off"}, {"COMSPEC", ""}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
        if (!term.empty()) env.push_back({"TERM", term});
        auto session = std::make_unique<TmuxSession>("'" + programPath(program) + "'", dir.path(), env);
        EXPECT_TRUE(session->waitFor(waitText)) << session->capture();
        return session;
    }

    // Keys one after another, as typed.
    static void press(TmuxSession& session, const std::vector<std::string>& keys) {
        for (const std::string& key : keys) session.sendKeys({key});
    }

    std::string record() { return readFile(dir / "SELPREFS.DAT"); }

    TempDir dir;
};

TEST_F(KnobsTerminal, MakesARecordFromNothing) {
    auto session = start("KNOBS", "Arrow keys choose a field");
    std::string screen = waitForAt(*session, 31, 1, "QUILD Setup Utility");
    EXPECT_EQ(textAt(screen, 3, 3, 28), "Colour display (0 no, 1 yes)");
    EXPECT_EQ(textAt(screen, valueColumn, 3, 3), "  1");
    EXPECT_EQ(textAt(screen, 3, 23, 13), "F9  KNOBS.EXE");
    EXPECT_EQ(textAt(screen, 46, 4, 8), " Sample ");
    EXPECT_EQ(textAt(screen, 58, 3, 1), "┌");
    EXPECT_EQ(textAt(screen, 60, 12, 15), "Done/Quit - F10");
    EXPECT_FALSE(fileExists(dir / "SELPREFS.DAT")) << "nothing is written before F10";
    // Ctrl-C is an ordinary key here, as in QUILD: it neither ends nor changes anything
    session->sendKeys({"C-c"});
    session->sendKeys({"F10"});
    EXPECT_EQ(session->waitExit(), 0);
    std::string bytes = record();
    ASSERT_EQ(bytes.size(), 109u);
    EXPECT_EQ(bytes[0], 1) << "tmux shows colours";
    EXPECT_EQ(bytes[10], 1);
    EXPECT_EQ(bytes[11], 5);
    EXPECT_EQ(bytes.substr(100), std::string("\1\1\0\0\0\0\0\1\1", 9));
}

TEST_F(KnobsTerminal, OnATerminalWithoutColoursTheNewRecordSaysSo) {
    auto session = start("KNOBS", "Arrow keys choose a field", "vt100");
    session->sendKeys({"F10"});
    EXPECT_EQ(session->waitExit(), 0);
    std::string bytes = record();
    ASSERT_EQ(bytes.size(), 109u);
    EXPECT_EQ(bytes[0], 0);
}

TEST_F(KnobsTerminal, ColourAndClockChangedWithKeysAndTheMouseThenQuildShowsThem) {
    writeFile(dir / "SELPREFS.DAT", quildRecord());
    auto session = start("KNOBS", "Arrow keys choose a field");
    // scheme 3's background (the menu items) with the keys: six rows down, 2 (green)
    press(*session, {"Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(session->waitFor("Type new text")) << session->capture();
    session->sendKeys({"-l", "2"});
    session->sendKeys({"Enter"});
    waitForAt(*session, valueColumn, schemeThreeBackgroundRow, "  2");
    // the clock with the mouse: a click on its row starts the edit
    session->sendKeys({"-l", "\033[<0;10;" + std::to_string(clockRow) + "M"});
    session->sendKeys({"-l", "\033[<0;10;" + std::to_string(clockRow) + "m"});
    ASSERT_TRUE(session->waitFor("Type new text")) << session->capture();
    session->sendKeys({"-l", "0"});
    session->sendKeys({"Enter"});
    std::string screen = waitForAt(*session, valueColumn, clockRow, "  0");
    EXPECT_EQ(textAt(screen, valueColumn, clockRow, 3), "  0") << screen;
    // and saved with a click on the legend's "Done/Quit - F10"
    session->sendKeys({"-l", "\033[<0;65;12M"});
    session->sendKeys({"-l", "\033[<0;65;12m"});
    EXPECT_EQ(session->waitExit(), 0) << session->capture();
    std::string expected = quildRecord();
    expected[6] = 2;
    expected[10] = 0;
    EXPECT_EQ(record(), expected);

    auto quild = start("QUILD", "Run an application");
    screen = waitForAt(*quild, 19, 11, " QUILD Help Utility");
    EXPECT_EQ(textAt(screen, 2, 1, 10), std::string(10, ' ')) << "no date";
    EXPECT_EQ(textAt(screen, 71, 1, 9), std::string(9, ' ')) << "no time";
    EXPECT_TRUE(rowHasBackground(quild->capture(true), 11, 2)) << "the menu items on green";
    quild->sendKeys({"Escape"});
    EXPECT_EQ(quild->waitExit(), 0);
}

TEST_F(KnobsTerminal, StartedFromQuildsF9ItTakesEffectWhenItReturns) {
    writeFile(dir / "SELPREFS.DAT", quildRecord());
    writeFile(dir / "KNOBS.EXE", readFile(programPath("KNOBS")));
    chmod((dir / "KNOBS.EXE").c_str(), 0755);
    auto quild = start("QUILD", "Run an application");
    std::string screen = waitForAt(*quild, 79, 1, "M");
    EXPECT_EQ(textAt(screen, 79, 1, 1), "M") << "the clock is shown";
    press(*quild, {"F9", "F9"});
    ASSERT_TRUE(quild->waitFor("QUILD Setup Utility")) << quild->capture();
    ASSERT_TRUE(quild->waitFor("Arrow keys choose a field"));
    // the clock row, from the first: nine down
    for (int i = 0; i < 9; ++i) quild->sendKeys({"Down"});
    quild->sendKeys({"Enter"});
    ASSERT_TRUE(quild->waitFor("Type new text"));
    quild->sendKeys({"-l", "0"});
    quild->sendKeys({"Enter"});
    waitForAt(*quild, valueColumn, clockRow, "  0");
    quild->sendKeys({"F10"});
    ASSERT_TRUE(quild->waitFor("QUILD Application Selector")) << quild->capture();
    screen = waitForAt(*quild, 71, 1, std::string(9, ' '));
    EXPECT_EQ(textAt(screen, 71, 1, 9), std::string(9, ' ')) << screen;
    EXPECT_EQ(textAt(screen, 2, 1, 10), std::string(10, ' ')) << screen;
    EXPECT_EQ(record()[10], 0);
    quild->sendKeys({"Escape"});
    EXPECT_EQ(quild->waitExit(), 0);
}

}  // namespace
