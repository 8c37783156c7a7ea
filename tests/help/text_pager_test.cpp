// Paging a topic's text: the page each key leads to from each place.
#include <gtest/gtest.h>

#include "help/text_pager.h"

namespace {

TEST(TextPager, KeysFromEachPage) {
    struct Case {
        int lines;
        int startPage;  // from 1
        PagerKey key;
        int page;
        bool moved;
    };
    const Case cases[] = {
        {45, 1, PAGER_NEXT, 2, true},     {45, 2, PAGER_NEXT, 3, true},      {45, 3, PAGER_NEXT, 3, false},
        {45, 3, PAGER_PREVIOUS, 2, true}, {45, 1, PAGER_PREVIOUS, 1, false}, {45, 2, PAGER_FIRST, 1, true},
        {45, 1, PAGER_FIRST, 1, false},   {45, 1, PAGER_LAST, 3, true},      {45, 3, PAGER_LAST, 3, false},
        // exactly two pages: the last page is full, there is no empty third
        {40, 1, PAGER_LAST, 2, true},     {40, 2, PAGER_NEXT, 2, false},
        // one page, and an empty text, go nowhere
        {20, 1, PAGER_NEXT, 1, false},    {0, 1, PAGER_LAST, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, page " << c.startPage << ", key " << c.key);
        TextPager pager = startPager(c.lines, 20);
        while (pageNumber(pager) < c.startPage) ASSERT_TRUE(movePager(pager, PAGER_NEXT));
        EXPECT_EQ(movePager(pager, c.key), c.moved);
        EXPECT_EQ(pageNumber(pager), c.page);
        EXPECT_EQ(pager.firstLine, (c.page - 1) * 20);
    }
}

TEST(TextPager, PageCounts) {
    EXPECT_EQ(pageCount(startPager(0, 19)), 1);
    EXPECT_EQ(pageCount(startPager(19, 19)), 1);
    EXPECT_EQ(pageCount(startPager(20, 19)), 2);
    EXPECT_EQ(pageCount(startPager(5, 0)), 5);  // a page always shows a line
}

}  // namespace
