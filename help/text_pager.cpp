/*
 * Tracks the visible page by its first line and derives page numbers and counts by integer
 * division, relying on startPager to keep the page length at least 1.
 */
#include "help/text_pager.h"

TextPager startPager(int lineCount, int pageLines) {
    TextPager pager;
    pager.lineCount = static_cast<std::int16_t>(lineCount < 0 ? 0 : lineCount);
    pager.pageLines = static_cast<std::int16_t>(pageLines < 1 ? 1 : pageLines);
    pager.firstLine = 0;
    return pager;
}

int pageCount(const TextPager& pager) {
    // Rounds up: 20 lines at 19 a page give 38 / 19 = 2 pages.
    int pages = (pager.lineCount + pager.pageLines - 1) / pager.pageLines;
    return pages < 1 ? 1 : pages;
}

int pageNumber(const TextPager& pager) { return pager.firstLine / pager.pageLines + 1; }

bool movePager(TextPager& pager, PagerKey key) {
    int page = pageNumber(pager) - 1;
    int last = pageCount(pager) - 1;
    int wanted = page;
    switch (key) {
    case PAGER_FIRST: wanted = 0; break;
    case PAGER_PREVIOUS: wanted = page > 0 ? page - 1 : 0; break;
    case PAGER_NEXT: wanted = page < last ? page + 1 : last; break;
    case PAGER_LAST: wanted = last; break;
    }
    // An unchanged page leaves firstLine alone and tells the caller that nothing moved.
    if (wanted == page) return false;
    pager.firstLine = static_cast<std::int16_t>(wanted * pager.pageLines);
    return true;
}
