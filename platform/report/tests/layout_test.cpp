/*
 * Lays out small reports and checks on which page, at what height and with what text their objects
 * land. A test parses a template from XML, gives it data sets, in some cases sets texts or hooks,
 * and calls prepare(); the PreparedReport that comes back is then searched by object name.
 * Positions are millimetres from the top edge of an A4 page, 297 mm high, so the expected values
 * are sums of margins and band heights. Changes made on a Report between two prepare() calls show
 * in the second result, while the first result is a separate object.
 */
#include "core/money.h"
#include "report/report.h"
#include "report/tests/test_support.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace qrv::report;
using test::reportFromXml;

namespace {

// An object found by name, with its page counted from 1. The item is borrowed from the
// PreparedReport, so it can be used only while that report lives and is not assigned again.
struct Found {
    int page;
    const PageItem *item;
};

// Gathers the matches page by page, so entries from an earlier page come before those of a later
// one. The tests rely on this order when they index rows across a page break.
std::vector<Found> findAll(const PreparedReport &report, const QString &name)
{
    std::vector<Found> found;
    for (std::size_t p = 0; p < report.pages.size(); ++p)
        for (const PageItem *item : report.pages[p].find(name))
            found.push_back({int(p) + 1, item});
    return found;
}

// One column n with the values 1 to rows, so a printed value also tells which row it came from.
ReportDataSet numbered(int rows)
{
    ReportDataSet set({QStringLiteral("n")});
    for (int i = 1; i <= rows; ++i)
        set.appendRow({i});
    return set;
}

// Bands of 10 mm rows on an A4 page with 10 mm margins; the page footer
// leaves 279 mm for the body.
QString listXml(bool reprintHeader)
{
    // The placeholder %1 fills reprintOnNewPage of the column header. The page footer is 8 mm high
    // above a 10 mm margin, so it starts at 297 - 10 - 8 = 279 mm.
    return QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="20"><memo name="T1" x="0" y="0" w="100" h="10">Título</memo></band>
  <band kind="pageHeader" name="PH" height="10"><memo name="H1" x="0" y="0" w="100" h="5">Cabeçalho da página</memo></band>
  <band kind="header" name="DH" height="5" reprintOnNewPage="%1"><memo name="H2" x="0" y="0" w="100" h="5">Colunas</memo></band>
  <band kind="masterData" name="M" dataset="Linhas" height="10"><memo name="V" x="0" y="0" w="50" h="10">Linha [Linhas."N"]</memo></band>
  <band kind="footer" name="F" height="5"><memo name="Total" x="0" y="0" w="100" h="5">Total: [COUNT(M)]</memo></band>
  <band kind="reportSummary" name="S" height="5"><memo name="Fim" x="0" y="0" w="100" h="5">Fim</memo></band>
  <band kind="pageFooter" name="PF" height="8"><memo name="Pg" x="0" y="0" w="100" h="5">Página: [Page#]</memo></band>
</report></reports>)")
        .arg(reprintHeader ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

TEST(Layout, RowsBreakIntoPagesWithRepeatedHeadersAndFooters)
{
    // Both variants put the same number of rows on each page, so the positions and the number of
    // column headers are what tells them apart.
    for (const bool reprint : {false, true}) {
        SCOPED_TRACE(reprint ? "header repeated" : "header once");
        Report report = reportFromXml(listXml(reprint), QStringLiteral("r"));
        report.setDataSet(QStringLiteral("Linhas"), numbered(50));
        const PreparedReport prepared = report.prepare();

        // Page 1: title 10-30, page header 30-40, columns 40-45, rows from 45.
        // Later pages: page header 10-20, (columns), rows up to 279.
        const int firstPage = (279 - 45) / 10;
        // Integer division drops the part of a row that does not fit: 23 rows on page 1, then 254
        // / 10 or 259 / 10, both 25, which leaves 2 of the 50 rows for page 3.
        const int laterPage = (279 - (reprint ? 25 : 20)) / 10;
        // Fatal, like the row count below, because the later checks index three pages and 50 rows
        // without testing the sizes again.
        ASSERT_EQ(prepared.pages.size(), 3u);
        const auto rows = findAll(prepared, QStringLiteral("V"));
        ASSERT_EQ(rows.size(), 50u);
        std::vector<int> perPage(3, 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ++perPage[std::size_t(rows[i].page - 1)];
            EXPECT_EQ(rows[i].item->text, QStringLiteral("Linha %1").arg(i + 1));
            // A row may end exactly where the page footer starts. The small allowance absorbs
            // rounding in the sums of millimetres.
            EXPECT_LE(rows[i].item->rect.bottom(), 279.001);
        }
        EXPECT_EQ(perPage[0], firstPage);
        EXPECT_EQ(perPage[1], laterPage);
        // Index 23 is the first row of page 2. It starts at 20 mm under the page header, or at 25
        // mm when the column header is repeated between them.
        EXPECT_DOUBLE_EQ(rows[std::size_t(firstPage)].item->rect.top(), reprint ? 25 : 20);

        EXPECT_EQ(findAll(prepared, QStringLiteral("T1")).size(), 1u);
        EXPECT_EQ(findAll(prepared, QStringLiteral("H2")).size(), reprint ? 3u : 1u);
        for (int page = 1; page <= 3; ++page) {
            const PreparedPage &p = prepared.pages[std::size_t(page - 1)];
            ASSERT_NE(p.first(QStringLiteral("H1")), nullptr) << page;
            // On page 1 the page header comes after the title, at 10 + 20 = 30 mm; later pages
            // have no title and start with it.
            EXPECT_DOUBLE_EQ(p.first(QStringLiteral("H1"))->rect.top(), page == 1 ? 30 : 10);
            ASSERT_NE(p.first(QStringLiteral("Pg")), nullptr) << page;
            EXPECT_EQ(p.first(QStringLiteral("Pg"))->text, QStringLiteral("Página: %1").arg(page));
            EXPECT_DOUBLE_EQ(p.first(QStringLiteral("Pg"))->rect.top(), 279);
        }
        const auto total = findAll(prepared, QStringLiteral("Total"));
        ASSERT_EQ(total.size(), 1u);
        EXPECT_EQ(total[0].page, 3);
        EXPECT_EQ(total[0].item->text, QStringLiteral("Total: 50"));
        EXPECT_GE(total[0].item->rect.top(), rows.back().item->rect.bottom() - 0.001);
        const QStringList last = test::pageTexts(prepared, 2);
        // Fim must be the very next text after the total. If both were missing, this would compare
        // -1 with 0 and still fail.
        EXPECT_EQ(last.indexOf(QStringLiteral("Fim")), last.indexOf(QStringLiteral("Total: 50")) + 1);
    }
}

TEST(Layout, PageHeaderAndFooterShowTheirOwnPage)
{
    // 25 rows of 10 mm fit between the page header and the page footer.
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="pageHeader" name="PH" height="10"><memo name="Top" x="0" y="0" w="100" h="5">[Linhas."n"] após [COUNT(M)]</memo></band>
  <band kind="masterData" name="M" dataset="Linhas" height="10"><memo name="V" x="0" y="0" w="50" h="10">[Linhas."n"]</memo></band>
  <band kind="pageFooter" name="PF" height="10"><memo name="Bottom" x="0" y="0" w="100" h="5">[Linhas."n"] até [COUNT(M)], página [Page#]</memo></band>
</report></reports>)"), QStringLiteral("r"));
    report.setDataSet(QStringLiteral("Linhas"), numbered(60));
    // The counters are keyed by band name, so one hook body serves both bands. A layout that
    // filled a band twice, for example once just to measure it, would show up as a count above 3.
    std::map<QString, int> calls;
    for (const QString &band : {QStringLiteral("PH"), QStringLiteral("PF")})
        report.setBeforePrint(band, [&calls](BandContext &context) { ++calls[context.bandName()]; });

    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 3u);
    // The page header shows the row about to print and the count before it; the page footer shows
    // the last row printed and the count including it. Page 2 holds rows 26 to 50, so its header
    // reads 26 and 25, its footer 50 and 50.
    const QStringList tops{QStringLiteral("1 após 0"), QStringLiteral("26 após 25"), QStringLiteral("51 após 50")};
    const QStringList bottoms{QStringLiteral("25 até 25, página 1"), QStringLiteral("50 até 50, página 2"),
                              QStringLiteral("60 até 60, página 3")};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(prepared.pages[p].first(QStringLiteral("Top"))->text, tops[qsizetype(p)]);
        EXPECT_EQ(prepared.pages[p].first(QStringLiteral("Bottom"))->text, bottoms[qsizetype(p)]);
    }
    EXPECT_EQ(calls[QStringLiteral("PH")], 3);   // once per page
    EXPECT_EQ(calls[QStringLiteral("PF")], 3);
}

TEST(Layout, EmptyDataSetLeavesOutItsHeader)
{
    // Two sections in one report: HA, MA and FA over an empty set, then HB and MB over two rows.
    // FA prints despite the empty set because of printIfEmpty.
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="20"/>
  <band kind="header" name="HA" height="6"><memo name="TA" x="0" y="0" w="90" h="6">POSSES:</memo></band>
  <band kind="masterData" name="MA" dataset="Posses" height="5"><memo name="VA" x="0" y="0" w="90" h="5">[Posses."tipo"]</memo></band>
  <band kind="footer" name="FA" height="5" printIfEmpty="true"><memo name="CA" x="0" y="0" w="90" h="5">Total: [COUNT(MA)]</memo></band>
  <band kind="header" name="HB" height="6"><memo name="TB" x="0" y="0" w="90" h="6">DEPENDENTES:</memo></band>
  <band kind="masterData" name="MB" dataset="Dependentes" height="5"><memo name="VB" x="0" y="0" w="90" h="5">[dependentes."NOME"]</memo></band>
</report></reports>)"), QStringLiteral("r"));
    report.setDataSet(QStringLiteral("Posses"), ReportDataSet({QStringLiteral("tipo")}));
    ReportDataSet dependants({QStringLiteral("nome")});
    // Nome, nome and the template's NOME all reach the same column, and dependentes reaches the
    // set Dependentes, so names are matched without regard to case.
    dependants.appendRow(QVariantMap{{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    dependants.appendRow(QVariantMap{{QStringLiteral("nome"), QStringLiteral("JOSÉ")}});
    report.setDataSet(QStringLiteral("Dependentes"), dependants);

    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 1u);
    EXPECT_EQ(test::pageTexts(prepared, 0),
              (QStringList{QStringLiteral("Total: 0"), QStringLiteral("DEPENDENTES:"),
                           QStringLiteral("ANA"), QStringLiteral("JOSÉ")}));
    // The empty section's footer follows the title directly, the next header follows it.
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("CA"))->rect.top(), 30);
    // The title ends at 30 mm and the 5 mm footer at 35, so the dropped 6 mm header leaves no gap.
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("TB"))->rect.top(), 35);
}

