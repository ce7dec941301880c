// The general member list rpLista of the main window, laid out as the list
// page lays it out: chosen columns in slots, the row band's height from code.
#include "tests/support/oracle.h"
#include "report/painter_backend.h"
#include "report/report.h"
#include "report/tests/test_support.h"
#include "report/xlsx_export.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qrv::report;

namespace {

// One optional column of the list. The caption goes to a memo D and the value to the memo C with
// the same slot number; a null field leaves the value without a binding, as an empty text.
struct Column {
    const char *caption;
    const char *field;   // nullptr: a space to sign
};
// The columns after 'Nome', in the order of the list of fields.
const Column kColumns[] = {
    {"Matrícula:", "matricula"}, {"CPF:", "cpf"},           {"Endereço:", "endereco"},
    {"Localidade:", "localidade"}, {"Fone:", "fone"},       {"Dta.Nasc.:", "nascimento"},
    {"Dta.Assoc.:", "associacao"}, {"Sexo:", "sexo"},       {"Atividade:", "atividade"},
    {"Ult. Men.:", "mensa"},       {"Email:", "email"},     {"Assinatura:", nullptr},
};

// Builds `count` rows whose values follow from the row number, so a test can tell members apart:
// row 1 has registration 1001 and is born on 02/01/1960, one day after the base date. The field
// names here start with capitals while kColumns writes them in lower case, so the tests also
// depend on fields being found regardless of case.
ReportDataSet members(int count)
{
    ReportDataSet set({"Nome", "Matricula", "CPF", "Endereco", "Localidade", "Fone", "Nascimento",
                       "Associacao", "Sexo", "Atividade", "Mensa", "email"});
    // The values must stand in the order of the field names given above. The number is padded to
    // three digits, so up to 999 no name is the beginning of another.
    for (int i = 1; i <= count; ++i)
        set.appendRow({QStringLiteral("SÓCIO %1 DA CONCEIÇÃO").arg(i, 3, 10, QLatin1Char('0')),
                       QString::number(1000 + i), QStringLiteral("123.456.789-09"),
                       QStringLiteral("RUA %1").arg(i), QStringLiteral("SÃO JOÃO"),
                       QStringLiteral("(49) 3333-0000"), QDate(1960, 1, 1).addDays(i),
                       QDate(2000, 5, 10), QStringLiteral("Feminino"), QStringLiteral(" "),
                       QStringLiteral("1"), QStringLiteral("socio%1@exemplo.com.br").arg(i)});
    return set;
}

// Slots 2 to 14 hidden, then the first `extra` columns after 'Nome' in
// slots from 2 on; rows of 5 mm, plus 1 mm when there is more than one.
Report memberList(int extra, int rowCount)
{
    Report report = test::mainWindowReport(QStringLiteral("rpLista"));
    report.setDataSet(QStringLiteral("Lista"), members(rowCount));
    report.setText(QStringLiteral("Memo50"), QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS DE SÃO JOÃO"));
    report.setText(QStringLiteral("Memo53"), QStringLiteral("RUA DAS FLORES, 120 - CEP 89000-000 - SÃO JOÃO"));
    report.setText(QStringLiteral("Memo54"), QStringLiteral("CNPJ 12.345.678/0001-90"));
    report.setText(QStringLiteral("Memo11"), QStringLiteral("Lista Geral de Sócios"));
    // Hiding all of these slots first makes the result depend on `extra` alone. Slot 1, which
    // holds 'Nome', is not touched and stays visible.
    for (int slot = 2; slot <= 14; ++slot) {
        report.setVisible(QStringLiteral("D%1").arg(slot), false);
        report.setVisible(QStringLiteral("C%1").arg(slot), false);
    }
    // Two slots share a row, so this is (extra + 1) / 2 rounded up. With extra = 2 there are 3
    // slots: 4 / 2 = 2 rows, a band of 11 mm and a frame of 10 mm.
    const int rows = (extra + 1 + 1) / 2;
    report.setBandHeight(QStringLiteral("MasterData1"), rows * 5 + (rows > 1 ? 1 : 0));
    report.setObjectHeight(QStringLiteral("Shape1"), rows * 5);
    // Column k goes to slot k + 2, because slot 1 is taken: k = 0 fills D2 and C2, k = 11 fills
    // D13 and C13. `extra` may not exceed the 12 entries of kColumns, since the loop indexes the
    // table directly.
    for (int k = 0; k < extra; ++k) {
        const QString caption = QStringLiteral("D%1").arg(k + 2), value = QStringLiteral("C%1").arg(k + 2);
        report.setVisible(caption, true);
        report.setVisible(value, true);
        report.setText(caption, QString::fromUtf8(kColumns[k].caption));
        // The column without a field still needs its memo C visible with an empty text, because
        // the tests expect an item for it in each row.
        if (kColumns[k].field)
            report.bindField(value, QStringLiteral("Lista"), QString::fromLatin1(kColumns[k].field));
        else
            report.setText(value, QString());
    }
    return report;
}

} // namespace

TEST(Lista, RowBandHeightFollowsTheChosenColumns)
{
    struct Case { int extra; double band; double frame; };
    // 0 and 1 extra columns both fit in a single row; 2 is the first count that needs a second row
    // and with it the extra millimetre; 12 is the whole table, 13 slots in 7 rows.
    const Case cases[] = {{0, 5, 5}, {1, 5, 5}, {2, 11, 10}, {12, 36, 35}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extra);
        // Three members are enough to measure the distance between rows, and even at 36 mm each
        // they stay on the first page, so each visible memo must appear there three times.
        const PreparedReport prepared = memberList(c.extra, 3).prepare();
        const PreparedPage &page = prepared.pages.at(0);
        const auto frames = page.find(QStringLiteral("Shape1"));
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_DOUBLE_EQ(frames[0]->rect.height(), c.frame);
        // From one frame's top to the next is the height of the band, not of the frame; in the
        // taller cases the two differ by the 1 mm gap.
        EXPECT_DOUBLE_EQ(frames[1]->rect.top() - frames[0]->rect.top(), c.band);
        for (int slot = 1; slot <= 14; ++slot) {
            const bool shown = slot <= c.extra + 1;
            EXPECT_EQ(page.find(QStringLiteral("D%1").arg(slot)).size(), shown ? 3u : 0u) << slot;
            EXPECT_EQ(page.find(QStringLiteral("C%1").arg(slot)).size(), shown ? 3u : 0u) << slot;
        }
        // Slot k lies in row (k - 1) / 2, odd slots on the left.
        for (int slot = 1; slot <= c.extra + 1; ++slot) {
            const PageItem *value = page.first(QStringLiteral("C%1").arg(slot));
            // The integer division must come before the multiplication by 5.0: slot 4 gives 3 / 2
            // = 1, hence 5 mm, the same as slot 3.
            EXPECT_DOUBLE_EQ(value->rect.top() - frames[0]->rect.top(), (slot - 1) / 2 * 5.0);
            // Odd slots start at 24.5 mm and even ones at 123.5 mm from the edge of the sheet.
            EXPECT_DOUBLE_EQ(value->rect.left(), 6 + (slot % 2 ? 18.5 : 117.5));
        }
    }
    const PreparedPage page = memberList(12, 1).prepare().pages.at(0);
    EXPECT_EQ(page.first(QStringLiteral("C1"))->text, QStringLiteral("SÓCIO 001 DA CONCEIÇÃO"));
    EXPECT_EQ(page.first(QStringLiteral("D7"))->text, QStringLiteral("Dta.Nasc.:"));
    // Day 1 after 1 January 1960, printed with the day first.
    EXPECT_EQ(page.first(QStringLiteral("C7"))->text, QStringLiteral("02/01/1960"));
    // Thirteen columns fill slots 1 to 13; the last is the space to sign.
    ASSERT_NE(page.first(QStringLiteral("D13")), nullptr);
    EXPECT_EQ(page.first(QStringLiteral("D13"))->text, QStringLiteral("Assinatura:"));
    EXPECT_EQ(page.first(QStringLiteral("C13"))->text, QString());
    EXPECT_EQ(page.first(QStringLiteral("D14")), nullptr);
}

