// The record sheet and the member card, read back from their PDF.
#include "tests/support/uniao_fixture.h"
#include "members/pages/relatorios_ficha.h"
#include "report/painter_backend.h"
#include "tests/support/oracle.h"
#include "tests/support/test_app.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::members;

namespace {

// One member is seeded with at least one row behind each optional section, so a heading missing
// from the sheet can only come from the flags passed in. Reports are built from the database
// through conn, written to a PDF by texto and judged by the words read back, which covers query,
// layout and painting together.
class FichaPdfTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        // Laying out text for the PDF needs Qt's GUI application object, so it comes before
        // anything else.
        qrv::test::guiApp();
        UniaoTest::SetUp();
        // The new key is kept in id because the child rows below and the report calls both need
        // it. The value 5 in civil must print as União Estável, and 1970-05-04 as 04/05/1970.
        id = admin()
                 .exec(QStringLiteral("INSERT INTO DADOS (cod, nome, civil, cpf, nascimento) "
                                      "VALUES (:c, 'MARIA DAS DORES', 5, '111.444.777-35', '1970-05-04')"),
                       {{QStringLiteral("c"), cod}})
                 .insertId;
        const QString i = QString::number(id);
        // CULTURAS points to a property rather than to the member, so its insert selects the id
        // from PROPRIEDADES and must come after that row. The two FINANCEIRO rows, months 2 and 3
        // of 2023, give the sheet's " 02, 03".
        admin().execScript(QStringLiteral(
            "INSERT INTO CONJUGE (idSocio, nome) VALUES (%1, 'JOAO');"
            "INSERT INTO POSSES (idSocio, tipo) VALUES (%1, 'TRATOR');"
            "INSERT INTO CRIACOES (idSocio, tipo) VALUES (%1, 'GADO');"
            "INSERT INTO PROPRIEDADES (idSocio, itr) VALUES (%1, '123');"
            "INSERT INTO CULTURAS (idProp, tipo) SELECT id, 'MILHO' FROM PROPRIEDADES WHERE idSocio = %1;"
            "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, agrupador, str) VALUES (%1, 2023, 2, 10, 0, '0000'), "
            "(%1, 2023, 3, 10, 0, '0000');").arg(i));
        // Twelve dependants exceed the nine that the card shows. Padding to two digits makes the
        // names FILHO 01 to FILHO 12, so no name is the beginning of another.
        for (int d = 1; d <= 12; ++d)
            admin().exec(QStringLiteral("INSERT INTO DEPENDENTES (idSocio, nome) VALUES (:id, :n)"),
                         {{QStringLiteral("id"), id}, {QStringLiteral("n"), QStringLiteral("FILHO %1").arg(d, 2, 10, QLatin1Char('0'))}});
    }
    // The final "-" sends the extracted text to standard output. Each call overwrites the same
    // f.pdf, and a failed write is recorded without stopping the test.
    QString texto(const report::Report &rp)
    {
        const QString arquivo = dir.filePath(QStringLiteral("f.pdf"));
        EXPECT_TRUE(report::writePdf(rp.prepare(), arquivo));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    std::uint64_t id = 0;
    QTemporaryDir dir;
};

TEST_F(FichaPdfTest, SectionsHeadingsAndSignatures)
{
    // Without the tool texto would give an empty string, and the checks for absent headings would
    // pass without proving anything.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QRV_ORACLE_MISSING("pdftotext");
    const QStringList titulos = {"CONJUGE:", "DEPENDENTES:", "POSSES:", QString::fromUtf8("CRIAÇÕES:"), "PROPRIEDADES:",
                                 "CULTURAS:", "MENSALIDADES"};
    const QString so = texto(relatorioFicha(*conn, cod, id, SecoesFicha{}, false));
    EXPECT_TRUE(so.contains(QStringLiteral("MARIA DAS DORES")));
    EXPECT_TRUE(so.contains(QStringLiteral("CNPJ 12.345.678/0001-95")));
    for (const QString &t : titulos)
        EXPECT_FALSE(so.contains(t)) << t.toStdString();
    EXPECT_FALSE(so.contains(QStringLiteral("Assinatura do Sócio")));

    SecoesFicha todas{true, true, true, true, true, true, true};
    const QString tudo = texto(relatorioFicha(*conn, cod, id, todas, true));
    for (const QString &t : titulos)
        EXPECT_TRUE(tudo.contains(t)) << t.toStdString();
    EXPECT_TRUE(tudo.contains(QString::fromUtf8("União Estável")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("2023")));
    // The comma shows that months of the same year are joined on one line, each with two digits.
    EXPECT_TRUE(tudo.contains(QStringLiteral(" 02, 03")));
    EXPECT_TRUE(tudo.contains(QString::fromUtf8("Assinatura do Sócio")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("MILHO")));
}

// A long union name prints whole on the letterhead: the box's font shrinks
// instead of dropping the end of the name.
TEST_F(FichaPdfTest, ALongUnionNamePrintsWhole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QRV_ORACLE_MISSING("pdftotext");
    const QString nome = QString::fromUtf8("SINDICATO DOS TRABALHADORES RURAIS DE SÃO BENTO DO VALE DO ITAJAÍ");
    admin().exec(QStringLiteral("UPDATE Config SET nome = :n WHERE codstr = :c"),
                 {{QStringLiteral("n"), nome}, {QStringLiteral("c"), cod}});
    // simplified() turns runs of blanks and line breaks into single spaces, so a name wrapped over
    // two lines still matches.
    const QString texto1 = texto(relatorioFicha(*conn, cod, id, SecoesFicha{}, false)).simplified();
    EXPECT_TRUE(texto1.contains(nome)) << texto1.left(300).toStdString();
}

TEST_F(FichaPdfTest, CardShowsNineDependants)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QRV_ORACLE_MISSING("pdftotext");
    const QString t = texto(relatorioCarteirinha(*conn, cod, id));
    // The ninth name present and the tenth absent fix the limit exactly at nine.
    EXPECT_TRUE(t.contains(QStringLiteral("FILHO 09")));
    EXPECT_FALSE(t.contains(QStringLiteral("FILHO 10")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("União Estável")));
    EXPECT_TRUE(t.contains(QStringLiteral("04/05/1970")));
}

} // namespace