TEST(Layout, HiddenBandsAndObjectsTakeNoSpace)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="20"><memo name="Date" x="100" y="0" w="50" h="5">Data: [Date]</memo></band>
  <band kind="masterData" name="M" dataset="L" height="10"><memo name="V" x="0" y="0" w="50" h="10">[L."n"]</memo></band>
  <band kind="footer" name="Footer1" height="15"><memo name="C" x="0" y="0" w="50" h="5">[COUNT(M)]</memo></band>
  <band kind="reportSummary" name="S" height="5"><memo name="Fim" x="0" y="0" w="50" h="5">Fim</memo></band>
</report></reports>)"), QStringLiteral("r"));
    report.setDataSet(QStringLiteral("L"), numbered(6));
    // Rows with an even number do not print.
    report.setBeforePrint(QStringLiteral("M"), [](BandContext &band) {
        // The hook runs before each row and sets the flag both ways, so no row depends on what the
        // one before it left behind.
        band.setVisible(band.value(QStringLiteral("n")).toInt() % 2 == 1);
    });

    PreparedReport prepared = report.prepare();
    const auto rows = findAll(prepared, QStringLiteral("V"));
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].item->text, QString::number(2 * i + 1));
        // The printed rows close up: 1, 3 and 5 stand at 30, 40 and 50 mm, with no gaps for the
        // hidden ones.
        EXPECT_DOUBLE_EQ(rows[i].item->rect.top(), 30 + 10.0 * double(i));
    }
    // COUNT takes only the rows that printed, 3 of 6.
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("C"))->text, QStringLiteral("3"));
    // The expected date is a constant, so in this report [Date] must not follow the clock.
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("Date"))->text, QStringLiteral("Data: 05/03/2024"));
    // The title ends at 30 mm, three rows take 30 and the footer 15, which makes 75.
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Fim"))->rect.top(), 75);

    report.setVisible(QStringLiteral("Footer1"), false);
    // setVisible takes the names of bands and of objects alike: Footer1 is a band, Date a memo.
    report.setVisible(QStringLiteral("Date"), false);
    EXPECT_FALSE(report.isVisible(QStringLiteral("Footer1")));
    // Assigning the second result ends the life of the items that rows points to, so rows must not
    // be used from here on.
    prepared = report.prepare();
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("C")), nullptr);
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("Date")), nullptr);
    // Losing the 15 mm footer moves Fim from 75 to 60 mm. The title still takes its 20 mm although
    // its only memo is hidden.
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Fim"))->rect.top(), 60);
}

