// The selector's mouse calls: what each loads into the shared register block, what it
// hands back, and what it leaves there for the next call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dos/keyboard.h"
#include "dos/mouse_driver.h"
#include "dos/mouse_host.h"
#include "dos/speaker.h"
#include "mouse/mouse.h"
#include "textui/keys_sounds.h"

namespace {

// The calls under test pass everything through the shared mouseRegisters, whose contents outlive a
// call. Each test therefore starts with a zeroed block and a driver forced to be present, and
// tests that want no driver switch it off themselves.
class MouseCalls : public ::testing::Test {
protected:
    void SetUp() override {
        dos::mouseForceDriver(true);
        mouseRegisters = dos::MouseRegisters{};
    }
    void TearDown() override { dos::mouseForceDriver(false); }

    // Brings the driver to its starting state for tests that do not care about the two results.
    static void resetDriver() {
        std::int16_t status = 0;
        std::int16_t buttons = 0;
        mouseReset(&status, &buttons);
    }
};

TEST_F(MouseCalls, ResetReportsTheDriver) {
    // Both outputs start at 5, a value the reset does not return, so the checks prove they were
    // written.
    std::int16_t status = 5;
    std::int16_t buttons = 5;
    mouseReset(&status, &buttons);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(buttons, 3);
}

TEST_F(MouseCalls, WithoutADriverResetReportsZero) {
    dos::mouseForceDriver(false);
    mouseRegisters.bx = 0x0102;
    std::int16_t status = 5;
    std::int16_t buttons = 5;
    // The function number 0 loaded into AX comes back unchanged as the status when nobody answers,
    // and that is how a caller sees there is no driver.
    mouseReset(&status, &buttons);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(buttons, 0x0102) << "BX is what the block held before";
}

TEST_F(MouseCalls, RegistersACallDoesNotLoadKeepThePreviousValues) {
    // With no driver nothing answers, so the outputs are what earlier calls loaded.
    dos::mouseForceDriver(false);
    // This loads CX with 40 and DX with 80. mouseStatus then loads only AX and hands back CX and
    // DX, so the old position appears as its result.
    mouseSetPos(40, 80);
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t buttons = 0;
    mouseStatus(&x, &y, &buttons);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(mouseRegisters.ax, 3);

    mouseTextCursor(0, -1, 0x7700);
    std::int16_t horizontal = 0;
    std::int16_t vertical = 0;
    // The -1 went into CX as 0xFFFF and is read back as a signed number, so it is -1 again.
    mouseMotion(&horizontal, &vertical);
    EXPECT_EQ(horizontal, -1);
    EXPECT_EQ(vertical, 0x7700);
    EXPECT_EQ(mouseRegisters.bx, 0) << "the type stays in BX";
}

TEST_F(MouseCalls, ShowAndHideLoadOnlyTheFunction) {
    resetDriver();
    // The driver counts in pixels, eight to a text cell: 16 and 24 are the pointer's column 2 and
    // row 3, counted from 0.
    mouseSetPos(16, 24);
    mouseRegisters.si = 0x1111;
    mouseRegisters.di = 0x2222;
    mouseShow();
    EXPECT_EQ(mouseRegisters.ax, 1);
    EXPECT_EQ(mouseRegisters.cx, 16);
    EXPECT_EQ(mouseRegisters.dx, 24);
    EXPECT_EQ(mouseRegisters.si, 0x1111);
    EXPECT_EQ(mouseRegisters.di, 0x2222);
    int column = -1;
    int row = -1;
    EXPECT_TRUE(dos::mousePointerShown(&column, &row, nullptr, nullptr));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 3);
    mouseHide();
    EXPECT_EQ(mouseRegisters.ax, 2);
    EXPECT_FALSE(dos::mousePointerShown(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(MouseCalls, ExcludeHandsTopLeftBottomRightAsDxCxDiSi) {
    // Four different numbers, so that two swapped registers would be noticed.
    mouseExclude(1, 2, 3, 4);
    EXPECT_EQ(mouseRegisters.ax, 16);
    EXPECT_EQ(mouseRegisters.dx, 1);
    EXPECT_EQ(mouseRegisters.cx, 2);
    EXPECT_EQ(mouseRegisters.di, 3);
    EXPECT_EQ(mouseRegisters.si, 4);
}

TEST_F(MouseCalls, InputsGoToTheirRegisters) {
    struct Case {
        const char* name;
        void (*call)();
        std::uint16_t ax, bx, cx, dx;
    };
    // Negative inputs keep their 16-bit pattern: -8 becomes 65536 - 8 = 0xFFF8.
    const Case cases[] = {
        {"x range", [] { mouseXRange(8, 600); }, 7, 0, 8, 600},
        {"y range", [] { mouseYRange(-8, 160); }, 8, 0, 0xFFF8, 160},
        {"ratio", [] { mouseRatio(8, 24); }, 15, 0, 8, 24},
        {"text cursor", [] { mouseTextCursor(0, 0x70FF, 0x0F41); }, 10, 0, 0x70FF, 0x0F41},
        {"set position", [] { mouseSetPos(0, 0); }, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The block is zeroed for each case, so values from the case before cannot pass for ones
        // this call loaded.
        mouseRegisters = dos::MouseRegisters{};
        c.call();
        EXPECT_EQ(mouseRegisters.ax, c.ax) << c.name;
        EXPECT_EQ(mouseRegisters.bx, c.bx) << c.name;
        EXPECT_EQ(mouseRegisters.cx, c.cx) << c.name;
        EXPECT_EQ(mouseRegisters.dx, c.dx) << c.name;
    }
}

TEST_F(MouseCalls, SecondPressQueryCountsNothing) {
    resetDriver();
    dos::mouseReportButton(0, true, 79, 24);
    dos::mouseReportButton(0, false, 79, 24);

    std::int16_t status = -1;
    std::int16_t count = -1;
    std::int16_t x = -1;
    std::int16_t y = -1;
    // The query reports the presses since the last one and sets the count back to 0. The button is
    // already up, hence status 0, and cell (79, 24) is reported as 79 * 8 = 632 and 24 * 8 = 192.
    mousePress(0, &status, &count, &x, &y);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, 192);

    mousePress(0, &status, &count, &x, &y);
    EXPECT_EQ(count, 0);

    // Releases have a count of their own, which the two press queries have not touched.
    mouseRelease(0, &status, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, 192);
}

TEST_F(MouseCalls, StatusHandsBackPositionAndButtons) {
    resetDriver();
    dos::mouseReportButton(1, true, 10, 3);
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t buttons = 0;
    mouseStatus(&x, &y, &buttons);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 24);
    // The buttons are a bit mask: button 1 is bit 1, which gives 2.
    EXPECT_EQ(buttons, 2);
}

TEST_F(MouseCalls, HandCursorHandsOverThePointingHandThenShows) {
    resetDriver();
    // Values other than 0 are put in first, so the zeros found afterwards must have been loaded by
    // the call.
    mouseRegisters.bx = 0x5555;
    mouseRegisters.cx = 0x5555;
    mouseHandCursor();
    EXPECT_EQ(mouseRegisters.ax, 1) << "the show comes last";
    EXPECT_EQ(mouseRegisters.bx, 0) << "hot spot x";
    EXPECT_EQ(mouseRegisters.cx, 0) << "hot spot y";
    // The table's address is split over two registers, the low 16 bits in DX and the next 16 in
    // ES; the casts drop anything higher.
    std::uintptr_t table = reinterpret_cast<std::uintptr_t>(mousePointingHand);
    EXPECT_EQ(mouseRegisters.dx, static_cast<std::uint16_t>(table));
    EXPECT_EQ(mouseRegisters.es, static_cast<std::uint16_t>(table >> 16));
    EXPECT_TRUE(dos::mousePointerShown(nullptr, nullptr, nullptr, nullptr));

    const std::uint16_t expected[32] = {
        0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x1E00, 0x1200, 0x1200, 0x1200, 0x1200, 0x13FF, 0x1249, 0x1249,
        0xF249, 0x9001, 0x9001, 0x9001, 0x8001, 0x8001, 0x8001, 0xFFFF,
    };
    for (int i = 0; i < 32; ++i) EXPECT_EQ(mousePointingHand[i], expected[i]) << "word " << i;
}

// getKey clicks after each key, and this speaker swallows those calls so the test runs without
// sound or delay.
struct QuietSpeaker : dos::Speaker {
    void tone(int) override {}
    void silence() override {}
    void pause(int) override {}
};

TEST_F(MouseCalls, ClicksAmongTheKeysReachTheDriverAndAreNoKeys) {
    QuietSpeaker quiet;
    dos::useSpeaker(&quiet);
    resetDriver();
    // SGR reports count cells from 1 and number the right button 2.
    const std::string bytes = "\x1b[<0;11;6M\x1b[<0;11;6m\x1b[<2;80;25M\r";
    dos::useScriptedKeys(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(getKey(), KEY_ENTER);
    // The speaker is a local object, so it is unhooked before it goes out of scope.
    dos::useSpeaker(nullptr);

    std::int16_t status = 0;
    std::int16_t count = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    mousePress(0, &status, &count, &x, &y);
    EXPECT_EQ(status, 2) << "the right button is still down";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 10 * 8);
    EXPECT_EQ(y, 5 * 8);
    mousePress(1, &status, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, 192);
}

}  // namespace
