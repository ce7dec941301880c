/*
 * Turns a report design and its rows into positioned pages in two passes. The first prints titles,
 * master sections and the summary into band instances; memos are evaluated through the engine's
 * own ExpressionContext methods, which read the row cursors and the lists of printed rows. The
 * second walks the finished stream, places instances at a running height and opens pages. A
 * snapshot of cursors and counts is kept beside each streamed instance, so that page headers and
 * footers can be evaluated later against their own page. The second pass overwrites the cursors,
 * so the whole stream must be printed before it starts.
 */
#include "report/layout_engine.h"

#include "report/band_printer.h"
#include "report/expression.h"
#include "report/value_format.h"

#include <algorithm>
#include <optional>

namespace qrv::report {

namespace {

// Slack in millimetres for rounding in summed heights: a band that ends at 280.0000001 still fits
// a limit of 280.
constexpr double kEpsilon = 0.001;

class Engine : public ExpressionContext {
public:
    // Keeps a reference to the input and pointers into its data sets, so the input must outlive
    // the engine.
    explicit Engine(const LayoutInput &input) : in_(input)
    {
        // Resolving the sets here makes a master band with an unknown data set throw before any
        // hook has run.
        for (const auto &band : in_.design.bands)
            if (band.kind == BandKind::MasterData)
                masters_[band.name].rows = &dataSet(band.dataSet);
    }

    // Meant for one call per engine: the lists only grow, and pages_ is moved out at the end.
    PreparedReport run()
    {
        // Titles stay out of stream_ because startPage() places them itself, above the first
        // page's headers. No section has set a cursor yet, so their fields read row 0 and their
        // counts are 0.
        for (const auto &band : in_.design.bands)
            if (band.kind == BandKind::ReportTitle)
                if (auto instance = print(band, nullptr, -1))
                    titles_.push_back(std::move(*instance));
        for (const auto &band : in_.design.bands)
            if (band.kind == BandKind::MasterData)
                printSection(band);
        // The summary prints with the cursors left on the last rows and with no group scope, so
        // its totals cover all printed rows.
        for (const auto &band : in_.design.bands)
            if (band.kind == BandKind::ReportSummary)
                append(print(band, nullptr, -1));
        paginate();
        PreparedReport report;
        report.name = in_.design.name;
        report.title = in_.design.title.isEmpty() ? in_.design.name : in_.design.title;
        report.page = in_.design.page;
        report.pages = std::move(pages_);
        return report;
    }

    // ExpressionContext
    QVariant field(const QString &dataSetName, const QString &fieldName) const override
    {
        const ReportDataSet &rows = dataSet(dataSetName);
        const int column = rows.fieldIndex(fieldName);
        if (column < 0)
            throw ReportError(QStringLiteral("report %1: data set %2 has no field %3")
                                  .arg(in_.design.name, dataSetName, fieldName)
                                  .toStdString());
        // A data set without a cursor, such as one whose section has not begun, reads as its first
        // row. An empty one has cursor -1 once its section has run.
        const auto cursor = cursors_.find(dataSetName.toLower());
        return rows.value(cursor == cursors_.end() ? 0 : cursor->second, column);
    }

    std::optional<int> count(const QString &band) const override
    {
        const auto rows = printedRows(band);
        if (!rows)
            return std::nullopt;
        return int(rows->second - rows->first);
    }

    std::optional<qrv::Money> sum(const QString &dataSetName, const QString &fieldName,
                                  const QString &band) const override
    {
        const auto rows = printedRows(band);
        if (!rows)
            return std::nullopt;
        const ReportDataSet &set = dataSet(dataSetName);
        // The lookup cannot fail here, since printedRows() has already found the band. The list
        // holds row numbers, so rows hidden by a hook add nothing; values that toMoney() cannot
        // convert are skipped.
        const auto &printed = masters_.at(band).printed;
        qrv::Money total;
        for (std::size_t i = rows->first; i < rows->second; ++i)
            if (const auto value = toMoney(set.value(printed[i], fieldName)))
                total += *value;
        return total;
    }

    QDate printDate() const override { return in_.printDate; }
    const QLocale &locale() const override { return in_.locale; }

private:
    struct MasterState {
        const ReportDataSet *rows = nullptr;
        std::vector<int> printed;   // row numbers whose band printed
    };

    // The case-insensitive search matches the lower-case keys of cursors_. The result refers into
    // the input, not to a copy.
    const ReportDataSet &dataSet(const QString &name) const
    {
        for (const auto &[key, rows] : in_.dataSets)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return rows;
        throw ReportError(QStringLiteral("report %1: data set %2 was not given")
                              .arg(in_.design.name, name)
                              .toStdString());
    }