TEST(Lista, LongNameStaysInItsSlot)
{
    Report report = memberList(0, 1);
    ReportDataSet rows({QStringLiteral("Nome")});
    const QString name = QStringLiteral("MARIA APARECIDA DA CONCEIÇÃO DO NASCIMENTO S");   // 44 characters
    rows.appendRow({name});
    // Setting the data set again under the same name replaces the row made by memberList. One
    // field is enough, because with extra = 0 only slot 1 is shown.
    report.setDataSet(QStringLiteral("Lista"), rows);
    const PreparedReport prepared = report.prepare();
    const PageItem *slot = prepared.pages.at(0).first(QStringLiteral("C1"));
    ASSERT_NE(slot, nullptr);
    // The prepared item keeps the whole name even though it is wider than the slot. Any cutting
    // happens while drawing, which is why the pixels are examined below.
    EXPECT_EQ(slot->text, name);
    EXPECT_DOUBLE_EQ(slot->rect.width(), 80);
    EXPECT_DOUBLE_EQ(slot->rect.height(), 5);

    // Nothing of the name prints between its slot and the right edge of the frame.
    const double dpi = 300;
    const QImage sheet = renderPage(prepared, 0, dpi);
    // Without this check a blank sheet would pass the test that follows.
    EXPECT_GT(test::inkIn(sheet, slot->rect, dpi), 0);
    // The slot ends at 24.5 + 80 = 104.5 mm, so the strip runs from 104.65 to 203.7 mm. The small
    // insets keep the edge of the last letter and the lines of the frame out of the count.
    const QRectF right(QPointF(slot->rect.right() + 0.15, slot->rect.top() + 0.3),
                       QPointF(6 + 198 - 0.3, slot->rect.bottom() - 0.3));
    EXPECT_EQ(test::inkIn(sheet, right, dpi), 0);
}

