// The charts' codes, the root's protection and the cascade of a deletion.
#include "cashbook/engine/plano_contas.h"
#include "tests/support/livro_caixa_fixture.h"
#include "db/query.h"

#include <thread>

namespace qrv::cashbook::teste {
namespace {

// Runs the chart-of-accounts functions against a database and checks what they store, list and
// refuse. Every test starts from a chart cut back to its root accounts, adds rows through
// novaSubrubrica() or by plain INSERT where it needs a particular code, union or depth, and then
// reads the tables back. Expenses and income live in two tables, RubricaS and RubricaE, and the
// helpers that read a code or add a child work on the expense side alone.
class Plano : public LivroCaixa {
protected:
    void SetUp() override
    {
        LivroCaixa::SetUp();
        // Id 1 stays in both tables: it is the root the tests add under, and the account whose
        // deletion and renaming must be refused.
        sql(QStringLiteral("DELETE FROM RubricaS WHERE id > 1; DELETE FROM RubricaE WHERE id > 1;"));
    }
    QString codigo(int id) const
    {
        return valor(QStringLiteral("SELECT rubrica FROM RubricaS WHERE id = %1").arg(id)).toString();
    }
    int filho(int pai)
    {
        const auto r = novaSubrubrica(*conn, sessao, Lado::Saida, pai);
        // EXPECT does not end the test, so a refusal is reported with its message and the caller
        // goes on with 0 instead of dereferencing an empty result.
        EXPECT_TRUE(r) << r.mensagem().toStdString();
        return r ? *r : 0;
    }
    QStringList contas(Lado lado) const
    {
        db::Query q(*conn, QStringLiteral("qryContas"), sqlPlano(lado));
        q.setParam(QStringLiteral("codStr"), uniao);
        q.open();
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.fieldAt(i, QStringLiteral("conta")).asString();
        return out;
    }
};

TEST_F(Plano, ChildrenAreNumberedAfterTheirLiveSiblings)
{
    const int um = filho(idRaiz);
    const int dois = filho(idRaiz);
    EXPECT_EQ(codigo(um), QStringLiteral("001"));
    EXPECT_EQ(codigo(dois), QStringLiteral("002"));
    const int tres = filho(idRaiz);
    // Three siblings under 003 for three codstr values. The next child for 0301 must be 003.005,
    // one past its own 003.004; counting the row of 0302 as well would give 003.010.
    sql(QStringLiteral("INSERT INTO RubricaS (codstr, pai, rubrica, descricao) VALUES "
                       "('9999', %1, '003.001', 'A'), ('0301', %1, '003.004', 'B'), ('0302', %1, '003.009', 'Outro sindicato')")
            .arg(tres));
    const int cinco = filho(tres);
    EXPECT_EQ(codigo(cinco), QStringLiteral("003.005"));
    // Deleting the highest child frees its number: the next one is 003.005 again, not 003.006.
    ASSERT_TRUE(excluiRubrica(*conn, sessao, Lado::Saida, cinco));
    EXPECT_EQ(codigo(filho(tres)), QStringLiteral("003.005"));

    sql(QStringLiteral("INSERT INTO RubricaS (codstr, pai, rubrica, descricao) VALUES ('0301', %1, '001.002', 'X')").arg(um));
    // The row came from a plain INSERT, so its id is fetched as the highest in the table. It sits
    // on level two, its child 001.002.001 on level three, and a child of that one is refused.
    const int doisDois = int(valor(QStringLiteral("SELECT MAX(id) FROM RubricaS")).toInt());
    const int terceiro = filho(doisDois);
    EXPECT_EQ(codigo(terceiro), QStringLiteral("001.002.001"));
    EXPECT_EQ(novaSubrubrica(*conn, sessao, Lado::Saida, terceiro).mensagem(), QStringLiteral("O limite do Plano de Contas é 3 níveis!"));
    // A level has three digits, so after 002.999 there is no further code to give, even though
    // this is the only child.
    sql(QStringLiteral("INSERT INTO RubricaS (codstr, pai, rubrica, descricao) VALUES ('0301', %1, '002.999', 'Z')").arg(dois));
    EXPECT_EQ(novaSubrubrica(*conn, sessao, Lado::Saida, dois).mensagem(), QStringLiteral("O limite de subrúbricas desta conta foi atingido!"));
}

TEST_F(Plano, TheListShowsCodesWithoutLeadingZerosAndDeletionTakesTheSubtree)
{
    sql(QStringLiteral("INSERT INTO RubricaE (id, codstr, pai, rubrica, descricao) VALUES "
                       "(20, '0301', 1, '001', 'Receitas'), (21, '0301', 20, '001.012', 'Sociais'), "
                       "(22, '0301', 21, '001.012.003', 'Taxas'), (23, '0302', 21, '001.012.004', 'Alheia')"));
    EXPECT_EQ(contas(Lado::Entrada), (QStringList{QStringLiteral(" CONTAS DE ENTRADA"), QStringLiteral("1 Receitas"),
                                                  QStringLiteral("1.12 Sociais"), QStringLiteral("1.12.3 Taxas")}));
    EXPECT_EQ(textoConta(QStringLiteral("001.012.003"), QStringLiteral("Taxas")), QStringLiteral("1.12.3 Taxas"));
    ASSERT_TRUE(excluiRubrica(*conn, sessao, Lado::Entrada, 20));
    EXPECT_EQ(contas(Lado::Entrada), QStringList{QStringLiteral(" CONTAS DE ENTRADA")});
    // The four are 20, 21, 22 and 23. Row 23 belongs to 0302 and was absent from the list above,
    // yet it goes too because its parent 21 was deleted.
    EXPECT_EQ(conta(QStringLiteral("RubricaE"), QStringLiteral("status = 1")), 4);   // every union's rows below it
    EXPECT_FALSE(excluiRubrica(*conn, sessao, Lado::Entrada, idRaiz));
    EXPECT_EQ(alteraDescricao(*conn, sessao, Lado::Saida, idRaiz, QStringLiteral("X")).mensagem(),
              QStringLiteral("Esta é a conta principal, você não pode alterar o nome CONTAS DE ENTRADA!"));
    EXPECT_EQ(alteraContabil(*conn, sessao, Lado::Entrada, idRaiz, QStringLiteral("1")).mensagem(),
              QStringLiteral("Esta é a conta principal, você não pode alterar essa informação!"));
    EXPECT_EQ(conta(QStringLiteral("RubricaE"), QStringLiteral("id = 1 AND status = 0 AND contabil IS NULL")), 1);
}

TEST_F(Plano, ARubricDeletedElsewhereIsNeitherDeletedAgainNorEdited)
{
    const int id = filho(idRaiz);
    ASSERT_TRUE(excluiRubrica(*conn, sessao, Lado::Saida, id));
    const QString sumiu = QStringLiteral("A rúbrica selecionada não existe mais. A lista foi atualizada.");
    EXPECT_EQ(excluiRubrica(*conn, sessao, Lado::Saida, id).mensagem(), sumiu);
    EXPECT_EQ(alteraDescricao(*conn, sessao, Lado::Saida, id, QStringLiteral("Nova")).mensagem(), sumiu);
    EXPECT_EQ(alteraContabil(*conn, sessao, Lado::Saida, id, QStringLiteral("1")).mensagem(), sumiu);
    EXPECT_EQ(conta(QStringLiteral("RubricaS"), QStringLiteral("descricao = 'Nova' OR contabil = '1'")), 0);
    const int vivo = filho(idRaiz);
    EXPECT_TRUE(alteraDescricao(*conn, sessao, Lado::Saida, vivo, QStringLiteral("Nova")));
    // In MySQL an UPDATE that changes nothing can report zero affected rows, so that count alone
    // must not be taken to mean the rubric has vanished.
    EXPECT_TRUE(alteraDescricao(*conn, sessao, Lado::Saida, vivo, QStringLiteral("Nova")));   // the same text again
}

TEST_F(Plano, TwoWorkstationsAddingUnderOneNodeGetTwoCodes)
{
    const int pai = filho(idRaiz);
    for (int rodada = 0; rodada < 5; ++rodada) {
        std::vector<int> ids(2);
        auto adiciona = [&](int i) {
            // Locks and transactions belong to a connection, so each thread opens its own; sharing
            // one would not put two workstations in competition.
            auto c = novaConexao();
            const auto r = novaSubrubrica(*c, sessao, Lado::Saida, pai);
            ids[std::size_t(i)] = r ? *r : 0;
        };
        std::thread a(adiciona, 0), b(adiciona, 1);
        a.join();
        b.join();
        ASSERT_TRUE(ids[0] && ids[1]);
        EXPECT_NE(codigo(ids[0]), codigo(ids[1]));
    }
    // Five rounds of two threads make ten rows, and ten distinct codes show that no round handed
    // out one used before.
    EXPECT_EQ(conta(QStringLiteral("RubricaS"), QStringLiteral("pai = %1").arg(pai)), 10);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT rubrica) FROM RubricaS WHERE pai = %1").arg(pai)).toInt(), 10);
}

} // namespace
} // namespace qrv::cashbook::teste