namespace {

// Cash-flow style: groups by account, subtotals, one line per entry.
QString groupedXml(bool keepTogether)
{
    // The condition names a field, and a new group starts when its value changes. SUM takes the
    // field plain or in angle brackets, which have to be escaped inside the XML.
    return QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="groupHeader" name="G" condition="Caixa" height="10" keepTogether="%1"><memo name="GN" x="0" y="0" w="60" h="10">[Fluxo."Caixa"]</memo></band>
  <band kind="masterData" name="M" dataset="Fluxo" height="10"><memo name="V" x="0" y="0" w="60" h="10" numberFormat="R$ #,##0.00">[Fluxo."Valor"]</memo></band>
  <band kind="groupFooter" name="GF" height="10"><memo name="Sub" x="0" y="0" w="90" h="10" numberFormat="R$ #,##0.00">Subtotal: [SUM(Fluxo."Valor", M)] em [COUNT(M)]</memo></band>
  <band kind="footer" name="F" height="10"><memo name="Tot" x="0" y="0" w="90" h="10" numberFormat="R$ #,##0.00">Total: [SUM(&lt;Fluxo."Valor"&gt;, M)]</memo></band>
</report></reports>)")
        .arg(keepTogether ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

TEST(Layout, GroupsPrintSubtotalsAndKeepTogether)
{
    // Valor holds text in the cash rows and a double in the bank rows, and SUM must take both from
    // one column.
    ReportDataSet flow({QStringLiteral("Caixa"), QStringLiteral("Valor")});
    // 20 cash rows fill 10..230 with header and footer; the bank group needs
    // 60 mm and only 57 are left on page 1.
    for (int i = 0; i < 20; ++i)
        flow.appendRow({QStringLiteral("Caixa"), QStringLiteral("0.10")});
    for (int i = 0; i < 4; ++i)
        flow.appendRow({QStringLiteral("Banco"), 1000.5});

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept together" : "free");
        Report report = reportFromXml(groupedXml(keep), QStringLiteral("r"));
        report.setDataSet(QStringLiteral("Fluxo"), flow);
        const PreparedReport prepared = report.prepare();

        const auto headers = findAll(prepared, QStringLiteral("GN"));
        ASSERT_EQ(headers.size(), 2u);
        EXPECT_EQ(headers[0].item->text, QStringLiteral("Caixa"));
        EXPECT_EQ(headers[1].item->text, QStringLiteral("Banco"));
        // The bank group needs 10 + 4 * 10 + 10 = 60 mm, but the page ends at 287 and 230 are
        // used. Kept together, it moves to page 2 as a whole; free, its header stays on page 1.
        EXPECT_EQ(headers[1].page, keep ? 2 : 1);
        const auto subtotals = findAll(prepared, QStringLiteral("Sub"));
        ASSERT_EQ(subtotals.size(), 2u);
        // The number picture formats the sum and leaves the count plain: 20 rows of 0.10 give R$
        // 2,00, followed by a bare 20.
        EXPECT_EQ(subtotals[0].item->text, QStringLiteral("Subtotal: R$ 2,00 em 20"));
        EXPECT_EQ(subtotals[1].item->text, QStringLiteral("Subtotal: R$ 4.002,00 em 4"));
        // Page 2 in both cases. When the group is free, its header and four rows end at 280 mm,
        // and a 10 mm subtotal no longer fits above 287.
        EXPECT_EQ(subtotals[1].page, 2);
        const auto total = findAll(prepared, QStringLiteral("Tot"));
        ASSERT_EQ(total.size(), 1u);
        // 2.00 and 4002.00 together: the subtotals start afresh with each group, while the
        // report's total runs over all 24 rows.
        EXPECT_EQ(total[0].item->text, QStringLiteral("Total: R$ 4.004,00"));
    }
}

TEST(Layout, KeepTogetherCountsTheRepeatedHeader)
{
    // A fresh page holds 257 mm of groups under its page header and the
    // repeated column header; page 1 has 197 mm left after group A.
    const QString xml = QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="pageHeader" name="PH" height="10"/>
  <band kind="header" name="DH" height="10" reprintOnNewPage="true"><memo name="Cols" x="0" y="0" w="60" h="10">Colunas</memo></band>
  <band kind="groupHeader" name="G" condition="g" height="10" keepTogether="true"><memo name="GN" x="0" y="0" w="60" h="10">[L."g"]</memo></band>
  <band kind="masterData" name="M" dataset="L" height="10"><memo name="V" x="0" y="0" w="60" h="10">[L."g"]</memo></band>
</report></reports>)");
    struct Case { int rowsOfB; int headerPage; int lastRowPage; };
    // Group B needs 10 mm for its header besides its rows. A group too tall for a fresh page gains
    // nothing by moving, so with 25 rows it starts at once on page 1 and breaks there. If the
    // repeated column header were not counted, the room would look like 267 mm, and the group
    // would move and still break.
    const Case cases[] = {{24, 2, 2}, {25, 1, 2}};   // 250 mm fit a fresh page, 260 mm do not
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rowsOfB);
        ReportDataSet rows({QStringLiteral("g")});
        // Group A takes 10 + 5 * 10 = 60 mm and so fills page 1 from 30 to 90 mm.
        for (int i = 0; i < 5; ++i)
            rows.appendRow({QStringLiteral("A")});
        for (int i = 0; i < c.rowsOfB; ++i)
            rows.appendRow({QStringLiteral("B")});
        Report report = reportFromXml(xml, QStringLiteral("r"));
        report.setDataSet(QStringLiteral("L"), rows);
        const PreparedReport prepared = report.prepare();
        const auto headers = findAll(prepared, QStringLiteral("GN"));
        ASSERT_EQ(headers.size(), 2u);
        EXPECT_EQ(headers[1].page, c.headerPage);
        EXPECT_EQ(findAll(prepared, QStringLiteral("V")).back().page, c.lastRowPage);
        // With 24 rows the moved group ends at 280 mm on page 2. With 25, page 1 takes 18 rows
        // after the header and page 2 the other 7, so no third page is needed in either case.
        EXPECT_EQ(prepared.pages.size(), std::size_t(c.lastRowPage));
    }
}

