// What the record sheet and the member card read.
#include "members/engine/consultas.h"
#include "members/engine/ficha.h"
#include "tests/support/uniao_fixture.h"

using namespace qrv;
using namespace qrv::members;

namespace {

class FichaTest : public qrv::members::test::UniaoTest {
protected:
    // Fetches the query text the reports themselves use, so the tests break if a column moves. A
    // name that is not in the list gives an empty string.
    QString sql(const char *nome)
    {
        for (const auto &d : consultasRelatorios())
            if (QString::fromLatin1(d.name) == QLatin1String(nome))
                return QString::fromUtf8(d.sql);
        return QString();
    }
    // The address and birth date are fixed because the card assertions compare them in their
    // printed form.
    std::uint64_t membro(int civil)
    {
        return admin()
            .exec(QStringLiteral("INSERT INTO DADOS (cod, nome, civil, endereco, localidade, nascimento) "
                                 "VALUES (:cod, 'ANA', :civil, 'RUA B', 'CENTRO', '1970-05-04')"),
                  {{QStringLiteral("cod"), cod}, {QStringLiteral("civil"), civil}})
            .insertId;
    }
};

TEST_F(FichaTest, PaidMonthsPerYear)
{
    const std::uint64_t id = membro(0);
    // Months go in out of order, and January 2023 is marked deleted, to test both the sorting and
    // the filter.
    for (auto [ano, mes, del] : std::vector<std::tuple<int, int, int>>{
             {2023, 2, 0}, {2023, 3, 0}, {2023, 1, 1}, {2024, 3, 0}, {2024, 1, 0}, {2024, 2, 0}})
        admin().exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, agrupador, str, deletado) "
                                    "VALUES (:id, :a, :m, 10, 0, :cod, :d)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("a"), ano}, {QStringLiteral("m"), mes},
                      {QStringLiteral("cod"), cod}, {QStringLiteral("d"), del}});
    const auto r = conn->select(sql("rpFinanceiro"), {{QStringLiteral("idSocio"), id}});
    ASSERT_EQ(r.rows.size(), 2u);
    // With January deleted, the 2023 text starts with a space before 02; 2024 was inserted as 3,
    // 1, 2 and comes back sorted.
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral(" 02, 03"));
    EXPECT_EQ(r.rows[1][1].toString(), QStringLiteral("01, 02, 03"));
    // An id of 0 finds nothing. That is how parametrosFicha turns a section off: the parameters of
    // unselected sections carry 0.
    EXPECT_TRUE(conn->select(sql("rpFinanceiro"), {{QStringLiteral("idSocio"), 0}}).rows.empty());

    SecoesFicha s;
    s.financeiro = true;
    const auto p = parametrosFicha(id, s);
    ASSERT_EQ(p.size(), 9u);
    // Just financeiro was switched on, yet rpPrincipais also gets the member's id; the other seven
    // must be 0.
    for (const auto &[nome, valor] : p)
        EXPECT_EQ(valor, nome == QLatin1String("rpPrincipais") || nome == QLatin1String("rpFinanceiro")
                             ? QString::number(id)
                             : QStringLiteral("0"))
            << nome.toStdString();
}

TEST_F(FichaTest, CivilStatesDependantsAndLetterhead)
{
    // The card, the record sheet and the list query each turn the civil code into a name, so all
    // three are checked for the same code.
    for (auto [civil, nome] : std::vector<std::pair<int, const char *>>{{5, "União Estável"}, {9, "Não Informado"}, {6, "Outros"}}) {
        const std::uint64_t id = membro(civil);
        EXPECT_EQ(leCarteirinha(*conn, cod, id).civil, QString::fromUtf8(nome));
        const auto r = conn->select(sql("rpAdicionais"), {{QStringLiteral("idSocio"), id}});
        EXPECT_EQ(r.rows.at(0)[11].toString(), QString::fromUtf8(nome));
        const auto q = conn->select(sql("qryConsulta3"), {{QStringLiteral("codstr"), cod}});
        EXPECT_EQ(q.rows.back()[9].toString(), QString::fromUtf8(nome));
        // Removed before the next pass, so that the last row of the list is again the member just
        // inserted.
        admin().exec(QStringLiteral("DELETE FROM DADOS WHERE id = :id"), {{QStringLiteral("id"), id}});
    }
    const std::uint64_t id = membro(1);
    for (int i = 1; i <= 12; ++i)
        admin().exec(QStringLiteral("INSERT INTO DEPENDENTES (idSocio, nome, status) VALUES (:id, :n, :s)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("n"), QStringLiteral("DEP %1").arg(i)},
                      {QStringLiteral("s"), i == 2 ? 1 : 0}});
    // Of twelve dependants, number 2 has status 1 and is skipped. The card stops at nine names:
    // DEP 1, then DEP 3 to DEP 10.
    const Carteirinha k = leCarteirinha(*conn, cod, id);
    ASSERT_EQ(k.dependentes.size(), 9);
    EXPECT_EQ(k.dependentes.front(), QStringLiteral("DEP 1"));
    EXPECT_EQ(k.dependentes.back(), QStringLiteral("DEP 10"));
    EXPECT_EQ(k.residencia, QStringLiteral("RUA B - CENTRO"));
    EXPECT_EQ(k.nascimento, QStringLiteral("04/05/1970"));
    EXPECT_TRUE(fotoSocio(*conn, id).isEmpty());

    // The row for 9999 may already exist in the schema, so its logo is overwritten in that case.
    admin().exec(QStringLiteral("INSERT INTO Config (codstr, nome, logo) VALUES ('9999', 'FEDERACAO', 'FED') "
                                "ON DUPLICATE KEY UPDATE logo = 'FED'"));
    admin().exec(QStringLiteral("UPDATE Config SET logo = 'UNIAO' WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    EXPECT_EQ(leTimbre(*conn, cod).logo, QByteArray("UNIAO"));
    admin().exec(QStringLiteral("UPDATE Config SET usaTarvenna = 1 WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    const Timbre t = leTimbre(*conn, cod);
    // With usaTarvenna set, the logo comes from the row of 9999, while the name, address and CNPJ
    // below are still the union's own.
    EXPECT_EQ(t.logo, QByteArray("FED"));
    EXPECT_EQ(t.nome, QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS"));
    EXPECT_EQ(t.endereco, QStringLiteral("RUA A, 10 - CEP 85900-000 - TOLEDO"));
    EXPECT_EQ(t.cnpj, QStringLiteral("CNPJ 12.345.678/0001-95"));
}

} // namespace
