/*
 * Groups the collected cells into rectangles so that a flush needs few calls. take() cuts each row
 * into runs of neighbouring columns and stacks a run under an open block that ends in the row
 * above. It relies on cells_ being ordered by row, then column, and leaves it empty.
 */
#include "spreadsheet/pending_texts.h"

namespace qrv::spreadsheet {

std::vector<TextBlock> PendingTexts::take()
{
    std::vector<TextBlock> done;
    std::vector<TextBlock> open; // blocks that the next row may extend
    auto it = cells_.begin();
    while (it != cells_.end()) {
        const int row = it->first.first;
        std::vector<TextBlock> next;
        std::vector<TextBlock> runs;
        // The row's runs of consecutive columns.
        while (it != cells_.end() && it->first.first == row) {
            TextBlock run{it->first.second, row, 0, 1, {}};
            int col = run.col;
            while (it != cells_.end() && it->first.first == row && it->first.second == col) {
                run.texts.push_back(it->second);
                ++col;
                ++it;
            }
            run.cols = col - run.col;
            runs.push_back(std::move(run));
        }
        for (TextBlock &run : runs) {
            bool merged = false;
            for (auto o = open.begin(); o != open.end(); ++o) {
                // Only a run with the same first column and width may extend a block, which keeps
                // it rectangular: columns 0 to 2 under a block of columns 0 to 3 start a new one.
                if (o->row + o->rows == row && o->col == run.col && o->cols == run.cols) {
                    o->texts.insert(o->texts.end(), run.texts.begin(), run.texts.end());
                    ++o->rows;
                    next.push_back(std::move(*o));
                    open.erase(o);
                    merged = true;
                    break;
                }
            }
            if (!merged)
                next.push_back(std::move(run));
        }
        // Blocks the row did not extend are finished.
        for (TextBlock &o : open)
            done.push_back(std::move(o));
        open = std::move(next);
    }
    for (TextBlock &o : open)
        done.push_back(std::move(o));
    cells_.clear();
    return done;
}

} // namespace qrv::spreadsheet
