// Which key a left click on each screen cell stands for.
#pragma once

#include <cstdint>

constexpr int hotSpotColumns = 80;
constexpr int hotSpotRows = 25;

// Cell (column, row), both from 0, is screen column + 1, row + 1; stored column by
// column. 0: no hot spot.
struct HotSpotMap {
    std::int16_t cells[hotSpotColumns][hotSpotRows];
};

extern HotSpotMap hotSpots;

void clearHotSpots();
// Columns first to last (both included) of the row; cells off the map are skipped.
void setHotSpotRow(std::int16_t firstColumn, std::int16_t lastColumn, std::int16_t row, std::int16_t code);
// Columns 19 to 59 of the row.
void setHotSpotBand(std::int16_t row, std::int16_t code);
// The code of a cell; 0 for a cell off the map.
std::int16_t hotSpotAt(int column, int row);
