// The chart counts over the union's live members.
#include "members/engine/estatisticas.h"
#include "tests/support/uniao_fixture.h"

using namespace qrv;
using namespace qrv::members;

namespace {

// Rows go in through admin() and the charts are read through conn, so a setting made on conn
// touches the counting and not the inserts.
class EstatisticasTest : public qrv::members::test::UniaoTest {
protected:
    // An empty outro falls back to the fixture's own cod; a test passes a code to put the row in a
    // different union.
    void membro(int sexo, int inad, const QString &status = QStringLiteral("A"), const QString &outro = QString(),
                const QString &nascimento = QStringLiteral("1980-01-01"))
    {
        admin().exec(QStringLiteral("INSERT INTO DADOS (cod, nome, sexo, status, inadimplente, nascimento, atividade) "
                                    "VALUES (:cod, 'X', :sexo, :status, :inad, :nasc, 0)"),
                     {{QStringLiteral("cod"), outro.isEmpty() ? cod : outro}, {QStringLiteral("sexo"), sexo},
                      {QStringLiteral("status"), status}, {QStringLiteral("inad"), inad},
                      {QStringLiteral("nasc"), nascimento}});
    }
    // Keeps label and total in the order contaGrafico returns them, so comparisons check the order
    // of the points as well.
    std::vector<std::pair<QString, qlonglong>> pontos(OpcaoGrafico o, bool adimplentes)
    {
        std::vector<std::pair<QString, qlonglong>> v;
        for (const auto &p : contaGrafico(*conn, cod, o, adimplentes).pontos)
            v.emplace_back(p.leg, p.tot);
        return v;
    }
};

using Pontos = std::vector<std::pair<QString, qlonglong>>;

TEST_F(EstatisticasTest, SexCountsLiveMembersOfTheUnion)
{
    for (int i = 0; i < 3; ++i)
        membro(0, 1);
    membro(1, 1);
    membro(1, 1);
    membro(1, 0);
    membro(0, 1, QStringLiteral("F"));
    // Neither this man of union 0998 nor the one with status F may be counted: men stay at 3 in
    // both charts, while women go from 2 to 3 once the flag is ignored.
    membro(0, 1, QStringLiteral("A"), QStringLiteral("0998"));
    EXPECT_EQ(contaGrafico(*conn, cod, OpcaoGrafico::Sexo, true).titulo, QStringLiteral("Homens X Mulheres"));
    EXPECT_EQ(pontos(OpcaoGrafico::Sexo, true), (Pontos{{QStringLiteral("HOMEM"), 3}, {QStringLiteral("MULHER"), 2}}));
    EXPECT_EQ(pontos(OpcaoGrafico::Sexo, false), (Pontos{{QStringLiteral("HOMEM"), 3}, {QStringLiteral("MULHER"), 3}}));
    const Grafico vazio = contaGrafico(*conn, cod, OpcaoGrafico::Nenhuma, true);
    EXPECT_TRUE(vazio.pontos.empty());
    EXPECT_EQ(vazio.titulo, QString::fromUtf8("Gráficos"));
}

TEST_F(EstatisticasTest, AgesAreWhole365DayPeriods)
{
    // Pins the clock of this session alone, so the expected age bands do not shift with the day
    // the test runs.
    conn->exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2024-06-10 12:00:00')"));
    // Nineteenth birthday three days away; 19 × 365 days have passed (leap days).
    membro(0, 1, QStringLiteral("A"), QString(), QStringLiteral("2005-06-13"));
    // From here to 2024-06-10 are 29746 days, 81 whole periods of 365, which the top band takes.
    membro(0, 1, QStringLiteral("A"), QString(), QStringLiteral("1943-01-01"));
    membro(0, 0, QStringLiteral("A"), QString(), QStringLiteral("1990-01-01"));
    EXPECT_EQ(pontos(OpcaoGrafico::FaixaEtaria, true),
              (Pontos{{QStringLiteral("19 ate 25"), 1}, {QStringLiteral("maior que 81"), 1}}));
    admin().exec(QStringLiteral("UPDATE DADOS SET inadimplente = 0 WHERE cod = :cod"), {{QStringLiteral("cod"), cod}});
    // With every flag at 0 the chart has no points at all, rather than bands with a total of 0.
    EXPECT_TRUE(pontos(OpcaoGrafico::FaixaEtaria, true).empty());
    EXPECT_EQ(pontos(OpcaoGrafico::Atividade, false), (Pontos{{QStringLiteral("Assalariado"), 3}}));
}

TEST(ModuloLog, ItemsAndAll)
{
    EXPECT_EQ(moduloLog(0), QString::fromUtf8("Sócios"));
    EXPECT_EQ(moduloLog(3), QStringLiteral("Login/Logout"));
    EXPECT_EQ(moduloLog(7), QStringLiteral("%"));
}

} // namespace