    // The range of printed rows that aggregates over `band` cover now.
    std::optional<std::pair<std::size_t, std::size_t>> printedRows(const QString &band) const
    {
        const auto it = masters_.find(band);
        if (it == masters_.end())
            return std::nullopt;
        // Inside a group footer the range starts at the group's first printed row. With 5 rows
        // printed and a group starting at index 3, it is 3 to 5, so COUNT gives 2.
        const std::size_t from = band == scopeMaster_ ? scopeFrom_ : 0;
        std::size_t to = it->second.printed.size();
        // Only set while paginating, when the full lists are already there and must be cut back to
        // what had printed by that page.
        if (printedLimit_) {
            const auto limit = printedLimit_->find(band);
            to = limit == printedLimit_->end() ? 0 : std::min(to, limit->second);
        }
        // Keeps the range valid when the limit lies before the start, as the subtraction in
        // count() is unsigned.
        return std::make_pair(std::min(from, to), to);
    }

    // The band for one printing: a copy of the design that its hook has seen.
    Band hooked(const Band &design, const ReportDataSet *rows, int row) const
    {
        // The hook changes a copy, so what it sets for one row does not carry over to the next. It
        // may also hide the band, which is why visibility is tested after this call.
        Band band = design;
        if (const auto hook = in_.hooks.find(band.name); hook != in_.hooks.end()) {
            BandContext context(band, rows, row);
            hook->second(context);
        }
        return band;
    }

    std::optional<BandInstance> print(const Band &design, const ReportDataSet *rows, int row)
    {
        Band band = hooked(design, rows, row);
        if (!band.visible)
            return std::nullopt;
        return printBand(band, *this);
    }

    // Takes nullopt for a hidden band and adds nothing. Otherwise stream_ and states_ grow
    // together, which pagination needs to look up the state by the same index.
    void append(std::optional<BandInstance> instance)
    {
        if (!instance)
            return;
        instance->keepBlock = openBlock_;
        instance->reprintHeader = reprint_;
        stream_.push_back(std::move(*instance));
        states_.push_back(currentState());
    }

    // Where the data stood when a band printed: the current row of every
    // data set and the number of rows each master band had printed.
    struct RowState {
        std::map<QString, int> cursors;
        std::map<QString, std::size_t> printed;
    };

    RowState currentState() const
    {
        RowState state{cursors_, {}};
        for (const auto &[name, master] : masters_)
            state.printed[name] = master.printed.size();
        return state;
    }

    // Page headers and footers print against the rows of their page.
    void useState(const std::map<QString, int> &cursors,
                  const std::map<QString, std::size_t> &printed)
    {
        cursors_ = cursors;
        printedLimit_ = printed;
    }

    std::vector<const Band *> attached(const Band &master, BandKind kind) const
    {
        std::vector<const Band *> bands;
        for (const auto &band : in_.design.bands)
            if (band.kind == kind && band.master == master.name)
                bands.push_back(&band);
        return bands;
    }

