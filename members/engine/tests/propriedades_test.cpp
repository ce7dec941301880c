// Land, crops, possessions and livestock against the real schema.
#include "members/engine/propriedades.h"
#include "core/alterado.h"
#include "tests/support/uniao_fixture.h"

#include <QLocale>

using namespace qrv;
using namespace qrv::members;

namespace {

// Gives each test a member without land and runs it under the Brazilian locale, since the expected
// totals have a decimal comma. The default locale belongs to the whole process, so TearDown sets
// it to C and later tests do not inherit the comma.
class PropriedadesTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        UniaoTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        membro = socio(0);
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        UniaoTest::TearDown();
    }
    // Areas are whole hundredths of a hectare: 1000 is 10.00 ha. The result is dereferenced
    // unchecked, so use this only with areas that must be accepted.
    std::uint64_t propriedade(std::int64_t centesimos)
    {
        Propriedade p;
        p.itr = QStringLiteral("123");
        p.tipo = tipoPropriedade(0);
        p.centesimos = centesimos;
        return *incluiPropriedade(*conn, sessao, membro, p);
    }
    // Returns nothing because ASSERT_TRUE needs a void function; a failure ends this helper, not
    // the test that called it.
    void cultura(std::uint64_t prop, std::int64_t centesimos, int safra)
    {
        ASSERT_TRUE(incluiCultura(*conn, sessao, prop, {QStringLiteral("MILHO"), centesimos, safra}));
    }
    // The four totals in a fixed order: the member's land, all the member's crops, then safra and
    // safrinha of the current property only. A total with nothing to add is an empty text, not
    // 0,00.
    QString totais(std::uint64_t atual)
    {
        const Totais t = totalizaCulturas(*conn, membro, atual);
        return QStringList{t.propriedades, t.geral, t.safra, t.safrinha}.join(QLatin1Char('|'));
    }
    std::uint64_t membro = 0;
};

TEST_F(PropriedadesTest, TotalsFollowTheCurrentPropertyAndADeletionTakesItsCrops)
{
    EXPECT_EQ(totais(0), QStringLiteral("|||"));
    // Property 0 means none is selected yet, which has its own message, unlike the id of a
    // property that has been deleted.
    EXPECT_EQ(incluiCultura(*conn, sessao, 0, {}).mensagem(), QStringLiteral("Primeiro cadastre uma Propriedade!"));

    const std::uint64_t a = propriedade(1000);
    cultura(a, 300, 0);
    cultura(a, 200, 1);
    // A crop marked -1 counts in neither season, only in the general total: 3.00 + 2.00 + 1.50 +
    // 4.00 = 10.50.
    cultura(a, 150, -1);
    const std::uint64_t b = propriedade(500);
    cultura(b, 400, 0);
    EXPECT_EQ(totais(a), QStringLiteral("15,00|10,50|3,00|2,00"));
    EXPECT_EQ(totais(b), QStringLiteral("15,00|10,50|4,00|"));
    EXPECT_EQ(valor(QStringLiteral("SELECT safra FROM CULTURAS WHERE idProp = %1 AND ha = 1.50").arg(a)).toInt(), -1);

    ASSERT_TRUE(exclui(*conn, sessao, Tabela::Propriedades, a));
    // Without the first property 5.00 ha of land remain, and its three crops leave the general
    // total with it: 10.50 - 6.50 = 4.00.
    EXPECT_EQ(totais(b), QStringLiteral("5,00|4,00|4,00|"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CULTURAS WHERE idProp = %1").arg(a)), 0);
    EXPECT_EQ(incluiCultura(*conn, sessao, a, {}).mensagem(),
              textoListaAlterada());
}

TEST_F(PropriedadesTest, OutOfRangeInputWritesNothing)
{
    const std::uint64_t a = propriedade(100);
    // Counts whole tables, not just this member's rows, so a row written under a wrong owner would
    // show as well.
    const qlonglong antes = conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM POSSES) + (SELECT COUNT(*) FROM CRIACOES) "
                                                 "+ (SELECT COUNT(*) FROM PROPRIEDADES) + (SELECT COUNT(*) FROM CULTURAS)"));
    EXPECT_FALSE(incluiPosse(*conn, sessao, membro, {QStringLiteral("CASA"), QString(), 70000}));
    // One value breaks the rule in each of these calls; here it is a description of 31 characters.
    EXPECT_FALSE(incluiPosse(*conn, sessao, membro, {QStringLiteral("CASA"), QString(31, QLatin1Char('x')), 1}));
    EXPECT_FALSE(incluiCriacao(*conn, sessao, membro, {QStringLiteral("AVES"), -1}));
    EXPECT_FALSE(incluiPropriedade(*conn, sessao, membro, {QStringLiteral("1"), {}, {}, {}, 100000}));
    EXPECT_FALSE(incluiCultura(*conn, sessao, a, {QStringLiteral("SOJA"), 100000, 0}));
    EXPECT_FALSE(alteraPropriedade(*conn, sessao, a, {QStringLiteral("1"), {}, {}, {}, 100000}));
    EXPECT_EQ(incluiPosse(*conn, sessao, 0, {}).mensagem(), QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!"));
    EXPECT_EQ(conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM POSSES) + (SELECT COUNT(*) FROM CRIACOES) "
                                   "+ (SELECT COUNT(*) FROM PROPRIEDADES) + (SELECT COUNT(*) FROM CULTURAS)")),
              antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT ha FROM PROPRIEDADES WHERE id = %1").arg(a)).toString(), QStringLiteral("1.00"));
    // The highest quantity that fits is still accepted. It comes after the second count because it
    // does write a row.
    EXPECT_TRUE(incluiPosse(*conn, sessao, membro, {QStringLiteral("CASA"), QString(), 65535}));
}

TEST_F(PropriedadesTest, AGridEditOfAVanishedRowIsRefused)
{
    const std::uint64_t posse = *incluiPosse(*conn, sessao, membro, {QStringLiteral("GALPÃO"), QStringLiteral("MADEIRA"), 1});
    ASSERT_TRUE(alteraPosse(*conn, sessao, posse, {QString::fromUtf8("GALPÃO"), QStringLiteral("ALVENARIA"), 2}));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(descricao, quantidade) FROM POSSES WHERE id = %1").arg(posse)).toString(),
              QStringLiteral("ALVENARIA2"));
    ASSERT_TRUE(exclui(*conn, sessao, Tabela::Posses, posse));
    // An edit of a deleted row must report failure rather than succeed without changing anything
    // or bring the row back; a second deletion is refused likewise.
    EXPECT_FALSE(alteraPosse(*conn, sessao, posse, {QStringLiteral("CASA"), {}, 1}));
    EXPECT_FALSE(exclui(*conn, sessao, Tabela::Posses, posse));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM POSSES WHERE id = %1").arg(posse)), 0);
}

} // namespace
