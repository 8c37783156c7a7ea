// Which page of a topic's text is on the screen, and how the paging keys move it.
#pragma once

#include <cstdint>

struct TextPager {
    std::int16_t lineCount;
    std::int16_t pageLines;  // lines a page shows, at least 1
    std::int16_t firstLine;  // the first line on the page, a multiple of pageLines
};

TextPager startPager(int lineCount, int pageLines);
// At least 1: an empty text still has its one (empty) page.
int pageCount(const TextPager& pager);
int pageNumber(const TextPager& pager);  // from 1

enum PagerKey : std::int16_t { PAGER_FIRST, PAGER_PREVIOUS, PAGER_NEXT, PAGER_LAST };

// Moves to the page the key asks for; true when the page changed. Before the first
// page and past the last one nothing moves.
bool movePager(TextPager& pager, PagerKey key);
