// The good-standing rule and its recomputations against the real schema.
#include "members/engine/inadimplencia.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "tests/support/uniao_fixture.h"

#include <map>

using namespace qrv;
using namespace qrv::members;

namespace {

// Checks the rule that turns months paid, months expected and a tolerance into a flag of 1 or 0,
// and the routines that store that flag for one member or a whole union. The tests create members
// with a known number of payments, preset their flags, run a recount and read the flags back. The
// preset 5 is a value the rule does not give, so a row still holding it was not written.
class InadimplenciaTest : public qrv::members::test::UniaoTest {};

TEST_F(InadimplenciaTest, RuleAndMoments)
{
    // Paid months plus tolerance must reach the expected ones: 8 + 2 = 10 passes, 7 + 2 = 9 does
    // not.
    EXPECT_EQ(regra(8, 10, 2), 1);
    EXPECT_EQ(regra(7, 10, 2), 0);
    // With nothing paid and nothing expected the moment decides: 0 after a deletion, 1 after a
    // payment.
    EXPECT_EQ(regra(variante(Momento::AposExclusao), 0, 0, 2), 0);
    EXPECT_EQ(regra(variante(Momento::AposPagamento), 0, 0, 2), 1);
}

TEST_F(InadimplenciaTest, StartUpTouchesOnlyLiveCounterMembersOfTheUnion)
{
    struct Caso {
        int tipo, pagos;
        QString status, cod;
        int antes, depois;
    };
    const QString outra = QStringLiteral("0999");
    // The rows to be recounted start from the opposite of their result, so a skipped one is
    // noticed; the others must keep their 5.
    const std::vector<Caso> casos = {
        {0, 8, QStringLiteral("A"), {}, 0, 1},   {0, 7, QStringLiteral("A"), {}, 1, 0},
        {0, 0, QStringLiteral("A"), {}, 1, 0},   {1, 0, QStringLiteral("A"), {}, 5, 5},
        {2, 12, QStringLiteral("A"), {}, 5, 5},  {0, 0, QStringLiteral("F"), {}, 5, 5},
        {0, 10, QStringLiteral("A"), outra, 5, 5},
    };
    // Batches of one, of a few and of everything give the same flags.
    for (int lote : {1, 3, 500}) {
        std::vector<std::uint64_t> ids;
        for (const auto &c : casos) {
            ids.push_back(socio(c.tipo, 10, c.status, c.cod));
            pagos(ids.back(), c.pagos);
            poeFlag(ids.back(), c.antes);
        }
        std::atomic<bool> parar{false};
        recalculaNaPartida(*conn, cod, 2, parar, lote);
        for (std::size_t i = 0; i < casos.size(); ++i)
            EXPECT_EQ(flag(ids[i]), casos[i].depois) << "lote " << lote << " caso " << i;
        // The same as one statement over the union.
        for (std::size_t i = 0; i < casos.size(); ++i)
            poeFlag(ids[i], casos[i].antes);
        recalculaNaPartidaDeUmaVez(*conn, cod, 2);
        for (std::size_t i = 0; i < casos.size(); ++i)
            EXPECT_EQ(flag(ids[i]), casos[i].depois) << "de uma vez, caso " << i;
        // Clears both unions so that the next batch size starts without the members of this pass.
        admin().exec(QStringLiteral("DELETE FROM DADOS WHERE cod IN (:cod, '0999')"), {{QStringLiteral("cod"), cod}});
    }
}

TEST_F(InadimplenciaTest, StartUpStopsBetweenBatches)
{
    const std::uint64_t id = socio(0);
    poeFlag(id, 1);
    // The stop is already requested, so it has to be seen before the first batch: nothing is
    // counted or written.
    std::atomic<bool> parar{true};
    EXPECT_EQ(recalculaNaPartida(*conn, cod, 2, parar), 0);
    EXPECT_EQ(flag(id), 1);
}

TEST_F(InadimplenciaTest, ListsRecountEveryRowOfTheUnionInOneTransaction)
{
    const std::uint64_t conv = socio(1), assal = socio(2), removidoComLinhas = socio(0, 10, QStringLiteral("X")),
                        removidoSem = socio(2, 10, QStringLiteral("F")), balcao = socio(0);
    pagos(removidoComLinhas, 9);
    pagos(balcao, 8);
    // Unlike the start-up recount, this one also writes removed members and the other types; type
    // 1 gets 1 without a payment.
    const std::map<std::uint64_t, int> esperado = {
        {conv, 1}, {assal, 0}, {removidoComLinhas, 1}, {removidoSem, 0}, {balcao, 1}};

    // A failure midway changes no flag.
    for (const auto &[id, f] : esperado)
        poeFlag(id, 5);
    // Armed after the presets, so that it strikes the recount. Two rows are already updated when
    // the third fails, and they must return to 5.
    falhaNaLinha(QStringLiteral("DADOS"), QStringLiteral("UPDATE"), 3);
    EXPECT_THROW(atualizaInadimplentes(*conn, cod, 2), db::Error);
    for (const auto &[id, f] : esperado)
        EXPECT_EQ(flag(id), 5) << id;

    // The injected failure has to go before the recount can succeed; its trigger is the last one
    // in gatilhos.
    admin().execScript(QStringLiteral("DROP TRIGGER ") + gatilhos.takeLast());
    atualizaInadimplentes(*conn, cod, 2);
    for (const auto &[id, f] : esperado)
        EXPECT_EQ(flag(id), f) << id;
}

TEST_F(InadimplenciaTest, OneMemberAfterPaymentAndAfterDeletion)
{
    const std::uint64_t novo = socio(1, 1);   // expects 1 month, pays none
    EXPECT_EQ(recalculaSocio(*conn, Momento::AposPagamento, novo, 2), 1);
    EXPECT_EQ(recalculaSocio(*conn, Momento::AposExclusao, novo, 2), 0);
    EXPECT_EQ(flag(novo), 0);
    const std::uint64_t antigo = socio(2, 30);
    pagos(antigo, 20);
    // 20 + 2 falls short of 30, so having just paid does not help here.
    EXPECT_EQ(recalculaSocio(*conn, Momento::AposPagamento, antigo, 2), 0);
}

// The form an action's block carries computes on the server what the rule
// gives on the workstation.
TEST_F(InadimplenciaTest, TheBlocksRecountStoresWhatTheRuleGives)
{
    struct Caso {
        int meses, pagos, tolerancia;
    };
    const Caso casos[] = {{1, 0, 2}, {10, 0, 2}, {10, 8, 2}, {10, 7, 2}, {30, 20, 2}, {12, 12, 0}, {12, 11, 0}, {5, 4, 1}};
    for (const Momento m : {Momento::AposPagamento, Momento::AposExclusao})
        for (const Caso &k : casos) {
            const std::uint64_t id = socio(0, k.meses);
            pagos(id, k.pagos);
            const int esperado = recalculaSocio(*conn, m, id, k.tolerancia);
            // The direct call may already have stored the right value; resetting to 5 proves that
            // the block writes it.
            poeFlag(id, 5);
            db::Transaction tx(*conn);
            db::Lote l;
            recalculaSocio(l, m, id, k.tolerancia);
            // The recount above only fills the block; the statement runs here, inside the
            // transaction.
            conn->executa(l);
            tx.commit();
            EXPECT_EQ(flag(id), esperado) << "meses " << k.meses << " pagos " << k.pagos << " tolerancia "
                                          << k.tolerancia << (m == Momento::AposExclusao ? " exclusao" : "");
        }
}

} // namespace
