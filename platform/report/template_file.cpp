/*
 * Turns the XML of a form's report templates into ReportTemplate values and refuses the whole text
 * at its first fault. load() reads the bytes and hands them to parse(), which runs one Parser over
 * them. The Parser goes down through report, band and object with a single forward reader, so the
 * attributes of a start tag must be read before the reader moves on to what the element holds.
 * Once the last band of a report is read, its headers and footers are tied to their master bands.
 * The finished TemplateFile only looks templates up by name.
 */
#include "report/template_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>

namespace qrv::report {

namespace {

// The spellings allowed in a band's kind attribute. The lookup is exact, so "pageheader" is
// refused while "pageHeader" is found.
const std::map<QString, BandKind> &bandKinds()
{
    static const std::map<QString, BandKind> kinds{
        {QStringLiteral("reportTitle"), BandKind::ReportTitle},
        {QStringLiteral("pageHeader"), BandKind::PageHeader},
        {QStringLiteral("header"), BandKind::Header},
        {QStringLiteral("groupHeader"), BandKind::GroupHeader},
        {QStringLiteral("masterData"), BandKind::MasterData},
        {QStringLiteral("groupFooter"), BandKind::GroupFooter},
        {QStringLiteral("footer"), BandKind::Footer},
        {QStringLiteral("reportSummary"), BandKind::ReportSummary},
        {QStringLiteral("pageFooter"), BandKind::PageFooter},
    };
    return kinds;
}

// Named paper sizes in millimetres, all upright. Landscape stays a separate flag that
// PageSetup::orientedSize() applies, so a size added here must be given in portrait too.
const std::map<QString, QSizeF> &pageSizes()
{
    static const std::map<QString, QSizeF> sizes{
        {QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("A5"), {148, 210}},
        {QStringLiteral("Letter"), {215.9, 279.4}},
    };
    return sizes;
}

// These lists decide what checkAttributes() lets through. An attribute that a reader below asks
// for must also stand in the list for its element, or a template that uses it is refused before
// the value is read.
const QStringList kObjectAttributes{"name", "x", "y", "w", "h", "visible"};
const QStringList kMemoAttributes{"font", "size", "bold", "italic", "underline", "color", "align",
                                  "valign", "wrap", "shrink", "grow", "numberFormat", "dateFormat", "literal"};
const QStringList kPictureAttributes{"keepAspect", "center", "smooth", "file"};
const QStringList kPenAttributes{"pen", "penWidth", "penStyle"};
// A line is placed by two end points instead of x, y, w and h, so it has its own list and does not
// build on kObjectAttributes.
const QStringList kLineAttributes{"name", "x1", "y1", "x2", "y2", "visible"};
// One list serves all band kinds; which attributes a kind cannot do without is checked in
// readBand().
const QStringList kBandAttributes{"kind", "name", "height", "visible", "stretch", "dataset",
                                  "master", "condition", "keepTogether", "printIfEmpty",
                                  "reprintOnNewPage"};
const QStringList kReportAttributes{"name", "title", "page", "width", "height", "orientation", "margins",
                                    "marginLeft", "marginTop", "marginRight", "marginBottom"};

class Parser {
public:
    Parser(const QByteArray &xml, QString baseDir, QString source)
        : xml_(xml), baseDir_(std::move(baseDir)), source_(std::move(source)) {}

    // Appends to the caller's vector as it goes, so after a throw the vector may hold the reports
    // read so far. TemplateFile::parse() passes members of a local object, which the exception
    // discards.
    void parse(QString &form, std::vector<ReportTemplate> &reports)
    {
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("reports"))
            fail(QStringLiteral("the root element must be <reports>"));
        checkAttributes({"form"});
        form = xml_.attributes().value(QLatin1String("form")).toString();
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("report"))
                fail(QStringLiteral("unexpected <%1>").arg(xml_.name()));
            reports.push_back(readReport());
            // Compares the report just added with the earlier ones. The bound i + 1 < size()
            // leaves out the new one itself: with three reports, only indexes 0 and 1 are compared
            // with index 2.
            for (std::size_t i = 0; i + 1 < reports.size(); ++i)
                if (reports[i].name == reports.back().name)
                    fail(QStringLiteral("report %1 appears twice").arg(reports.back().name));
        }
        // readNextStartElement() returns false both at the closing tag and on malformed XML, so
        // the loops here and in the readers below simply end on an error. This check tells the two
        // apart; without it a truncated file could pass as a shorter one.
        if (xml_.hasError())
            fail(xml_.errorString());
    }