TEST(Layout, HookSetsVisibilityColourAndLinePerRow)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="5">
  <band kind="masterData" name="MasterData1" dataset="Fluxo" height="6">
    <line name="Line5" x1="0" y1="0" x2="200" y2="0"/>
    <memo name="Nome" x="0" y="1" w="150" h="5">[Fluxo."nome"]</memo>
    <memo name="Entrada" x="155" y="1" w="22" h="5" numberFormat="#,##0.00">[Fluxo."Valor"]</memo>
    <memo name="Saida" x="178" y="1" w="22" h="5" numberFormat="#,##0.00">[Fluxo."Valor"]</memo>
  </band>
</report></reports>)"), QStringLiteral("r"));
    ReportDataSet flow({QStringLiteral("ID"), QStringLiteral("ES"), QStringLiteral("nome"),
                        QStringLiteral("Valor")});
    flow.appendRow({1, 0, QStringLiteral("Mensalidades"), QStringLiteral("150.00")});
    flow.appendRow({2, 1, QStringLiteral("Energia"), QStringLiteral("80.00")});
    flow.appendRow({2, 1, QStringLiteral("Água"), QStringLiteral("20.00")});
    report.setDataSet(QStringLiteral("Fluxo"), flow);

    // State that the hook carries from row to row by reference. No row has the ID -1, so the first
    // row counts as a new block. A second prepare() would go on from the values left here, which
    // is why the test runs it once.
    int previousId = -1;
    int calls = 0;
    qrv::Money totalIn;
    report.setBeforePrint(QStringLiteral("MasterData1"), [&](BandContext &band) {
        ++calls;
        const bool in = band.value(QStringLiteral("ES")).toInt() == 0;
        const int id = band.value(QStringLiteral("ID")).toInt();
        const QColor colour = in ? QColor(0, 64, 0) : QColor(64, 0, 0);
        // Both memos print the same field. Showing exactly one of them puts the amount in the left
        // column when ES is 0 and in the right one otherwise.
        band.object(QStringLiteral("Entrada")).visible = in;
        band.object(QStringLiteral("Saida")).visible = !in;
        band.object(QStringLiteral("Nome")).style.color = colour;
        // A row with ES 1 loses its line when it repeats the ID of the row before. The first row
        // and the first row with ID 2 keep theirs, the second with ID 2 does not.
        band.object(QStringLiteral("Line5")).visible = in || id != previousId;
        // The dereference relies on Valor being plain decimal text, as it is in the rows above.
        if (in)
            totalIn += *qrv::Money::fromDecimalText(band.value(QStringLiteral("Valor")).toString());
        // Stored last, because the line test above still needs the ID of the row before.
        previousId = id;
    });

    const PreparedReport prepared = report.prepare();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(totalIn, qrv::Money::fromReais(150));
    const PreparedPage &page = prepared.pages.at(0);
    EXPECT_EQ(page.find(QStringLiteral("Line5")).size(), 2u);   // rows 2 and 3 print as one block
    ASSERT_EQ(page.find(QStringLiteral("Entrada")).size(), 1u);
    EXPECT_EQ(page.first(QStringLiteral("Entrada"))->text, QStringLiteral("150,00"));
    const auto out = page.find(QStringLiteral("Saida"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->text, QStringLiteral("20,00"));
    const auto names = page.find(QStringLiteral("Nome"));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0]->style.color, QColor(0, 64, 0));
    EXPECT_EQ(names[2]->style.color, QColor(64, 0, 0));
    EXPECT_EQ(names[2]->text, QStringLiteral("Água"));
    // The hook works on a copy: the design keeps its objects.
    EXPECT_TRUE(report.isVisible(QStringLiteral("Saida")));
}

