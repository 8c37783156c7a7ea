// The prompt's "$" codes, DATE and TIME under a clock the test sets.
#include <gtest/gtest.h>

#include <string>

#include "command/prompt.h"
#include "command/run_line.h"
#include "dos/clock.h"
#include "tests/command/command_fixture.h"

namespace {

using namespace command_testing;

// Always returns the same moment, 20 December 2026, a Sunday. The one-digit hour, minute and
// second show the padding: a blank before the hour, zeros before the others.
struct FixedClock : dos::Clock {
    void now(dos::DosDate* date, dos::DosTime* time) override {
        *date = dos::DosDate{2026, 12, 20};
        *time = dos::DosTime{9, 5, 7, 42};
    }
};

class PromptCodes : public DrivesFixture {
protected:
    FixedClock clock;
    void SetUp() override {
        DrivesFixture::SetUp();
        dos::useClock(&clock);
    }
    // The clock layer was given the address of a member of this fixture, so it must let go of it
    // before the fixture is destroyed.
    void TearDown() override {
        dos::useClock(nullptr);
        DrivesFixture::TearDown();
    }
};

TEST_F(PromptCodes, EachCode) {
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    struct Case {
        const char* codes;
        const char* shown;
    };
    // Codes work in either case. "$q$$$l$b" splits into $q, $$, $l and $b, giving "=$<|". An
    // unknown code such as $x, and a "$" with nothing after it, add nothing.
    const Case cases[] = {
        {"$P$G", "C:\\QUILD>"},
        {"$n$g", "C>"},
        {"$d", "Sun 12-20-2026"},
        {"$t", " 9:05:07.42"},
        {"[$q$$$l$b]", "[=$<|]"},
        {"a$_b", "a\r\nb"},
        {"$e[1m$h", "\x1b[1m\b"},
        {"$v", "QUILD command interpreter version 1.0"},
        {"$x$", ""},
    };
    for (const Case& c : cases) {
        char out[128];
        command::expandPrompt(c.codes, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.codes;
    }
}

TEST_F(PromptCodes, DateAndTimeShowTheClock) {
    // take() hands over the output so far and empties it, so each check sees one command's text
    // alone.
    command::Session session{};
    EXPECT_EQ(command::runLine("DATE", &session), 0);
    EXPECT_EQ(take(), "Current date is Sun 12-20-2026\r\n");
    EXPECT_EQ(command::runLine("TIME", &session), 0);
    EXPECT_EQ(take(), "Current time is  9:05:07.42\r\n");
}

}  // namespace
