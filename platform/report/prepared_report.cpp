/*
 * Answers lookups by template object name and puts a page's memos in reading order by their
 * position on the sheet. The whole report's texts are built from its pages' lines. Returned
 * pointers point into `items`, so they hold only while that vector stays unchanged.
 */
#include "report/prepared_report.h"

#include <algorithm>

namespace qrv::report {

std::vector<const PageItem *> PreparedPage::find(const QString &name) const
{
    std::vector<const PageItem *> found;
    for (const auto &item : items)
        if (item.name == name)
            found.push_back(&item);
    return found;
}

const PageItem *PreparedPage::first(const QString &name) const
{
    for (const auto &item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

std::vector<std::vector<const PageItem *>> PreparedPage::textLines() const
{
    std::vector<const PageItem *> texts;
    for (const auto &item : items)
        if (item.kind == ObjectKind::Memo)
            texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem *a, const PageItem *b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PageItem *>> lines;
    for (const PageItem *item : texts) {
        // A line is measured from its first, topmost item, not from the latest one, so slowly
        // sinking tops cannot chain into one line. Tops 10.0, 10.4 and 10.8 give two lines: 10.4
        // is within 10.5, 10.8 is not.
        if (lines.empty() || item->rect.top() > lines.back().front()->rect.top() + 0.5)
            lines.emplace_back();
        lines.back().push_back(item);
    }
    for (auto &line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PageItem *a, const PageItem *b) {
            return a->rect.left() < b->rect.left();
        });
    return lines;
}

std::vector<const PageItem *> PreparedPage::textsInReadingOrder() const
{
    std::vector<const PageItem *> texts;
    for (const auto &line : textLines())
        texts.insert(texts.end(), line.begin(), line.end());
    return texts;
}

QStringList PreparedReport::texts() const
{
    QStringList all;
    for (const auto &page : pages)
        for (const PageItem *item : page.textsInReadingOrder())
            all.append(item->text);
    return all;
}

} // namespace qrv::report