TEST(Layout, BandsGrowWithTheirText)
{
    // Texto may grow and the band may stretch with it. Lado stands beside Texto and Abaixo below
    // it, so the two show which neighbours the growth pushes down.
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="reportTitle" name="Title" height="20" stretch="true">
    <memo name="Texto" x="0" y="0" w="60" h="5" grow="true" align="justify"/>
    <memo name="Lado" x="70" y="0" w="60" h="5">ao lado</memo>
    <memo name="Abaixo" x="0" y="10" w="60" h="5">abaixo</memo>
  </band>
  <band kind="reportSummary" name="S" height="5"><memo name="Fim" x="0" y="0" w="50" h="5">Fim</memo></band>
</report></reports>)"), QStringLiteral("r"));

    report.setText(QStringLiteral("Texto"), QStringLiteral("curto"));
    PreparedReport prepared = report.prepare();
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Texto"))->rect.height(), 5);
    // The short text fits in its 5 mm, so the designed positions hold: 10 + 10 for Abaixo and 10 +
    // 20 for the band after the title.
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Abaixo"))->rect.top(), 20);
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Fim"))->rect.top(), 30);

    // Twelve repeats need many lines at a width of 60 mm. The exact height depends on the font, so
    // the test measures the growth and derives the other positions from it.
    report.setText(QStringLiteral("Texto"), QStringLiteral("Através do presente instrumento, eu autorizo ").repeated(12));
    prepared = report.prepare();
    const PageItem *text = prepared.pages[0].first(QStringLiteral("Texto"));
    const double growth = text->rect.height() - 5;
    // With more than 20 mm of growth the band surely passes its designed height, which the last
    // check takes for granted.
    EXPECT_GT(growth, 20);
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Lado"))->rect.top(), 10);
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Abaixo"))->rect.top(), 20 + growth);
    // Abaixo ends at 15 mm in the design, so the band becomes 15 + growth high and not 20 +
    // growth: the 5 mm free at its bottom are used up first.
    EXPECT_DOUBLE_EQ(prepared.pages[0].first(QStringLiteral("Fim"))->rect.top(), 10 + 15 + growth);
}

