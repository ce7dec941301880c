#pragma once
// The declarative page model of a report template: page, bands and the
// named objects placed on them. All measures are millimetres; object
// positions are relative to the top left corner of their band.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QSizeF>
#include <stdexcept>
#include <vector>

namespace qrv::report {

// Unexpected failures of the layer: a malformed template, an unknown object
// name, a data set that was never given.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ObjectKind { Memo, Picture, Shape, Line };

struct TextStyle {
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    // Wrapped lines may also break inside a word too long for a line (set by
    // shrinking below kShrinkMinPoints).
    bool breakWords = false;
    // The font shrinks until the text fits its box on one line, down to
    // kShrinkMinPoints; below that the text wraps at that size, and shrinks
    // further only when the wrapped lines would not all fit the box, every
    // line no wider than the box; below kShrinkMinPoints a word too long for
    // a line breaks inside.
    bool shrinkToFit = false;
};

constexpr double kShrinkMinPoints = 7;

struct ReportObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    // Memo, picture, shape: the frame. Line: from topLeft() to bottomRight().
    QRectF geometry;
    bool visible = true;

    // Memo. With `literal` the text prints as it stands; otherwise [..]
    // placeholders (fields, page number, date, aggregates) are filled in.
    QString text;
    bool literal = false;
    TextStyle style;
    bool grow = false;          // the memo grows with its text
    QString numberFormat;       // "R$ #,##0.00", "000000": for numeric values
    QString dateFormat;         // Qt date format, for date values

    // Picture.
    QImage image;
    bool keepAspect = true;
    bool center = true;
    bool smooth = true;         // false: nearest-pixel scaling (QR codes)

    // Shape and line.
    QColor penColor = Qt::black;
    double penWidth = 0.25;     // mm
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor fill;                // invalid: no fill
};

enum class BandKind {
    ReportTitle,    // once, at the top of the first page
    PageHeader,     // top of every page (after the title on the first)
    Header,         // before the rows of its master; left out when they are none
    GroupHeader,    // when the value of its condition field changes
    MasterData,     // once per row of its data set
    GroupFooter,    // after the last row of a group
    Footer,         // after the last row of its master
    ReportSummary,  // once, after all data
    PageFooter,     // bottom of every page
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0;              // mm
    bool visible = true;
    bool stretch = false;           // grows to hold its growing memos
    QString dataSet;                // MasterData
    QString master;                 // Header, Footer, Group*: the MasterData band
    QString condition;              // GroupHeader: field of the master's data set
    bool keepTogether = false;      // GroupHeader: the whole group on one page if it fits
    bool printIfEmpty = false;      // Header, Footer: printed even without rows
    bool reprintOnNewPage = false;  // Header: repeated on every page its rows reach
    std::vector<ReportObject> objects;
};

struct PageSetup {
    QSizeF size{210, 297};          // portrait width and height
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    QSizeF orientedSize() const { return landscape ? size.transposed() : size; }
};

struct ReportTemplate {
    QString name;
    QString title;                  // what the report shows: the preview's caption
    PageSetup page;
    std::vector<Band> bands;        // in design order
};

} // namespace qrv::report