    void printSection(const Band &master)
    {
        MasterState &state = masters_[master.name];
        const ReportDataSet &rows = *state.rows;
        const auto headers = attached(master, BandKind::Header);
        const auto footers = attached(master, BandKind::Footer);
        const auto groupHeaders = attached(master, BandKind::GroupHeader);   // outer first
        // Footers stand in the design from inner to outer. Reversed, index 0 is the outermost
        // level in both lists.
        auto groupFooters = attached(master, BandKind::GroupFooter);         // inner first
        std::reverse(groupFooters.begin(), groupFooters.end());
        const std::size_t levels = groupHeaders.size();
        const QString setName = master.dataSet.toLower();

        // Without rows only bands marked printIfEmpty appear, and no header is registered for
        // repeating.
        if (rows.rowCount() == 0) {
            cursors_[setName] = -1;
            for (const Band *band : headers)
                if (band->printIfEmpty)
                    append(print(*band, &rows, -1));
            for (const Band *band : footers)
                if (band->printIfEmpty)
                    append(print(*band, &rows, -1));
            return;
        }

        cursors_[setName] = 0;
        for (const Band *band : headers) {
            auto instance = print(*band, &rows, 0);
            // The copy is taken before append() moves the instance away. reprint_ is set only
            // afterwards, so a header that itself starts a page does not have its own copy placed
            // above it; the bands after it do.
            if (instance && band->reprintOnNewPage) {
                reprints_.push_back(*instance);
                append(std::move(instance));
                reprint_ = int(reprints_.size()) - 1;
            } else {
                append(std::move(instance));
            }
        }

        std::vector<QString> keys(levels);
        std::vector<std::size_t> groupStart(levels, 0);
        int blockLevel = -1;
        // Closes levels from the innermost out to downTo: with 2 levels and downTo 0 the order is
        // 1, 0. The cursor goes back to the group's last row so that footers show that row and not
        // the one that caused the break.
        const auto closeGroups = [&](std::size_t downTo, int lastRow) {
            cursors_[setName] = lastRow;
            for (std::size_t level = levels; level-- > downTo;) {
                if (level < groupFooters.size()) {
                    scopeMaster_ = master.name;
                    scopeFrom_ = groupStart[level];
                    append(print(*groupFooters[level], &rows, lastRow));
                    scopeMaster_.clear();
                }
                // Ends the kept block only after the footer was appended, so the footer belongs to
                // it.
                if (int(level) == blockLevel) {
                    openBlock_ = -1;
                    blockLevel = -1;
                }
            }
        };

        for (int r = 0; r < rows.rowCount(); ++r) {
            // The outermost level whose key differs; `levels` means no break. A change there
            // breaks all inner levels too: going from (A, 1) to (B, 1) gives 0, so the inner group
            // also closes and reopens although its key is the same. The first row opens all
            // levels.
            std::size_t changed = r == 0 ? 0 : levels;
            for (std::size_t level = 0; level < levels; ++level) {
                const QString key = rows.value(r, groupHeaders[level]->condition).toString();
                if (r > 0 && changed == levels && key != keys[level])
                    changed = level;
                keys[level] = key;
            }
            if (r > 0)
                closeGroups(changed, r - 1);
            cursors_[setName] = r;
            for (std::size_t level = changed; level < levels; ++level) {
                // An index into the printed rows, not a row number, so hidden rows do not shift
                // it.
                groupStart[level] = state.printed.size();
                // Opened before the header prints, so the header is part of the block. A group
                // inside an open block joins it and opens none of its own.
                if (groupHeaders[level]->keepTogether && openBlock_ < 0) {
                    openBlock_ = nextBlock_++;
                    blockLevel = int(level);
                }
                append(print(*groupHeaders[level], &rows, r));
            }
            // The order matters: the row is recorded after its band prints, so totals inside the
            // band cover the earlier rows, and before append(), so the saved state counts it.
            auto instance = print(master, &rows, r);
            if (instance)
                state.printed.push_back(r);
            append(std::move(instance));
        }
        closeGroups(0, rows.rowCount() - 1);
        // reprint_ is still set here, so a footer pushed to a new page gets the data header above
        // it. It is cleared afterwards to keep the header out of the next section.
        for (const Band *band : footers)
            append(print(*band, &rows, rows.rowCount() - 1));
        reprint_ = -1;
    }

    // Pages.

    // The visible bands of a kind, after their hooks.
    std::vector<Band> hookedAll(BandKind kind) const
    {
        std::vector<Band> bands;
        for (const auto &design : in_.design.bands)
            if (design.kind == kind)
                if (Band band = hooked(design, nullptr, -1); band.visible)
                    bands.push_back(std::move(band));
        return bands;
    }

    std::vector<BandInstance> printAll(const std::vector<Band> &bands) const
    {
        std::vector<BandInstance> instances;
        for (const auto &band : bands)
            instances.push_back(printBand(band, *this));
        return instances;
    }

    static double heightOf(const std::vector<BandInstance> &instances)
    {
        double height = 0;
        for (const auto &instance : instances)
            height += instance.height;
        return height;
    }

    void place(const BandInstance &instance)
    {
        auto &items = pages_.back().items;
        // Items are copied because a repeated header is placed from the same instance on several
        // pages, each time with its page number still open.
        for (PageItem item : instance.items) {
            item.rect.translate(in_.design.page.marginLeft, y_);
            items.push_back(std::move(item));
        }
        y_ += instance.height;
    }

    // The page starts with the band stream_[next_]. Its page headers and
    // footers run their hooks now, once; headers show the row current when
    // that band printed and count the rows of the earlier pages.
    void startPage()
    {
        pages_.emplace_back();
        pageFirst_ = next_;
        y_ = in_.design.page.marginTop;
        hasContent_ = false;
        if (pages_.size() == 1) {
            for (const auto &title : titles_)
                place(title);
            hasContent_ = !titles_.empty();
        }
        // If page 2 starts with stream_[12], its headers show the row of band 12 but count the
        // rows printed up to band 11. An empty stream falls back to the final and initial states.
        const RowState &first = next_ < states_.size() ? states_[next_] : finalState_;
        const RowState &before = next_ > 0 ? states_[next_ - 1] : initialState_;
        useState(first.cursors, before.printed);
        const auto headers = printAll(hookedAll(BandKind::PageHeader));
        headerHeight_ = heightOf(headers);
        for (const auto &header : headers)
            place(header);
        // Footers take their room now and their texts when the page is full.
        pageFooters_ = hookedAll(BandKind::PageFooter);
        // Fixes the lower limit for bands from the footers' height as evaluated now; finishPage()
        // later evaluates the same hooked bands again without running the hooks a second time.
        bottom_ = in_.design.page.orientedSize().height() - in_.design.page.marginBottom
                  - heightOf(printAll(pageFooters_));
    }

