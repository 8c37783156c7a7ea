// HELP's screens on the headless screen, driven by scripted keys: the topics menu and
// its choices, a topic's pages and where each paging key leads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dos/keyboard.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "dos/speaker.h"
#include "help/help_file.h"
#include "help/help_screens.h"
#include "tests/support/sandbox.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

// Each test starts from a freshly written help file with three topics, queues a string of keys,
// runs a screen function and then reads the characters left in the screen cells. The fixture
// parses the file and builds the menu in SetUp, so a test only has to queue its keys before it
// opens a screen. Once the keys run out the keyboard delivers Esc, which lets a screen end without
// one in the script. The speaker with empty methods keeps tones and pauses from taking effect.
struct SilentSpeaker : dos::Speaker {
    void tone(int) override {}
    void silence() override {}
    void pause(int) override {}
};

std::string screenRow(int row) {
    std::string text;
    for (int column = 1; column <= dos::screenColumns; ++column)
        text += static_cast<char>(dos::screenCell(column, row) & 0xFF);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The text inside the topic frame on a screen row (columns 3-78), trailing blanks dropped.
std::string textRow(int row) {
    // Index 2 is column 3. substr throws when the row has fewer than two characters left after
    // trimming, so this is for rows that carry the frame.
    std::string text = screenRow(row).substr(2, 76);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The length is given because the first byte is zero; built from the bare literal, each string
// would be empty.
const std::string pgDn("\0\x51", 2), pgUp("\0\x49", 2), home("\0\x47", 2), end("\0\x4f", 2);
const std::string f1("\0\x3b", 2), f2("\0\x3c", 2), f3("\0\x3d", 2), f10("\0\x44", 2);
const std::string down("\0\x50", 2), up("\0\x48", 2);

class HelpScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dos::useSpeaker(&speaker);
        dos::keyboardSetup({dos::ProgramKind::fullScreen, dos::EndOfInput::escape, false});
        dos::screenReset();
        // The record and the variables below are globals that outlive a test, so each test sets
        // them again.
        setupRecord = {};
        setupRecord.bytes[1] = 7;  // scheme 1: light grey on black
        colourDisplay = 0;
        clockShown = 0;
        idleBlankMinutes = 0;
        mousePresent = 0;

        // Topic "Long": 50 numbered lines, so three pages of 19; "Short": one line.
        std::string text = "@Long\n";
        for (int i = 1; i <= 50; ++i) text += "line " + std::to_string(i) + "\n";
        text += "@Short\nonly line\n@Third\nthird\n";
        testing_support::writeFile(dir / "QUILDTUP.BIN", text);
        ASSERT_EQ(readHelpFile((dir / "QUILDTUP.BIN").c_str(), *file), HELP_FILE_READ);
        buildTopicsMenu(*file, menu);
    }
    void TearDown() override {
        // The key buffer and the speaker are members of the fixture, so both are withdrawn before
        // they are destroyed.
        dos::useScriptedKeys(nullptr, 0);
        dos::useSpeaker(nullptr);
    }
    // Replaces whatever an earlier call queued. The size is passed because extended keys contain
    // zero bytes.
    void type(const std::string& keys) {
        scripted = keys;
        dos::useScriptedKeys(scripted.data(), static_cast<int>(scripted.size()));
    }

    SilentSpeaker speaker;
    testing_support::TempDir dir;
    std::unique_ptr<HelpFile> file = std::make_unique<HelpFile>();
    MenuList menu;
    std::string scripted;
};

TEST_F(HelpScreens, TheTopicsMenu) {
    chooseTopic(menu, 0);  // no keys: the end of input is Esc
    EXPECT_EQ(screenRow(1).substr(31), "QUILD Help Utility");
    EXPECT_NE(screenRow(8).find("QUILD Help Topics"), std::string::npos) << screenRow(8);
    EXPECT_EQ(screenRow(10), "                 \xBA Long  . . . . . . . . . . . . . . . . . F1 \xBA");
    EXPECT_EQ(screenRow(11), "                 \xBA Short . . . . . . . . . . . . . . . . . F2 \xBA");
    EXPECT_EQ(screenRow(13), "                 \xBA Leave Help  . . . . . . . . . . . . .  F10 \xBA");
    EXPECT_EQ(screenRow(25), "           Choose a topic by pressing the corresponding function key");
    // Items count from 1: three topics and the Leave row. Equal widths keep the right-hand bar in
    // one column.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(std::string(menu.items[i]).size(), 44u) << menu.items[i];
}

TEST_F(HelpScreens, ChoosingATopic) {
    // Topics count from 0 here, so F2 stands for 1, and -1 means leaving. In the case that goes
    // round, Up from topic 0 reaches the Leave row, the second Up reaches topic 2 and Enter takes
    // it.
    struct Case {
        const char* name;
        std::string keys;
        int highlighted;
        int chosen;
    };
    const Case cases[] = {
        {"a function key twice", f2 + f2, 0, 1},
        {"a function key, then Enter", f3 + "\r", 0, 2},
        {"Enter on the highlighted topic", "\r", 1, 1},
        {"Up from the first topic goes round by the Leave row", up + up + "\r", 0, 2},
        {"down to the Leave row and Enter", down + down + down + "\r", 0, -1},
        {"Esc", "\x1b", 0, -1},
        {"F10 leaves at once", f10, 2, -1},
        {"a star only puts the highlight back", "*\r", 2, 2},
        {"keys of no topic do nothing", "x" + std::string("\0\x3f", 2) + f1 + f1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.keys);
        EXPECT_EQ(chooseTopic(menu, c.highlighted), c.chosen);
    }
}

// The page a topic shows once the keys are read, and the last key is Esc.
TEST_F(HelpScreens, PagingATopic) {
    struct Case {
        const char* name;
        std::string keys;
        int firstLine;  // the number of the first line on the page
        int page;
    };
    // With 19 lines to a page, page p starts at line (p - 1) * 19 + 1, which gives 1, 20 and 39.
    const Case cases[] = {
        {"the first page to begin with", "", 1, 1},
        {"PgDn", pgDn, 20, 2},
        {"PgDn to the last page, which is not full", pgDn + pgDn, 39, 3},
        {"PgDn past the last page stays", pgDn + pgDn + pgDn, 39, 3},
        {"PgUp back", pgDn + pgDn + pgUp, 20, 2},
        {"PgUp on the first page stays", pgUp, 1, 1},
        {"End", end, 39, 3},
        {"Home from the last page", end + home, 1, 1},
        {"other keys change nothing", pgDn + "x" + down + f2, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.keys + "\x1b");
        showTopic(*file, 0);
        EXPECT_EQ(screenRow(3).find(" Long "), 36u) << screenRow(3);
        EXPECT_EQ(textRow(4), "line " + std::to_string(c.firstLine));
        EXPECT_EQ(screenRow(25).substr(63), "Page  " + std::to_string(c.page) + " of  3");
    }
}

TEST_F(HelpScreens, ALastPageShowsBlankRowsBelowItsText) {
    type(end + "\x1b");
    showTopic(*file, 0);
    EXPECT_EQ(textRow(4 + 11), "line 50");
    EXPECT_EQ(screenRow(4 + 12), "\xBA" + std::string(77, ' ') + "\xBA");
    EXPECT_EQ(screenRow(23).substr(0, 2), "\xC8\xCD");
    EXPECT_EQ(screenRow(24), "");

    type("\x1b");
    showTopic(*file, 1);
    EXPECT_EQ(textRow(4), "only line");
    EXPECT_EQ(screenRow(25).substr(63), "Page  1 of  1");
}

}  // namespace