TEST(Layout, OnlyThePagePlaceholderBecomesThePageNumber)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r">
  <band kind="masterData" name="M" dataset="L" height="5">
    <memo name="Code" x="0" y="0" w="60" h="5"/>
    <memo name="Both" x="60" y="0" w="60" h="5">[Page#]/[L."s"]/[page#]</memo>
    <memo name="Value" x="120" y="0" w="60" h="5">[L."s"]</memo>
  </band>
</report></reports>)"), QStringLiteral("r"));
    // U+E000 is a private-use character, the kind a layout could choose as an internal mark for
    // the page number. Text that already contains it must print unchanged, whether it comes from
    // code or from data.
    const QString privateUse = QStringLiteral("\uE000");
    ReportDataSet rows({QStringLiteral("s")});
    rows.appendRow({privateUse + QStringLiteral("y")});
    // Looks like the placeholder but is data, so it must print as it stands.
    rows.appendRow({QStringLiteral("[Page#]")});
    report.setDataSet(QStringLiteral("L"), rows);
    report.setText(QStringLiteral("Code"), privateUse + QStringLiteral("x"));

    const PreparedReport prepared = report.prepare();
    const PreparedPage &page = prepared.pages.at(0);
    const auto code = page.find(QStringLiteral("Code"));
    const auto both = page.find(QStringLiteral("Both"));
    const auto value = page.find(QStringLiteral("Value"));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(code[0]->text, privateUse + QStringLiteral("x"));
    // The two placeholders in the memo's own expression become 1, in either letter case, and the
    // row's value between them is left alone.
    EXPECT_EQ(both[0]->text, QStringLiteral("1/") + privateUse + QStringLiteral("y/1"));
    EXPECT_EQ(value[0]->text, privateUse + QStringLiteral("y"));
    EXPECT_EQ(both[1]->text, QStringLiteral("1/[Page#]/1"));
    EXPECT_EQ(value[1]->text, QStringLiteral("[Page#]"));
    // Once the page numbers are in the text, no places waiting for one may remain.
    EXPECT_TRUE(both[1]->pageNumberAt.empty());
}

