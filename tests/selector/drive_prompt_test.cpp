// The drive-error prompt as the DOS layer's critical-error handler: what it shows,
// which events end it, and what the failed operation then does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/critical_error.h"
#include "dos/dos_error.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/key_codes.h"
#include "dos/keyboard.h"
#include "dos/screen.h"
#include "selector/drive_prompt.h"
#include "tests/selector/scripted_world.h"
#include "tests/support/sandbox.h"

using scripted::screenRow;
using scripted::world;

namespace {

const std::string promptLine = "Press Enter to retry, ESC to abort";
const std::string f1("\0\x3b", 2);
const std::string f10("\0\x44", 2);

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// C: on a folder that is there, B: on one that is not; the prompt installed and the
// current window the selector's home window with its cursor on its third row.
class DrivePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        stick = hd.path() + "/stick";
        std::string map = "C=" + hd.path() + ";B=" + stick;
        ASSERT_TRUE(dos::initDrives(map.c_str(), hd.path().c_str()));
        dos::setCriticalErrorHandler(drivePrompt);
        dos::setWindow(1, 2, 80, 25);
        dos::gotoXY(1, 3);
        dos::writeText("    Loading ...");
    }
    void TearDown() override {
        dos::setCriticalErrorHandler(nullptr);
        dos::initDrives(nullptr, "/");
    }
    testing_support::TempDir hd;
    std::string stick;
};

TEST_F(DrivePrompt, EscFailsTheOperationWithTwo) {
    scripted::typeKeys("\x1b");
    dos::setDosError(0);
    EXPECT_EQ(dos::changeDir("B:\\"), -1);
    EXPECT_EQ(dos::lastDosError(), DRIVE_PROMPT_ABORTED);
    // at the cursor of the window: after the text there, then on the next row
    EXPECT_EQ(trimmed(screenRow(4)), "    Loading ...Drive B not ready");
    EXPECT_EQ(trimmed(screenRow(5)), promptLine);
    EXPECT_EQ(dos::whereX(), 1);
    EXPECT_EQ(dos::whereY(), 5);
}

TEST_F(DrivePrompt, EnterRetriesAndTheOperationGoesOnOnceTheDriveIsBack) {
    scripted::typeKeys("\r");
    // the Enter comes only after the stick is back
    world.keysVisible = false;
    world.onWait.push_back([this] {
        std::filesystem::create_directories(stick);
        testing_support::writeFile(stick + "/SELPREFS.DAT", "x");
        world.keysVisible = true;
    });
    ASSERT_NE(dos::FileHandle(dos::openFile("B:\\SELPREFS.DAT", "rb")), nullptr);
    EXPECT_EQ(trimmed(screenRow(4)), "    Loading ...Drive B not ready");
    EXPECT_EQ(trimmed(screenRow(5)), promptLine);
}

TEST_F(DrivePrompt, EnterWithTheDriveStillMissingAsksAgain) {
    scripted::typeKeys("\r\x1b");
    EXPECT_EQ(dos::changeDir("B:\\"), -1);
    EXPECT_EQ(trimmed(screenRow(5)), promptLine);
    EXPECT_EQ(trimmed(screenRow(6)), "Drive B not ready");
    EXPECT_EQ(trimmed(screenRow(7)), promptLine);
}

TEST_F(DrivePrompt, AnswersThroughTheHookForEachDriveAndKind) {
    const struct {
        const char* title;
        std::uint16_t deviceWord;
        std::string keys;
        bool retry;
        int failValue;
        std::string shown;  // row 4 after the prompt; empty: nothing shown
    } cases[] = {
        {"drive A, Enter", 0, "\r", true, 0, "    Loading ...Drive A not ready"},
        {"drive B, Esc", 1, "\x1b", false, 2, "    Loading ...Drive B not ready"},
        {"drive C while writing, Enter", dos::DEVICE_WRITING | 2, "\r", true, 0, "    Loading ...Drive C not ready"},
        {"other keys, then Enter", 0, "x" + f1 + f10 + " \r", true, 0, "    Loading ...Drive A not ready"},
        {"other keys, then Esc", 0, "x" + f1 + f10 + " \x1b", false, 2, "    Loading ...Drive A not ready"},
        {"not a disk", dos::DEVICE_NOT_A_DISK | 1, "\r", false, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SetUp();
        scripted::typeKeys(c.keys + "z");
        dos::CriticalAnswer answer = dos::raiseCriticalError(dos::CRITICAL_DRIVE_NOT_READY, c.deviceWord);
        EXPECT_EQ(answer.retry, c.retry);
        if (!c.retry) {
            EXPECT_EQ(answer.failValue, c.failValue);
        }
        if (c.shown.empty()) {
            EXPECT_EQ(trimmed(screenRow(4)), "    Loading ...");
            EXPECT_EQ(trimmed(screenRow(5)), "");
            EXPECT_EQ(dos::readKey(), c.keys[0]) << "no key is read";
        } else {
            EXPECT_EQ(trimmed(screenRow(4)), c.shown);
            EXPECT_EQ(trimmed(screenRow(5)), promptLine);
            EXPECT_EQ(dos::readKey(), 'z') << "the prompt reads up to the key that ends it";
        }
    }
}

}  // namespace
