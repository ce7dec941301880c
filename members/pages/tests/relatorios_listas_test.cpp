// The general list and the removed members' list, printed to PDF and read back.
#include "members/pages/relatorios_listas.h"
#include "tests/support/uniao_fixture.h"
#include "report/painter_backend.h"
#include "tests/support/oracle.h"
#include "tests/support/test_app.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qrv;
using namespace qrv::members;

namespace {

// Members are inserted by each test, turned into a list report and checked either on the prepared
// pages or in the text that pdftotext reads from the PDF. The checks on prepared pages come first,
// so they run even where that tool is not installed.
class RelatoriosListasTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        qrv::test::guiApp();
        UniaoTest::SetUp();
    }
    // A null string tells the caller that pdftotext is missing. Callers test isNull() before
    // looking for any text.
    QString pdf(const report::Report &rp)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return QString();
        const QString arquivo = dir.filePath(QStringLiteral("lista.pdf"));
        EXPECT_TRUE(report::writePdf(rp.prepare(), arquivo));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The fixed modificacao is what the removed members' list prints as 02/04/2024. Members share
    // one CPF, so only name and status tell them apart.
    std::uint64_t membro(const QString &nome, const QString &status = QStringLiteral("A"))
    {
        return admin()
            .exec(QStringLiteral("INSERT INTO DADOS (cod, nome, status, cpf, modificacao) "
                                 "VALUES (:c, :n, :s, '111.444.777-35', '2024-04-02 10:00:00')"),
                  {{QStringLiteral("c"), cod}, {QStringLiteral("n"), nome}, {QStringLiteral("s"), status}})
            .insertId;
    }
    QTemporaryDir dir;
};

TEST_F(RelatoriosListasTest, ActivityLinesAndMemberCount)
{
    const auto tres = membro(QStringLiteral("ANTONIO"));
    // The insert names no columns, so it relies on the table's order: member first, activity
    // second. Activity 0 is included as a real value, not as "none".
    for (int a : {0, 1, 3})
        admin().exec(QStringLiteral("INSERT INTO Atividades VALUES (:id, :a)"), {{QStringLiteral("id"), tres}, {QStringLiteral("a"), a}});
    // BENEDITA has no activity and must still take a line of her own.
    membro(QStringLiteral("BENEDITA"));
    EscolhaLista e;
    // The enum value serves as the index into the column choices.
    e.colunas[static_cast<int>(Coluna::Atividade)] = true;
    const Lista l = geraLista(*conn, sessao, e);
    const report::Report rp = relatorioLista(l, e, leTimbre(*conn, cod), OpcoesImpressao{});
    const report::PreparedReport pr = rp.prepare();
    // Four matches on the first page: three for ANTONIO's activities and one for BENEDITA.
    EXPECT_EQ(pr.pages.at(0).find(QStringLiteral("C1")).size(), 4u);
    const QString texto = pdf(rp);
    if (texto.isNull())
        QRV_ORACLE_MISSING("pdftotext");
    EXPECT_TRUE(texto.contains(QStringLiteral("Lista Geral de Sócios")));
    EXPECT_TRUE(texto.contains(QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ 12.345.678/0001-95")));
    EXPECT_TRUE(texto.contains(QStringLiteral("REGIME ECONOMIA FAMILIAR")));
    // The total counts members, not lines, so it is 2 although four lines are printed. The \b
    // keeps a number such as 20 from matching.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Número total de Sócios:\\s+2\\b")))) << texto.toStdString();
    // The name is repeated on each of his activity lines.
    EXPECT_EQ(texto.count(QStringLiteral("ANTONIO")), 3);
}

TEST_F(RelatoriosListasTest, RemovedByReason)
{
    membro(QStringLiteral("FALECEU"), QStringLiteral("F"));
    membro(QStringLiteral("MUDOU-SE"), QStringLiteral("M"));
    // The command carries its SQL and parameters together, and both go to select. Only status F is
    // asked for, so the member with status M must stay out of the list and out of the total.
    const Comando k = comandoExcluidos(cod, QStringLiteral("F"));
    const QString texto = pdf(relatorioExcluidos(conn->select(k.sql, k.params), leTimbre(*conn, cod)));
    if (texto.isNull())
        QRV_ORACLE_MISSING("pdftotext");
    EXPECT_TRUE(texto.contains(QStringLiteral("FALECEU")));
    EXPECT_FALSE(texto.contains(QStringLiteral("MUDOU-SE")));
    // This word is not in the member's name, so it can only come from the status F being spelled
    // out.
    EXPECT_TRUE(texto.contains(QStringLiteral("FALECIDO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("02/04/2024")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Número total de Sócios:\\s+1\\b"))));
}

} // namespace