TEST(Layout, CodeTextIsLiteralAndFaultsAreReported)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r">
  <band kind="reportTitle" name="Title" height="20">
    <memo name="A" x="0" y="0" w="60" h="5"/>
    <memo name="B" x="0" y="5" w="60" h="5"/>
    <picture name="P" x="0" y="10" w="5" h="5"/>
  </band>
  <band kind="masterData" name="M" dataset="L" height="5"><memo name="V" x="0" y="0" w="60" h="5"/></band>
</report></reports>)"), QStringLiteral("r"));
    EXPECT_THROW(report.prepare(), ReportError);            // data set L never given
    // The lower-case name serves the band that asks for L, and the next prepare() must succeed.
    report.setDataSet(QStringLiteral("l"), numbered(1));

    report.setText(QStringLiteral("A"), QStringLiteral("[Page#] [L.\"n\"]"));
    // Same brackets as in A, but evaluated: the page and the field both give 1, while an unknown
    // name stays in the text with its brackets and does not throw.
    report.setExpression(QStringLiteral("B"), QStringLiteral("[Page#] [L.\"n\"] [Desconhecido]"));
    report.bindField(QStringLiteral("V"), QStringLiteral("L"), QStringLiteral("N"));
    const PreparedReport prepared = report.prepare();
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("A"))->text, QStringLiteral("[Page#] [L.\"n\"]"));
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("B"))->text, QStringLiteral("1 1 [Desconhecido]"));
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("V"))->text, QStringLiteral("1"));

    EXPECT_THROW(report.setText(QStringLiteral("Nada"), {}), ReportError);
    EXPECT_THROW(report.setText(QStringLiteral("P"), {}), ReportError);      // a picture
    EXPECT_THROW(report.setBandHeight(QStringLiteral("A"), 3), ReportError); // not a band
    // Bytes that are no image are reported through the return value, not by an exception.
    EXPECT_FALSE(report.loadPicture(QStringLiteral("P"), QByteArray("no image")));
    // A missing column is accepted here and noticed in prepare(). An exception from this line
    // would itself fail the test.
    report.bindField(QStringLiteral("V"), QStringLiteral("L"), QStringLiteral("semCampo"));
    EXPECT_THROW(report.prepare(), ReportError);
}

