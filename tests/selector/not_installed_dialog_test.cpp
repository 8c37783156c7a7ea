// The not-installed dialog: what it shows while it waits, and everything it covered
// and changed put back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dos/keyboard.h"
#include "dos/screen.h"
#include "tests/selector/scripted_world.h"
#include "textui/not_installed_dialog.h"
#include "textui/toolkit_state.h"

using scripted::attributeAt;
using scripted::screenText;
using scripted::world;

namespace {

// Every row but the top one, where the event reader writes the date and the time.
std::vector<std::uint16_t> screenBelowTheClock() { return scripted::screenCells(2); }

class NotInstalledDialog : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        homeWindow = {1, 2, 80, 25, 7, 3, 1, 1};
        scripted::paintDistinctScreen();
        dos::setWindow(5, 6, 70, 22);
        dos::setTextAttr(0x2C);
        dos::gotoXY(7, 4);
        dos::useScriptedKeys("x", 1);
    }
};

TEST_F(NotInstalledDialog, ShowsItsMessageUntilAKeyThenPutsEverythingBack) {
    colourDisplay = 1;
    const std::vector<std::uint16_t> before = screenBelowTheClock();
    std::vector<std::string> shown;
    std::vector<int> colours;
    world.onSleep = [&](int) {
        for (int row = 8; row <= 11; ++row) shown.push_back(screenText(19, row, 44));
        colours = {attributeAt(19, 8), attributeAt(20, 8), attributeAt(23, 9), attributeAt(62, 11)};
        world.keysVisible = true;
    };
    notInstalledDialog();

    const std::vector<std::string> expected = {
        " \xC9" + std::string(40, '\xCD') + "\xBB ",
        " \xBA  The option selected is not installed  \xBA ",
        " \xBA         Press a key to continue        \xBA ",
        " \xC8" + std::string(40, '\xCD') + "\xBC ",
    };
    EXPECT_EQ(shown, expected);
    // white on red, the cleared edges red behind the text colour that was current
    EXPECT_EQ(colours, (std::vector<int>{0x4C, 0x4F, 0x4F, 0x4C}));

    EXPECT_EQ(screenBelowTheClock(), before);
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 5);
    EXPECT_EQ(info.winTop, 6);
    EXPECT_EQ(info.winRight, 70);
    EXPECT_EQ(info.winBottom, 22);
    EXPECT_EQ(info.attribute, 0x2C);
    EXPECT_EQ(info.curX, 7);
    EXPECT_EQ(info.curY, 4);
    EXPECT_TRUE(dos::inputEnded()) << "the key was taken";
}

TEST_F(NotInstalledDialog, WithoutColourTheDialogIsWhiteOnBlack) {
    colourDisplay = 0;
    int frame = -1;
    int edge = -1;
    world.onSleep = [&](int) {
        frame = attributeAt(20, 8);
        edge = attributeAt(19, 8);
        world.keysVisible = true;
    };
    notInstalledDialog();
    EXPECT_EQ(frame, 0x0F);
    EXPECT_EQ(edge, 0x2C) << "cleared in the colours that were current";
}

}  // namespace