TEST(Lista, LongListBreaksIntoNumberedPagesAndCountsOnce)
{
    // 121 members fill two pages and part of a third: 48 on the first, 55 on the second (278 / 5
    // rounded down) and the remaining 18 on the last.
    const int count = 121;
    const PreparedReport prepared = memberList(0, count).prepare();
    // Page 1: the title ends at 44 mm, later pages start at 6; rows end at 284.
    const std::size_t perPage[] = {(284 - 44) / 5, (284 - 6) / 5};
    ASSERT_EQ(prepared.pages.size(), 3u);
    // Counts on across the pages, so a row lost, repeated or out of order at a page break shows up
    // as a wrong name.
    int row = 0;
    for (std::size_t p = 0; p < prepared.pages.size(); ++p) {
        const PreparedPage &page = prepared.pages[p];
        const auto names = page.find(QStringLiteral("C1"));
        if (p < 2) {
            EXPECT_EQ(names.size(), perPage[p]) << p;
        }
        for (const PageItem *name : names)
            EXPECT_EQ(name->text, QStringLiteral("SÓCIO %1 DA CONCEIÇÃO").arg(++row, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(page.find(QStringLiteral("Memo62")).size(), 1u);
        EXPECT_EQ(page.first(QStringLiteral("Memo62"))->text, QStringLiteral("Página: %1").arg(p + 1));
        // The heading memo belongs to the first page only and the total to the last only, while
        // the page number is on all three.
        EXPECT_EQ(page.find(QStringLiteral("Memo50")).size(), p == 0 ? 1u : 0u);
        EXPECT_EQ(page.find(QStringLiteral("Memo61")).size(), p == 2 ? 1u : 0u);
    }
    EXPECT_EQ(row, count);
    const PreparedPage &last = prepared.pages[2];
    EXPECT_EQ(last.first(QStringLiteral("Memo61"))->text, QStringLiteral("121"));
    // The total must come below the last row, not over it.
    EXPECT_GE(last.first(QStringLiteral("Memo60"))->rect.top(), last.find(QStringLiteral("C1")).back()->rect.bottom());
    EXPECT_EQ(prepared.pages[0].first(QStringLiteral("Date"))->text, QStringLiteral("Data: 05/03/2024"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    ASSERT_TRUE(writePdf(prepared, pdf));
    if (const auto text = test::pdfText(pdf)) {
        // The texts in the order in which they must be read from the PDF. The page numbers fall
        // after member 48 and after member 103, where the pages end.
        QStringList order{QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS DE SÃO JOÃO"),
                          QStringLiteral("Lista Geral de Sócios"), QStringLiteral("Data: 05/03/2024")};
        for (int i = 1; i <= count; ++i) {
            order << QStringLiteral("SÓCIO %1 DA CONCEIÇÃO").arg(i, 3, 10, QLatin1Char('0'));
            if (i == int(perPage[0]))
                order << QStringLiteral("Página: 1");
            if (i == int(perPage[0] + perPage[1]))
                order << QStringLiteral("Página: 2");
        }
        order << QStringLiteral("Número total de Sócios:") << QStringLiteral("121") << QStringLiteral("Página: 3");
        // Each search starts behind the previous match. So the final "121" has to be found after
        // the caption of the total and cannot be satisfied by the name of member 121.
        qsizetype at = 0;
        for (const QString &expected : order) {
            const qsizetype found = text->indexOf(expected, at);
            // The test has to stop here on a miss, because -1 would send the next search back to
            // the start.
            ASSERT_GE(found, 0) << expected.toStdString();
            at = found + expected.size();
        }
        EXPECT_EQ(text->count(QStringLiteral("Número total de Sócios:")), 1);
    } else {
        QRV_ORACLE_MISSING("pdftotext");
    }
}

TEST(Lista, HiddenFooterDateAndPageNumbersGiveTheirSpaceToRows)
{
    // Same length of list as in the test above, so that the rows per page can be compared: without
    // the page footer the rows may run to 291 mm instead of 284.
    Report report = memberList(0, 121);
    report.setVisible(QStringLiteral("Footer1"), false);
    report.setVisible(QStringLiteral("Date"), false);
    report.setVisible(QStringLiteral("PageFooter1"), false);
    const PreparedReport prepared = report.prepare();
    const QStringList texts = prepared.texts();
    for (const QString &absent : {QStringLiteral("Número total de Sócios:"), QStringLiteral("Data: 05/03/2024"),
                                  QStringLiteral("Página: 1")})
        EXPECT_FALSE(texts.contains(absent)) << absent.toStdString();
    // 49 rows instead of 48 here, and 57 instead of 55 on the second page. The title still ends at
    // 44 mm, so hiding the date alone wins no room.
    EXPECT_EQ(prepared.pages.at(0).find(QStringLiteral("C1")).size(), std::size_t((291 - 44) / 5));
    EXPECT_EQ(prepared.pages.at(1).find(QStringLiteral("C1")).size(), std::size_t((291 - 6) / 5));
}

TEST(Lista, XlsxExportHoldsTheList)
{
    // Two extra columns give each member two rows, and 60 members at 11 mm each need several
    // pages, so the export has to join pages into one list.
    const PreparedReport prepared = memberList(2, 60).prepare();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
    QString error;
    ASSERT_TRUE(exportXlsx(prepared, path, &error)) << error.toStdString();
    const auto rows = test::xlsxRows(path);
    if (rows.empty())
        QRV_ORACLE_MISSING("unzip");

    // Each sheet row's filled cells, left to right.
    QStringList cells;
    // The row is taken by value because its empty cells are removed. What is compared is then
    // independent of how many sheet columns lie between two texts.
    for (QStringList row : rows) {
        row.removeAll(QString());
        cells << row.join(QLatin1Char('|'));
    }
    const QString all = cells.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Lista Geral de Sócios")));
    // One member: name and registration on one line, the CPF under them.
    const qsizetype first = cells.indexOf(QStringLiteral("Nome:|SÓCIO 001 DA CONCEIÇÃO|Matrícula:|1001"));
    // A miss must end the test, since first + 1 would otherwise point at an unrelated row.
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(cells.value(first + 1), QStringLiteral("CPF:|123.456.789-09"));
    EXPECT_TRUE(cells.contains(QStringLiteral("Nome:|SÓCIO 060 DA CONCEIÇÃO|Matrícula:|1060")));
    // The total appears once in the whole export, not once for each page.
    EXPECT_EQ(all.count(QStringLiteral("Número total de Sócios:|60")), 1) << all.toStdString();
}