TEST(Layout, AnEmptyNameNamesNothingThoughUnnamedObjectsExist)
{
    Report report = reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r">
  <band kind="reportTitle" height="20">
    <line x1="0" y1="2" x2="100" y2="2"/>
    <memo x="0" y="5" w="60" h="5">Sem nome</memo>
    <picture x="0" y="10" w="5" h="5"/>
  </band>
</report></reports>)"), QStringLiteral("r"));
    const QString vazio;
    // Calls that take a name, each given an empty one. If the empty name matched the unnamed band
    // or its objects, the first call would hide one of them instead of throwing.
    const std::function<void()> chamadas[] = {
        [&] { report.setVisible(vazio, false); },
        [&] { report.setObjectHeight(vazio, 9); },
        [&] { report.setBandHeight(vazio, 9); },
        [&] { report.setText(vazio, QStringLiteral("x")); },
        [&] { report.setShrinkToFit(vazio, true); },
        [&] { report.clearPicture(vazio); },
        [&] { report.setBeforePrint(vazio, [](BandContext &) {}); },
        [&] { (void)report.isVisible(vazio); },
    };
    for (const auto &chamada : chamadas)
        EXPECT_THROW(chamada(), ReportError);
    // What was unnamed prints as designed; a hook cannot reach it either.
    const ReportTemplate &design = report.design();
    EXPECT_TRUE(design.bands[0].visible);
    EXPECT_DOUBLE_EQ(design.bands[0].height, 20);
    for (const ReportObject &o : design.bands[0].objects)
        EXPECT_TRUE(o.visible);
    // The line runs level from y 2 to y 2, so its height is 0; a setObjectHeight that took effect
    // would have left 9.
    EXPECT_DOUBLE_EQ(design.bands[0].objects[0].geometry.height(), 0);
    // The context needs a band that it may change and design is const, so it gets one from a copy.
    ReportTemplate copia = design;
    BandContext contexto(copia.bands[0], nullptr, 0);
    EXPECT_THROW(contexto.object(vazio), ReportError);
    // Of the three objects, the line and the memo print.
    EXPECT_EQ(report.prepare().pages[0].items.size(), 2u);   // the picture has no image
}
