/*
 * Keeps one key code for each cell of the 80 x 25 screen, written a row span at a time and looked
 * up by cell, with 0 for no hot spot.
 */
#include "textui/hot_spots.h"

HotSpotMap hotSpots = {};

void clearHotSpots() {
    for (auto& column : hotSpots.cells)
        for (auto& cell : column) cell = 0;
}

void setHotSpotRow(std::int16_t firstColumn, std::int16_t lastColumn, std::int16_t row, std::int16_t code) {
    if (row < 0 || row >= hotSpotRows) return;
    // A span is clipped to the map: columns -3 to 5 fill 0 to 5, and a span wholly outside leaves
    // the loop empty.
    int first = firstColumn < 0 ? 0 : firstColumn;
    int last = lastColumn >= hotSpotColumns ? hotSpotColumns - 1 : lastColumn;
    for (int column = first; column <= last; ++column) hotSpots.cells[column][row] = code;
}

void setHotSpotBand(std::int16_t row, std::int16_t code) { setHotSpotRow(19, 59, row, code); }

std::int16_t hotSpotAt(int column, int row) {
    if (column < 0 || column >= hotSpotColumns || row < 0 || row >= hotSpotRows) return 0;
    return hotSpots.cells[column][row];
}
