#pragma once
// A prepared report: pages of positioned items, in millimetres from the top
// left corner of the sheet. The painter back-end draws them; tests read them.
#include "report/report_model.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace qrv::report {

struct PageItem {
    ObjectKind kind = ObjectKind::Memo;
    QString name;               // the template object it comes from
    QString band;
    QRectF rect;                // memo box, drawn image, shape; line from topLeft to bottomRight

    QString text;               // memo
    TextStyle style;
    // Memo: the places in `text` where the page number goes, until the band
    // is placed on its page (then empty, the number written in).
    std::vector<qsizetype> pageNumberAt;

    QImage image;               // picture
    bool smooth = true;

    QColor penColor;            // shape and line
    double penWidth = 0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor fill;
};

struct PreparedPage {
    std::vector<PageItem> items;   // in drawing order

    // Items made from the named object (a band repeated on a page gives several).
    std::vector<const PageItem *> find(const QString &name) const;
    const PageItem *first(const QString &name) const;
    // Memo items in lines, top to bottom; each line left to right. Items
    // whose tops lie within half a millimetre of a line's first item share it.
    std::vector<std::vector<const PageItem *>> textLines() const;
    // The same, one line after the other.
    std::vector<const PageItem *> textsInReadingOrder() const;
};

struct PreparedReport {
    QString name;
    QString title;                  // the template's caption; the name when it has none
    PageSetup page;
    std::vector<PreparedPage> pages;

    QSizeF pageSize() const { return page.orientedSize(); }
    // Every memo text of every page, in reading order.
    QStringList texts() const;
};

} // namespace qrv::report
