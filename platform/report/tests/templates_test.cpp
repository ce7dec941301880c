// Every data memo of every template, filled with the longest value its
// column holds, prints that value whole: read back from the PDF inside the
// memo's box, with Brazilian numbers and month names whatever the locale of
// the machine (the suite also runs under LANG=C and LANG=pt_BR.UTF-8).
#include "tests/support/oracle.h"
#include "report/painter_backend.h"
#include "report/report.h"
#include "report/template_file.h"
#include "report/tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace qrv::report;

namespace {

// A column of the schema: its type and width (characters; digits and
// decimals for DECIMAL).
struct Coluna {
    // For DECIMAL the width includes the decimals: DECIMAL(12,2) gives largura 12 and decimais 2.
    // Types written without parentheses keep 0 for both.
    QString tipo;
    int largura = 0;
    int decimais = 0;
};

QString fontes() { return QString::fromLocal8Bit(qgetenv("QRV_SOURCE_DIR")); }

// The widest column of each name over the whole schema, the names in lower case.
std::map<QString, Coluna> colunasDoEsquema()
{
    std::map<QString, Coluna> colunas;
    const QDir db(fontes() + QStringLiteral("/db"));
    // Matches an indented line that starts with a column name in backquotes, so key and constraint
    // lines fall through. The word boundary after the type matters: DATE is tried before DATETIME,
    // and only the boundary forces the longer name to be taken.
    static const QRegularExpression definicao(
        QStringLiteral(R"(^\s+`(\w+)`\s+(VARCHAR|CHAR|DECIMAL|DATE|DATETIME|INT|SMALLINT|TINYINT|BIGINT|TEXT)\b(?:\((\d+)(?:,\s*(\d+))?\))?)"),
        QRegularExpression::MultilineOption);
    for (const QString &nome : db.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile f(db.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString sql = QString::fromUtf8(f.readAll());
        for (auto it = definicao.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            // A group that did not take part in the match is an empty string, which toInt turns
            // into 0.
            Coluna c{m.captured(2), m.captured(3).toInt(), m.captured(4).toInt()};
            if (c.tipo == QLatin1String("TEXT"))
                c.largura = 255;
            Coluna &atual = colunas[m.captured(1).toLower()];
            // An empty type marks an entry that operator[] has just created. It is needed for
            // types of width 0, such as DATE, which would never beat the initial 0. After
            // VARCHAR(40), a VARCHAR(60) of the same name replaces it; an equal width does not.
            if (atual.tipo.isEmpty() || c.largura > atual.largura)
                atual = c;
        }
    }
    return colunas;
}

// Text of exactly `largura` characters, in words of a union's real names.
QString textoLongo(int largura)
{
    static const QString palavras = QString::fromUtf8(
        "MARIA APARECIDA DA CONCEIÇÃO JOSÉ SEBASTIÃO AGROPECUÁRIA BOA VISTA SÃO JOÃO DO OESTE ");
    QString t;
    while (t.size() < largura)
        t += palavras;
    t.truncate(largura);
    // A space at the end could be lost in layout or in reading back, so the last character is made
    // visible and the length stays exact.
    if (t.endsWith(QLatin1Char(' ')))
        t[t.size() - 1] = QLatin1Char('X');
    return t;
}

// "12.345.678,90": the largest amount of `digitos` digits and two decimals.
QString maiorValorBrasileiro(int digitos, int decimais)
{
    const QString inteiros(std::max(digitos - decimais, 1), QLatin1Char('9'));
    QString agrupado;
    for (int i = 0; i < inteiros.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three. Ten nines get dots at i =
        // 1, 4 and 7: 9.999.999.999. The i > 0 test keeps nine digits from starting with a dot.
        if (i > 0 && (inteiros.size() - i) % 3 == 0)
            agrupado += QLatin1Char('.');
        agrupado += inteiros.at(i);
    }
    return agrupado + QLatin1Char(',') + QString(2, QLatin1Char('9'));
}

// A wrapped value comes back from the PDF with line breaks in it, so both sides are compared with
// all white space removed.
QString semEspacos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// A memo's field placeholders: data set and field.
std::vector<std::pair<QString, QString>> camposDe(const ReportObject &memo)
{
    // The bracket must be followed directly by a data set name and a dot. [D."renda"] yields D and
    // renda, while [SUM(D."renda", Linhas)] yields nothing.
    static const QRegularExpression campo(QStringLiteral(R"re(\[(\w+)\."([^"]+)"\])re"));
    std::vector<std::pair<QString, QString>> out;
    for (auto it = campo.globalMatch(memo.text); it.hasNext();) {
        const auto m = it.next();
        out.emplace_back(m.captured(1), m.captured(2));
    }
    return out;
}

// Only the presence of both characters is tested, wherever they stand. Such memos print a computed
// result rather than a column's value, so preenche leaves them out.
bool ehAgregado(const ReportObject &memo) { return memo.text.contains(QLatin1String("(")) && memo.text.contains(QLatin1String("[")); }

// What the test fills and expects of one memo.
struct Esperado {
    QString memo;
    QString valor;        // the value printed whole
};

struct Preenchido {
    Report report;
    std::vector<Esperado> esperados;
};

// Every band and object shown; with `so`, the named memo alone (where
// slots that code hides or moves would overlap it).
Preenchido preenche(const ReportTemplate &modelo, const std::map<QString, Coluna> &colunas,
                    const QString &so = QString())
{
    // Works on a copy, so the caller's template keeps its own visibility settings.
    ReportTemplate design = modelo;
    for (Band &b : design.bands) {
        b.visible = true;
        for (ReportObject &o : b.objects)
            o.visible = so.isEmpty() || o.name == so;
    }
    // One row per data set, each field at its column's longest value.
    std::map<QString, std::map<QString, QVariant>> linhas;
    std::vector<Esperado> esperados;
    std::vector<std::pair<QString, QString>> codigo;   // memos filled from code
    for (const Band &b : design.bands) {
        // The bare lookup creates an entry, so a band's data set gets its one row even when no
        // memo names a field of it.
        if (!b.dataSet.isEmpty())
            linhas[b.dataSet];
        for (const ReportObject &o : b.objects) {
            if (o.kind != ObjectKind::Memo || o.name.isEmpty() || o.literal || ehAgregado(o))
                continue;
            const auto campos = camposDe(o);
            if (campos.empty()) {
                // A named memo with neither text nor placeholder is taken to be filled from code
                // and gets 100 characters. One with fixed text has no value to check and is passed
                // over.
                if (o.text.isEmpty()) {
                    const QString t = textoLongo(100);
                    codigo.emplace_back(o.name, t);
                    esperados.push_back({o.name, t});
                }
                continue;
            }
            for (const auto &[ds, campo] : campos) {
                const auto c = colunas.find(campo.toLower());
                // A field that is not a column of the schema is treated as a text of 60
                // characters.
                const Coluna col = c == colunas.end() ? Coluna{QStringLiteral("VARCHAR"), 60, 0} : c->second;
                QVariant v;
                QString esperado;
                // The memo's format is looked at before the column's type, so a number format wins
                // even on a text column. The value goes in with a decimal point and must print
                // with a comma: DECIMAL(10,2) sends 99999999.99 and expects 99.999.999,99.
                if (!o.numberFormat.isEmpty()) {
                    const int digitos = col.tipo == QLatin1String("DECIMAL") ? col.largura : 10;
                    const int decimais = col.tipo == QLatin1String("DECIMAL") ? col.decimais : 2;
                    v = QString(std::max(digitos - decimais, 1), QLatin1Char('9')) + QStringLiteral(".99");
                    if (o.numberFormat.contains(QLatin1String("#,##0.00")))
                        esperado = maiorValorBrasileiro(digitos, 2);
                } else if (!o.dateFormat.isEmpty() || col.tipo.startsWith(QLatin1String("DATE"))) {
                    v = QDate(2024, 9, 25);
                    // Formats with the month spelled out are checked for its name alone, since the
                    // words around it vary by memo. Day 25 cannot be mistaken for a month, so
                    // swapped day and month would show.
                    esperado = o.dateFormat.contains(QLatin1String("MMMM")) ? QStringLiteral("setembro")
                                                                             : QStringLiteral("25/09/2024");
                } else if (col.tipo.contains(QLatin1String("INT"))) {
                    // The largest signed 32-bit number, ten digits long, stands in for every
                    // integer type, whatever its size.
                    v = QStringLiteral("2147483647");
                    esperado = v.toString();
                } else {
                    v = textoLongo(col.largura);
                    esperado = v.toString();
                }
                // A field has one cell per data set however many memos show it, and the last memo
                // handled decides its value.
                linhas[ds][campo] = v;
                // An empty expectation means the value is filled in but not checked, as with
                // number formats other than #,##0.00.
                if (!esperado.isEmpty())
                    esperados.push_back({o.name, esperado});
            }
        }
    }
    Report report(design);
    // A fixed print date keeps the output the same on whatever day the test runs.
    report.setPrintDate(QDate(2024, 9, 25));
    for (const auto &[ds, campos] : linhas) {
        QStringList nomes;
        std::vector<QVariant> valores;
        for (const auto &[nome, valor] : campos) {
            nomes << nome;
            valores.push_back(valor);
        }
        // Names and values come from one pass over the same map, so column c of both lists belongs
        // together. The callback refers to valores, which lives for this pass only, so the cells
        // have to be read before fromTable returns.
        report.setDataSet(ds, ReportDataSet::fromTable(nomes, 1, [&](int, int c) { return valores[std::size_t(c)]; }));
    }
    for (const auto &[memo, texto] : codigo)
        report.setText(memo, texto);
    return {std::move(report), std::move(esperados)};
}

// The text pdftotext reads inside a box of the page, in mm.
std::optional<QString> textoNaCaixa(const QString &pdf, int pagina, const QRectF &mm)
{
    constexpr double pt = 72 / 25.4;
    const QRectF r(mm.x() * pt, mm.y() * pt, mm.width() * pt, mm.height() * pt);
    // At 72 dpi the tool's pixels equal PDF points, so the box can be passed in points; pages
    // count from 1 there. Cutting the position and size to whole numbers can lose almost a point
    // each, and the 2 added makes up for both: x 28.35 and width 56.69 end at 85.04, the crop at
    // 28 + 58 = 86.
    return test::runTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-f"), QString::number(pagina + 1), QStringLiteral("-l"),
                          QString::number(pagina + 1), QStringLiteral("-r"), QStringLiteral("72"),
                          QStringLiteral("-x"), QString::number(int(r.x())), QStringLiteral("-y"),
                          QString::number(int(r.y())), QStringLiteral("-W"), QString::number(int(r.width() + 2)),
                          QStringLiteral("-H"), QString::number(int(r.height() + 2)), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

} // namespace

TEST(Templates, EveryDataMemoPrintsTheLongestValueOfItsColumnWhole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QRV_ORACLE_MISSING("pdftotext");
    const auto colunas = colunasDoEsquema();
    // With no schema every field would fall back to 60 characters and the test could pass without
    // trying a single real column width.
    ASSERT_GT(colunas.size(), 100u) << "the schema was not found under " << fontes().toStdString();
    QTemporaryDir dir;
    const QDir forms(QStringLiteral(QRV_FORMS_DIR));
    const QStringList arquivos = forms.entryList({QStringLiteral("*.reports.xml")}, QDir::Files);
    ASSERT_GE(arquivos.size(), 4);
    int conferidos = 0;
    for (const QString &arquivo : arquivos) {
        const TemplateFile file = TemplateFile::load(forms.filePath(arquivo));
        for (const QString &nome : file.reportNames()) {
            SCOPED_TRACE((arquivo + QLatin1Char(' ') + nome).toStdString());
            Preenchido p = preenche(file.report(nome), colunas);
            const PreparedReport prepared = p.report.prepare();
            const QString pdf = dir.filePath(QFileInfo(arquivo).baseName() + nome + QStringLiteral(".pdf"));
            ASSERT_TRUE(writePdf(prepared, pdf));
            for (const Esperado &e : p.esperados) {
                SCOPED_TRACE(e.memo.toStdString());
                const PageItem *item = nullptr;
                int pagina = 0;
                // Stops at the first page that carries the memo and keeps its index, which the PDF
                // reading needs to look at the same page.
                for (int i = 0; i < int(prepared.pages.size()) && !item; ++i)
                    if ((item = prepared.pages[std::size_t(i)].first(e.memo)))
                        pagina = i;
                ASSERT_NE(item, nullptr);
                // Checks the text handed to the printer; the reading below checks what reached the
                // PDF, where a value too long for its box would be cut.
                EXPECT_TRUE(item->text.contains(e.valor)) << item->text.toStdString();
                auto lido = textoNaCaixa(pdf, pagina, item->rect);
                ASSERT_TRUE(lido.has_value());
                // With everything shown, objects that share a place can mix their text in the box.
                // Before failing, the report is built again with this memo alone and read once
                // more.
                if (!semEspacos(*lido).contains(semEspacos(e.valor))) {
                    const PreparedReport so = preenche(file.report(nome), colunas, e.memo).report.prepare();
                    const QString pdfSo = dir.filePath(e.memo + QStringLiteral(".pdf"));
                    ASSERT_TRUE(writePdf(so, pdfSo));
                    // The page is looked up again rather than reused, since the report with one
                    // visible memo is prepared afresh and its box is taken from there.
                    for (int i = 0; i < int(so.pages.size()); ++i)
                        if (const PageItem *sozinho = so.pages[std::size_t(i)].first(e.memo)) {
                            lido = textoNaCaixa(pdfSo, i, sozinho->rect);
                            break;
                        }
                    ASSERT_TRUE(lido.has_value());
                }
                EXPECT_TRUE(semEspacos(*lido).contains(semEspacos(e.valor)))
                    << "printed: " << lido->simplified().toStdString() << "\nvalue:   " << e.valor.toStdString();
                ++conferidos;
            }
        }
    }
    // Guards against a run that passes because hardly any memo was found to check.
    EXPECT_GT(conferidos, 200);
}

TEST(Formats, NumbersAndDatesReadBrazilianWhateverTheMachine)
{
    Report report(TemplateFile::parse(QByteArray(R"(<reports form="T"><report name="r">
  <band kind="masterData" name="Linhas" dataset="D" height="30">
    <memo name="Renda" x="0" y="0" w="60" h="5" numberFormat="#,##0.00">[D."renda"]</memo>
    <memo name="Desconto" x="0" y="5" w="60" h="5" numberFormat="#,##0.00">[D."perdesc"]%</memo>
    <memo name="Area" x="0" y="10" w="60" h="5" numberFormat="#,##0.00">[D."ha"]</memo>
    <memo name="Total" x="0" y="15" w="60" h="5" numberFormat="R$ #,##0.00">[SUM(D."renda", Linhas)]</memo>
    <memo name="Dia" x="0" y="20" w="80" h="5" dateFormat="dd 'de' MMMM 'de' yyyy">[D."dia"]</memo>
  </band>
</report></reports>)")).report(QStringLiteral("r")));
    report.setDataSet(QStringLiteral("D"),
                      ReportDataSet::fromTable({QStringLiteral("renda"), QStringLiteral("perdesc"), QStringLiteral("ha"),
                                                QStringLiteral("dia")},
                                               1, [](int, int c) {
                                                   // Two amounts arrive as text with a decimal point
                                                   // and one as a number, and all must come out in the
                                                   // same Brazilian form.
                                                   const QVariant v[] = {QStringLiteral("1234.56"), QStringLiteral("12.50"),
                                                                         1234.5, QDate(2024, 9, 25)};
                                                   return v[c];
                                               }));
    // Taken by value: the prepared report is a temporary that ends with this statement, and a
    // reference into it would dangle.
    const PreparedPage page = report.prepare().pages.at(0);
    // 1234.5 is filled up to two decimals as 1.234,50, and the percent sign after the placeholder
    // in the template stays behind the formatted number.
    const std::pair<const char *, const char *> casos[] = {{"Renda", "1.234,56"},
                                                           {"Desconto", "12,50%"},
                                                           {"Area", "1.234,50"},
                                                           {"Dia", "25 de setembro de 2024"}};
    for (const auto &[memo, texto] : casos)
        EXPECT_EQ(page.first(QString::fromLatin1(memo))->text, QString::fromUtf8(texto)) << memo;
}
