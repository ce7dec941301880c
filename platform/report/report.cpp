/*
 * Changes a private copy of a report template by name and hands it, with data sets, hooks, date
 * and locale, to the layout engine. Setters go through a lookup that throws ReportError for an
 * unknown name, and for memos and pictures also for the wrong kind. Nothing is laid out until
 * prepare(), so setters may be called in any order before it.
 */
#include "report/report.h"

#include "report/layout_engine.h"
#include "report/template_file.h"

namespace qrv::report {

namespace {

const char *kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Memo: return "memo";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Shape: return "shape";
    case ObjectKind::Line: return "line";
    }
    return "object";
}

// Must not return: callers use the pointer they just found null, or end without a return value,
// right after this call.
[[noreturn]] void unknownName(const QString &report, const QString &name)
{
    if (name.isEmpty())
        throw ReportError(QStringLiteral("report %1: an empty name names no object or band").arg(report).toStdString());
    throw ReportError(
        QStringLiteral("report %1 has no object or band %2").arg(report, name).toStdString());
}

} // namespace

ReportObject &BandContext::object(const QString &name)
{
    // Unnamed objects have an empty name, so without the first test an empty request would match
    // one of them.
    for (auto &object : band_.objects)
        if (!name.isEmpty() && object.name == name)
            return object;
    throw ReportError(
        QStringLiteral("band %1 has no object %2").arg(band_.name, name).toStdString());
}

QVariant BandContext::value(const QString &field) const
{
    return rows_ ? rows_->value(row_, field) : QVariant();
}

Report::Report(ReportTemplate design) : design_(std::move(design)) {}

Report Report::fromFile(const QString &formFile, const QString &reportName)
{
    // The file object is a temporary. Its template is copied into the constructor's parameter
    // before the temporary goes, so no reference to it is left.
    return Report(TemplateFile::load(formFile).report(reportName));
}

ReportObject *Report::findObject(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (auto &band : design_.bands)
        for (auto &object : band.objects)
            if (object.name == name)
                return &object;
    return nullptr;
}

Band *Report::findBand(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (auto &band : design_.bands)
        if (band.name == name)
            return &band;
    return nullptr;
}

ReportObject &Report::object(const QString &name, ObjectKind kind)
{
    ReportObject *found = findObject(name);
    if (!found)
        unknownName(design_.name, name);
    // The kind is checked so that a picture set on a memo, for instance, is reported instead of
    // filling a member its kind does not use.
    if (found->kind != kind)
        throw ReportError(QStringLiteral("%1 of report %2 is a %3, not a %4")
                              .arg(name, design_.name, QLatin1String(kindName(found->kind)),
                                   QLatin1String(kindName(kind)))
                              .toStdString());
    return *found;
}

const ReportObject &Report::object(const QString &name, ObjectKind kind) const
{
    // The cast saves a second copy of the lookup; it is sound because the lookup changes nothing
    // and the result goes out as const.
    return const_cast<Report *>(this)->object(name, kind);
}

void Report::setText(const QString &memo, const QString &text)
{
    ReportObject &o = object(memo, ObjectKind::Memo);
    o.text = text;
    // With this set, brackets in the text, such as a customer's "[A]", are printed and not taken
    // for placeholders.
    o.literal = true;
}

void Report::setExpression(const QString &memo, const QString &text)
{
    ReportObject &o = object(memo, ObjectKind::Memo);
    o.text = text;
    o.literal = false;
}

void Report::bindField(const QString &memo, const QString &dataSet, const QString &field)
{
    // Data set "Cards" and field "Name" give the expression [Cards."Name"]. Going through
    // setExpression() also clears `literal`, without which the expression itself would be printed.
    setExpression(memo, QStringLiteral("[%1.\"%2\"]").arg(dataSet, field));
}

QString Report::text(const QString &memo) const
{
    return object(memo, ObjectKind::Memo).text;
}

void Report::setTextColor(const QString &memo, const QColor &color)
{
    object(memo, ObjectKind::Memo).style.color = color;
}

void Report::setShrinkToFit(const QString &memo, bool shrink)
{
    object(memo, ObjectKind::Memo).style.shrinkToFit = shrink;
}

void Report::setPicture(const QString &picture, const QImage &image)
{
    object(picture, ObjectKind::Picture).image = image;
}

bool Report::loadPicture(const QString &picture, const QByteArray &data)
{
    // The name is checked before the data, so an unknown picture throws even when the blob is
    // empty. Decoding goes into a local image first, which keeps the old picture when it fails.
    ReportObject &o = object(picture, ObjectKind::Picture);
    QImage image;
    if (data.isEmpty() || !image.loadFromData(data))
        return false;
    o.image = image;
    return true;
}

void Report::clearPicture(const QString &picture)
{
    object(picture, ObjectKind::Picture).image = QImage();
}

void Report::setVisible(const QString &objectOrBand, bool visible)
{
    // Bands are searched first, so a band wins if an object has the same name.
    if (Band *band = findBand(objectOrBand))
        band->visible = visible;
    else if (ReportObject *o = findObject(objectOrBand))
        o->visible = visible;
    else
        unknownName(design_.name, objectOrBand);
}

bool Report::isVisible(const QString &objectOrBand) const
{
    auto *self = const_cast<Report *>(this);
    if (const Band *band = self->findBand(objectOrBand))
        return band->visible;
    if (const ReportObject *o = self->findObject(objectOrBand))
        return o->visible;
    unknownName(design_.name, objectOrBand);
}

void Report::setBandHeight(const QString &band, double mm)
{
    Band *found = findBand(band);
    if (!found)
        unknownName(design_.name, band);
    found->height = mm;
}

void Report::setObjectHeight(const QString &name, double mm)
{
    ReportObject *found = findObject(name);
    if (!found)
        unknownName(design_.name, name);
    // Moves only the lower edge; the top stays where the template put it.
    found->geometry.setHeight(mm);
}

void Report::setDataSet(const QString &name, ReportDataSet rows)
{
    // Data set names, like field names, do not depend on letter case.
    std::erase_if(dataSets_, [&](const auto &entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    // The map itself compares letter case. Setting "cards" after "Cards" would leave both without
    // the erase above; with it, only the newer rows remain.
    dataSets_[name] = std::move(rows);
}

void Report::setBeforePrint(const QString &band, BandHook hook)
{
    if (!findBand(band))
        unknownName(design_.name, band);
    // A band has one hook, and a second call replaces the first. The name is checked here so that
    // a misspelt band fails at once and not by a hook that never runs.
    hooks_[band] = std::move(hook);
}

PreparedReport Report::prepare() const
{
    // Without a set date, today is read on each call, so a report kept overnight prints the new
    // day.
    return layOut(LayoutInput{design_, dataSets_, hooks_, printDate_.value_or(QDate::currentDate()),
                              locale_});
}

} // namespace qrv::report
