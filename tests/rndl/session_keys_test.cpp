// The Browse list's highlight: the moving keys and the typed jump keep it on the list
// and on the screen, whatever the size of the book.
#include <string>
#include <vector>

#include "rndl/session.h"
#include "dos/key_codes.h"
#include "tests/rndl/book_fixture.h"

namespace {

using rndl_test::defaultEntry;

// Each test fills one session with a generated book, sends it keys and reads back the current
// entry, the top row and the typed text. The session is shared state: loadCount replaces its book
// and resets its position, after which the effects of the keys add up until the next load.
// TearDown releases the book before the base fixture cleans up.
class SessionKeys : public rndl_test::BookTest {
protected:
    // Entries are named N000, N001 and so on, so an index can be read from a name: N047 is entry
    // 47. A failed ASSERT here leaves only this method, not the calling test.
    void loadCount(int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "N%03d", i);
            bytes += defaultEntry({name});
        }
        releaseBook(&session.book);
        write(bytes);
        ASSERT_EQ(loadBook("C:\\BOOK.PBK", &session.book), BOOK_LOADED);
        session.current = session.top = 0;
        session.typed[0] = '\0';
    }
    void TearDown() override {
        releaseBook(&session.book);
        BookTest::TearDown();
    }
    RndlSession session{};
};

TEST_F(SessionKeys, MovingKeysKeepTheHighlightOnTheListAndShown) {
    struct Case {
        int entries;
        std::vector<KeyCode> keys;
        int current, top;
    };
    // A page moves current and top together by 20, so END then PGUP goes from 49/30 to 29/10. With
    // 50 entries top stops at 50 - 20 = 30. KEY_UP from 20/20 pulls top along to 19.
    const std::vector<Case> cases = {
        {50, {KEY_UP}, 0, 0},
        {50, {KEY_DOWN, KEY_DOWN}, 2, 0},
        {50, {KEY_PGDN}, 20, 20},
        {50, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 49, 30},
        {50, {KEY_END}, 49, 30},
        {50, {KEY_END, KEY_PGUP}, 29, 10},
        {50, {KEY_END, KEY_HOME}, 0, 0},
        {50, {KEY_PGDN, KEY_UP}, 19, 19},
        {5, {KEY_PGDN}, 4, 0},
        {5, {KEY_END, KEY_DOWN}, 4, 0},
        {0, {KEY_DOWN, KEY_END, KEY_PGDN}, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.entries << " entries, " << test.keys.size() << " keys");
        loadCount(test.entries);
        for (KeyCode key : test.keys) EXPECT_TRUE(moveHighlight(session, key));
        EXPECT_EQ(session.current, test.current);
        EXPECT_EQ(session.top, test.top);
    }
    EXPECT_FALSE(moveHighlight(session, KEY_F3));
}

TEST_F(SessionKeys, TypedTextJumpsAndBackspaceShortensIt) {
    loadCount(50);
    for (char letter : std::string("n04")) EXPECT_TRUE(typeToJump(session, letter));
    EXPECT_STREQ(session.typed, "n04");
    EXPECT_EQ(session.current, 40);
    EXPECT_TRUE(typeToJump(session, '7'));
    EXPECT_EQ(session.current, 47);
    EXPECT_GE(session.current, session.top);
    EXPECT_LT(session.current, session.top + listRows);
    EXPECT_TRUE(typeToJump(session, KEY_BACKSPACE));
    EXPECT_STREQ(session.typed, "n04");
    EXPECT_EQ(session.current, 40);
    EXPECT_TRUE(typeToJump(session, 'z'));  // nothing begins so: the place it would have
    // "n04z" sorts after N049, so its place would be index 50, held to the last entry.
    EXPECT_EQ(session.current, 49);
    // Four backspaces empty "n04z"; a fifth finds nothing to remove and returns false.
    for (int i = 0; i < 4; ++i) typeToJump(session, KEY_BACKSPACE);
    EXPECT_STREQ(session.typed, "");
    EXPECT_FALSE(typeToJump(session, KEY_BACKSPACE));
    EXPECT_FALSE(typeToJump(session, KEY_F7));
}

}  // namespace