private:
    // Gives the reader's current place, as in "<xml>:3:12: a band needs a kind". Being noreturn,
    // it lets flag() and the element choice in readObject() end in a call to it without a value to
    // return.
    [[noreturn]] void fail(const QString &message) const
    {
        throw ReportError(QStringLiteral("%1:%2:%3: %4")
                              .arg(source_)
                              .arg(xml_.lineNumber())
                              .arg(xml_.columnNumber())
                              .arg(message)
                              .toStdString());
    }

    // Looks at the element the reader stands on, so it must run before any child or text is read.
    // Refusing unknown names makes a misspelt attribute an error instead of a silent default.
    void checkAttributes(const QStringList &allowed)
    {
        for (const auto &attribute : xml_.attributes())
            if (!allowed.contains(attribute.name().toString()))
                fail(QStringLiteral("<%1> has no attribute %2")
                         .arg(xml_.name(), attribute.name()));
    }

    // An attribute that is present but empty counts as given: text() then returns the empty value
    // and not the fallback, and number(), which finds no number in it, fails.
    bool has(const char *name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    QString text(const char *name, const QString &fallback = {}) const
    {
        return has(name) ? xml_.attributes().value(QLatin1String(name)).toString() : fallback;
    }

    double number(const char *name, double fallback) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double value = text(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1 must be a number").arg(QLatin1String(name)));
        return value;
    }

    double required(const char *name) const
    {
        if (!has(name))
            fail(QStringLiteral("<%1> needs %2").arg(xml_.name(), QLatin1String(name)));
        // The 0 is never used as a fallback, since the attribute is known to be there.
        return number(name, 0);
    }

    // Accepts exactly "true" and "false"; "1", "yes" or "True" fail.
    bool flag(const char *name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const QString value = text(name);
        if (value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("false"))
            return false;
        fail(QStringLiteral("%1 must be true or false").arg(QLatin1String(name)));
    }

    QColor color(const char *name, const QColor &fallback) const
    {
        // The fallback is returned unchecked, so a caller may pass an invalid colour to mean none,
        // as readPen() does for the fill. A colour written in the file must be valid.
        if (!has(name))
            return fallback;
        const QColor value = QColor::fromString(text(name));
        if (!value.isValid())
            fail(QStringLiteral("%1 is not a colour").arg(text(name)));
        return value;
    }

    // Maps a word to its value. A missing attribute gives the fallback, but a word outside the map
    // is an error, so a typing mistake does not turn into the default.
    template <typename T>
    T choice(const char *name, const std::map<QString, T> &choices, T fallback) const
    {
        if (!has(name))
            return fallback;
        const auto it = choices.find(text(name));
        if (it == choices.end())
            fail(QStringLiteral("%1 cannot be %2").arg(QLatin1String(name), text(name)));
        return it->second;
    }

    ReportTemplate readReport()
    {
        checkAttributes(kReportAttributes);
        ReportTemplate report;
        report.name = text("name");
        if (report.name.isEmpty())
            fail(QStringLiteral("a report needs a name"));
        report.title = text("title");
        report.page.size = choice("page", pageSizes(), QSizeF(210, 297));
        // Width and height each override their side of the named size: page "A5" with width 100
        // gives 100 x 210.
        report.page.size = QSizeF(number("width", report.page.size.width()),
                                  number("height", report.page.size.height()));
        report.page.landscape = choice<bool>(
            "orientation", {{QStringLiteral("portrait"), false}, {QStringLiteral("landscape"), true}},
            false);
        // The common margin is the fallback for the four sides: margins 10 with marginTop 5 gives
        // 5 at the top and 10 elsewhere.
        const double margins = number("margins", 10);
        report.page.marginLeft = number("marginLeft", margins);
        report.page.marginTop = number("marginTop", margins);
        report.page.marginRight = number("marginRight", margins);
        report.page.marginBottom = number("marginBottom", margins);

        // Names are unique within one report, so two reports of the same file may use the same
        // ones.
        names_.clear();
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("band"))
                fail(QStringLiteral("unexpected <%1> in a report").arg(xml_.name()));
            report.bands.push_back(readBand());
        }
        // Must wait until all bands are read, because a header looks for a master that comes after
        // it.
        attachToMasters(report);
        return report;
    }

    // Bands and objects share one set of names, since Report::setVisible() takes either by name.
    // Unnamed ones are let through in any number.
    void claimName(const QString &name)
    {
        if (name.isEmpty())
            return;
        if (names_.contains(name))
            fail(QStringLiteral("the name %1 is used twice").arg(name));
        names_.insert(name);
    }

    Band readBand()
    {
        checkAttributes(kBandAttributes);
        Band band;
        // choice() would quietly take a missing kind for masterData, so its presence is checked
        // first.
        if (!has("kind"))
            fail(QStringLiteral("a band needs a kind"));
        band.kind = choice("kind", bandKinds(), BandKind::MasterData);
        band.name = text("name");
        claimName(band.name);
        band.height = required("height");
        band.visible = flag("visible", true);
        band.stretch = flag("stretch", false);
        band.dataSet = text("dataset");
        band.master = text("master");
        band.condition = text("condition");
        band.keepTogether = flag("keepTogether", false);
        band.printIfEmpty = flag("printIfEmpty", false);
        band.reprintOnNewPage = flag("reprintOnNewPage", false);
        // Headers and footers refer to their master by name, and its rows come from the data set,
        // so neither may be empty. attachToMasters() relies on master names not being empty.
        if (band.kind == BandKind::MasterData && (band.name.isEmpty() || band.dataSet.isEmpty()))
            fail(QStringLiteral("a masterData band needs a name and a dataset"));
        if (band.kind == BandKind::GroupHeader && band.condition.isEmpty())
            fail(QStringLiteral("a groupHeader band needs a condition"));
        // From here the reader leaves the band's start tag and its attributes are gone, so
        // everything about the band itself has to be read above.
        while (xml_.readNextStartElement())
            band.objects.push_back(readObject());
        return band;
    }

    ReportObject readObject()
    {
        ReportObject object;
        // A view into the reader's own data, so it is used only while the reader still stands on
        // this tag.
        const auto element = xml_.name();
        if (element == QLatin1String("line")) {
            checkAttributes(kLineAttributes + kPenAttributes);
            object.kind = ObjectKind::Line;
            // Keeps the direction from the first point to the second. A vertical line from 10,0 to
            // 10,20 has width 0 and height 20, and a line running leftwards has a negative width.
            object.geometry = QRectF(QPointF(required("x1"), required("y1")),
                                     QPointF(required("x2"), required("y2")));
        } else {
            QStringList allowed = kObjectAttributes;
            if (element == QLatin1String("memo")) {
                object.kind = ObjectKind::Memo;
                allowed += kMemoAttributes;
            } else if (element == QLatin1String("picture")) {
                object.kind = ObjectKind::Picture;
                allowed += kPictureAttributes;
            } else if (element == QLatin1String("shape")) {
                object.kind = ObjectKind::Shape;
                allowed += kPenAttributes;
                allowed += QStringLiteral("fill");
            } else {
                fail(QStringLiteral("unexpected <%1> in a band").arg(element));
            }
            checkAttributes(allowed);
            object.geometry = QRectF(required("x"), required("y"), required("w"), required("h"));
        }
        object.name = text("name");
        claimName(object.name);
        object.visible = flag("visible", true);
        // The kind's own attributes are read before the element's content is consumed below, after
        // which they can no longer be reached.
        switch (object.kind) {
        case ObjectKind::Memo: readMemo(object); break;
        case ObjectKind::Picture: readPicture(object); break;
        case ObjectKind::Shape:
        case ObjectKind::Line: readPen(object); break;
        }
        // Both branches leave the reader on the object's end tag, where the loop in readBand()
        // looks for the next object. A child element inside a memo puts the reader into an error
        // state, which parse() reports at the end. The memo's text is kept with its spaces and
        // line breaks.
        if (object.kind == ObjectKind::Memo)
            object.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        else
            xml_.skipCurrentElement();
        return object;
    }

    void readMemo(ReportObject &memo)
    {
        TextStyle &style = memo.style;
        // Font and size fall back to the defaults of TextStyle, so these are set in one place
        // only.
        style.fontFamily = text("font", style.fontFamily);
        style.pointSize = number("size", style.pointSize);
        style.bold = flag("bold", false);
        style.italic = flag("italic", false);
        style.underline = flag("underline", false);
        style.color = color("color", Qt::black);
        style.wordWrap = flag("wrap", true);
        style.shrinkToFit = flag("shrink", false);
        const Qt::Alignment horizontal = choice<Qt::Alignment>(
            "align",
            {{QStringLiteral("left"), Qt::AlignLeft}, {QStringLiteral("center"), Qt::AlignHCenter},
             {QStringLiteral("right"), Qt::AlignRight}, {QStringLiteral("justify"), Qt::AlignJustify}},
            Qt::AlignLeft);
        const Qt::Alignment vertical = choice<Qt::Alignment>(
            "valign",
            {{QStringLiteral("top"), Qt::AlignTop}, {QStringLiteral("center"), Qt::AlignVCenter},
             {QStringLiteral("bottom"), Qt::AlignBottom}},
            Qt::AlignTop);
        // Joins one horizontal and one vertical flag; align "right" with valign "center" gives
        // AlignRight | AlignVCenter.
        style.alignment = horizontal | vertical;
        memo.grow = flag("grow", false);
        memo.numberFormat = text("numberFormat");
        memo.dateFormat = text("dateFormat");
        memo.literal = flag("literal", false);
    }

    void readPicture(ReportObject &picture)
    {
        picture.keepAspect = flag("keepAspect", true);
        picture.center = flag("center", true);
        picture.smooth = flag("smooth", true);
        if (has("file")) {
            // A relative name is looked up from baseDir_; an absolute one stands as it is. The
            // image is loaded now, so a missing picture file stops the parse and not a later
            // print. Without a file the image stays null, for code to fill by name.
            const QString path = QDir(baseDir_).filePath(text("file"));
            if (!picture.image.load(path))
                fail(QStringLiteral("cannot read the picture %1").arg(path));
        }
    }

    void readPen(ReportObject &object)
    {
        object.penColor = color("pen", Qt::black);
        object.penWidth = number("penWidth", object.penWidth);
        object.penStyle = choice<Qt::PenStyle>(
            "penStyle",
            {{QStringLiteral("solid"), Qt::SolidLine}, {QStringLiteral("dash"), Qt::DashLine},
             {QStringLiteral("dot"), Qt::DotLine}, {QStringLiteral("none"), Qt::NoPen}},
            Qt::SolidLine);
        // The invalid default colour means no fill. Lines have none, and readObject() has already
        // refused the attribute on them.
        if (object.kind == ObjectKind::Shape)
            object.fill = color("fill", QColor());
    }

    // Headers and group headers belong to the next master band, footers and
    // group footers to the one before, unless they name their master.
    void attachToMasters(ReportTemplate &report)
    {
        auto &bands = report.bands;
        const auto isMaster = [](const Band &b) { return b.kind == BandKind::MasterData; };
        // For the bands Header, MasterData A, Footer, Header, MasterData B, the first header and
        // the footer go to A and the second header goes to B.
        for (auto it = bands.begin(); it != bands.end(); ++it) {
            const bool before = it->kind == BandKind::Header || it->kind == BandKind::GroupHeader;
            const bool after = it->kind == BandKind::Footer || it->kind == BandKind::GroupFooter;
            if (!before && !after)
                continue;
            if (it->master.isEmpty()) {
                if (before) {
                    const auto m = std::find_if(it, bands.end(), isMaster);
                    if (m != bands.end())
                        it->master = m->name;
                } else {
                    // A reverse iterator made from it points at the band just before it, so the
                    // search walks back towards the top and meets the nearest master first.
                    const auto m = std::find_if(std::make_reverse_iterator(it), bands.rend(),
                                                isMaster);
                    if (m != bands.rend())
                        it->master = m->name;
                }
            }
            // Also catches a band for which the search found nothing: its master is still empty,
            // and no masterData band has an empty name. A master given by name must be a
            // masterData band of the same report. The reader is past the bands by now, so the
            // message names the band.
            const bool known = std::any_of(bands.begin(), bands.end(), [&](const Band &b) {
                return isMaster(b) && b.name == it->master;
            });
            if (!known)
                fail(QStringLiteral("band %1 has no master band").arg(it->name));
        }
    }

    // Its position is also the place that fail() reports.
    QXmlStreamReader xml_;
    QString baseDir_;
    QString source_;
    QSet<QString> names_;
};

} // namespace

// The source name is kept after parsing so that report() can say which file lacks a template.
TemplateFile TemplateFile::parse(const QByteArray &xml, const QString &baseDir,
                                 const QString &sourceName)
{
    TemplateFile file;
    file.source_ = sourceName;
    Parser(xml, baseDir, sourceName).parse(file.form_, file.reports_);
    return file;
}

TemplateFile TemplateFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("cannot open the report templates %1: %2")
                              .arg(path, file.errorString())
                              .toStdString());
    // Picture names are resolved from the template file's own folder, not from the process's
    // working directory.
    return parse(file.readAll(), QFileInfo(path).absolutePath(), path);
}

QStringList TemplateFile::reportNames() const
{
    QStringList names;
    for (const auto &report : reports_)
        names.append(report.name);
    return names;
}

// The reference points into this TemplateFile and holds only as long as the object does.
const ReportTemplate &TemplateFile::report(const QString &name) const
{
    for (const auto &report : reports_)
        if (report.name == name)
            return report;
    throw ReportError(
        QStringLiteral("%1 holds no report %2").arg(source_, name).toStdString());
}

} // namespace qrv::report
