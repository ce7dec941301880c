#pragma once
// Texts written to cells and not yet sent to the office. They go out
// together, one rectangle of cells at a time, which costs one call to the
// office per rectangle instead of one per cell.
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace qrv::spreadsheet {

struct TextBlock {
    int col = 0; // first cell, from 0
    int row = 0;
    int cols = 0;
    int rows = 0;
    std::vector<QString> texts; // row by row, cols * rows entries
};

class PendingTexts {
public:
    // Rows and columns from 0; a later text for the same cell wins.
    void add(int row, int col, const QString &text) { cells_[{row, col}] = text; }
    bool empty() const { return cells_.empty(); }
    void clear() { cells_.clear(); }
    // The texts as rectangles that together hold every cell once: runs of
    // consecutive cells in a row, and runs of rows with the same run
    // merged into one. Leaves the collection empty.
    std::vector<TextBlock> take();

private:
    std::map<std::pair<int, int>, QString> cells_; // (row, col)
};

} // namespace qrv::spreadsheet