    // Page footers show the row current when the page's last band printed
    // and count the rows up to the end of the page.
    void finishPage()
    {
        // next_ is the band that did not fit, so the one before it is the page's last. If the page
        // took no band from the stream, the state set by startPage() stays.
        if (next_ > pageFirst_)
            useState(states_[next_ - 1].cursors, states_[next_ - 1].printed);
        y_ = bottom_;
        for (const auto &footer : printAll(pageFooters_))
            place(footer);
        const int number = int(pages_.size());
        for (auto &item : pages_.back().items) {
            if (item.pageNumberAt.empty())
                continue;
            item.text = withPageNumber(item.text, item.pageNumberAt, number);
            item.pageNumberAt.clear();
        }
    }

    // next_ must already point to the band that starts the new page, because both calls read it.
    void newPage(int reprintHeader)
    {
        finishPage();
        startPage();
        if (reprintHeader >= 0)
            place(reprints_[std::size_t(reprintHeader)]);
    }

    void paginate()
    {
        // Must be taken before startPage(), which replaces the cursors and limits the counts.
        finalState_ = currentState();
        initialState_.printed = finalState_.printed;
        for (auto &entry : initialState_.printed)
            entry.second = 0;
        next_ = 0;
        startPage();
        for (std::size_t i = 0; i < stream_.size(); ++i) {
            next_ = i;
            const BandInstance &instance = stream_[i];
            const bool startsBlock = instance.keepBlock >= 0
                                     && (i == 0 || stream_[i - 1].keepBlock != instance.keepBlock);
            // A block moves only if it does not fit here and would fit on a fresh page; a longer
            // one flows on from where it is. With bottom_ 280, top margin 10, page headers 20 and
            // a data header of 8, a fresh page has 242: at y_ 100 a block of 200 moves, one of 245
            // stays and breaks.
            if (startsBlock && hasContent_) {
                double blockHeight = 0;
                for (std::size_t j = i; j < stream_.size() && stream_[j].keepBlock == instance.keepBlock; ++j)
                    blockHeight += stream_[j].height;
                // A fresh page takes its page headers and the repeated data header.
                double freshPage = bottom_ - in_.design.page.marginTop - headerHeight_;
                if (instance.reprintHeader >= 0)
                    freshPage -= reprints_[std::size_t(instance.reprintHeader)].height;
                if (y_ + blockHeight > bottom_ + kEpsilon && blockHeight <= freshPage + kEpsilon)
                    newPage(instance.reprintHeader);
            }
            // Without content on the page, a band taller than the sheet is placed anyway; breaking
            // again would give it no more room and leave an empty page.
            if (y_ + instance.height > bottom_ + kEpsilon && hasContent_)
                newPage(instance.reprintHeader);
            place(instance);
            hasContent_ = true;
        }
        // Lets the last page's footers take the state of the last band in the stream.
        next_ = stream_.size();
        finishPage();
    }

    const LayoutInput &in_;
    // Keyed by exact band name; unlike data set names, letter case counts.
    std::map<QString, MasterState> masters_;
    std::map<QString, int> cursors_;   // by lower-case data set name
    QString scopeMaster_;
    std::size_t scopeFrom_ = 0;

    std::vector<BandInstance> titles_;
    std::vector<BandInstance> stream_;
    std::vector<RowState> states_;      // one per instance of stream_
    RowState initialState_, finalState_;
    std::optional<std::map<QString, std::size_t>> printedLimit_;
    std::vector<BandInstance> reprints_;
    int reprint_ = -1;
    // The block that appended bands join, or -1. Numbers come from nextBlock_ and are not reused,
    // so neighbouring blocks stay distinct.
    int openBlock_ = -1;
    int nextBlock_ = 0;

    std::vector<PreparedPage> pages_;
    std::vector<Band> pageFooters_;
    std::size_t next_ = 0;              // the next instance of stream_ to place
    std::size_t pageFirst_ = 0;         // the first instance of the current page
    double y_ = 0;
    double bottom_ = 0;
    double headerHeight_ = 0;
    // True once a title or a streamed band is on the page. Page headers and repeated data headers
    // do not count.
    bool hasContent_ = false;
};

} // namespace

PreparedReport layOut(const LayoutInput &input)
{
    return Engine(input).run();
}

} // namespace qrv::report
