/*
 * Checks how queued cell texts are split into rectangles, without needing an office. A table of
 * cell layouts is fed through add and take, and the resulting blocks are compared with the
 * expected ones in position, size and text. A second test covers two writes to one cell.
 */
#include "spreadsheet/pending_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

using qrv::spreadsheet::PendingTexts;
using qrv::spreadsheet::TextBlock;

namespace {

// Cells are given row first and blocks column first, so the cell {0, 3} becomes the block {3, 0,
// 1, 1}.
struct Case {
    const char *name;
    std::vector<std::pair<int, int>> cells; // (row, col)
    std::vector<std::array<int, 4>> blocks; // col, row, cols, rows
};

} // namespace

TEST(PendingTexts, RectanglesCoverEveryCellOnce)
{
    const Case cases[] = {
        {"one cell", {{0, 0}}, {{0, 0, 1, 1}}},
        {"full block", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, {{0, 0, 2, 3}}},
        {"hole in a row", {{0, 0}, {0, 2}}, {{0, 0, 1, 1}, {2, 0, 1, 1}}},
        {"short last row", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}, {{0, 0, 2, 2}, {0, 2, 1, 1}}},
        {"gap between rows", {{0, 3}, {2, 3}}, {{3, 0, 1, 1}, {3, 2, 1, 1}}},
        {"two columns of runs", {{0, 0}, {0, 2}, {1, 0}, {1, 2}}, {{0, 0, 1, 2}, {2, 0, 1, 2}}},
    };
    for (const Case &c : cases) {
        // Each text spells its own row and column, so a text that lands in the wrong place is
        // noticed below.
        PendingTexts p;
        for (auto [r, col] : c.cells)
            p.add(r, col, QStringLiteral("%1,%2").arg(r).arg(col));
        std::vector<TextBlock> got = p.take();
        EXPECT_TRUE(p.empty()) << c.name;
        ASSERT_EQ(got.size(), c.blocks.size()) << c.name;
        // Sorted by column, then row, to match the order the arrays in want sort into; the order
        // in which take returns blocks is left open.
        std::sort(got.begin(), got.end(), [](const TextBlock &a, const TextBlock &b) {
            return std::tie(a.col, a.row) < std::tie(b.col, b.row);
        });
        auto want = c.blocks;
        std::sort(want.begin(), want.end());
        for (size_t i = 0; i < want.size(); ++i) {
            const TextBlock &b = got[i];
            EXPECT_EQ((std::array<int, 4>{b.col, b.row, b.cols, b.rows}), want[i]) << c.name;
            ASSERT_EQ(b.texts.size(), size_t(b.cols * b.rows)) << c.name;
            // Texts lie row by row: in a block 2 columns wide that starts at 0,0, index 2 is r =
            // 1, k = 0 and must read "1,0".
            for (int r = 0; r < b.rows; ++r)
                for (int k = 0; k < b.cols; ++k)
                    EXPECT_EQ(b.texts[r * b.cols + k], QStringLiteral("%1,%2").arg(b.row + r).arg(b.col + k)) << c.name;
        }
    }
}

TEST(PendingTexts, LaterTextForACellWins)
{
    PendingTexts p;
    p.add(0, 0, QStringLiteral("a"));
    p.add(0, 0, QStringLiteral("b"));
    const auto got = p.take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].texts, std::vector<QString>{QStringLiteral("b")});
}
