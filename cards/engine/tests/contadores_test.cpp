// Card counters, the detailed card list and its export, on the real schema.
#include "cards/engine/contadores.h"
#include "tests/support/uniao_fixture.h"
#include "spreadsheet/sheet_writer.h"

using namespace qrv;
using namespace qrv::cards;

namespace {

class CartoesTest : public qrv::members::test::UniaoTest {
protected:
    // Adds a member and returns the new id for cartao. An empty outro means the test's own union;
    // a code there puts the member in another one.
    std::uint64_t membro(const QString &nome, const QString &status = QStringLiteral("A"), const QString &outro = QString())
    {
        return admin()
            .exec(QStringLiteral("INSERT INTO DADOS (cod, nome, status, matricula, cpf) VALUES (:cod, :nome, :st, '12', '1')"),
                  {{QStringLiteral("cod"), outro.isEmpty() ? cod : outro}, {QStringLiteral("nome"), nome},
                   {QStringLiteral("st"), status}})
            .insertId;
    }
    void cartao(std::uint64_t id, int status, int tipo = 1, const QString &data = QStringLiteral("2024-03-05 14:07:09"),
                const QString &outro = QString())
    {
        admin().exec(QStringLiteral("INSERT INTO Cartoes (codStr, idSocio, status, tipo, data) VALUES (:c, :id, :s, :t, :d)"),
                     {{QStringLiteral("c"), outro.isEmpty() ? cod : outro}, {QStringLiteral("id"), id},
                      {QStringLiteral("s"), status}, {QStringLiteral("t"), tipo}, {QStringLiteral("d"), data}});
    }
    // Adds an employee and a card request in one step. Despite its name, ativo is stored as the
    // Status column, where 0 is the value that the counters take as active.
    void cartaoColaborador(int status, int ativo)
    {
        const auto f = admin()
                           .exec(QStringLiteral("INSERT INTO Portal.Funcionarios (CodStr, Nome, Status) VALUES (:c, 'F', :s)"),
                                 {{QStringLiteral("c"), cod}, {QStringLiteral("s"), ativo}})
                           .insertId;
        admin().exec(QStringLiteral("INSERT INTO Portal.Cartoes (codStr, idFunc, status) VALUES (:c, :f, :s)"),
                     {{QStringLiteral("c"), cod}, {QStringLiteral("f"), f}, {QStringLiteral("s"), status}});
    }
    // The member rows of the counters' case: statuses 1,1,2,3,4,4,4,5,0.
    void linhas()
    {
        // The names go in from last to first in the alphabet, so a list that merely kept the
        // insertion order would fail both order checks.
        const char *nomes[] = {"IARA", "HUGO", "GIL", "FABIO", "EVA", "DARIO", "CELIA", "BRUNO", "ALDO"};
        // Statuses 5 and 0 lie outside the four counters. BRUNO's 5 still appears in the detailed
        // list, with an empty situation, while ALDO's 0 does not.
        const int status[] = {1, 1, 2, 3, 4, 4, 4, 5, 0};
        // Index 7 is BRUNO, the one card of type 5, which the list shows as "Assalariado".
        for (int i = 0; i < 9; ++i)
            cartao(membro(QString::fromLatin1(nomes[i])), status[i], i == 7 ? 5 : 1);
        // The member's status F must keep this card out; counted, it would raise the second
        // counter from 1 to 2.
        cartao(membro(QStringLiteral("REMOVIDO"), QStringLiteral("F")), 2);
        // Member and card both belong to union 0997; counted, the card would raise the first
        // counter from 2 to 3.
        cartao(membro(QStringLiteral("OUTRA"), QStringLiteral("A"), QStringLiteral("0997")), 1, 1,
               QStringLiteral("2024-03-05 14:07:09"), QStringLiteral("0997"));
        cartaoColaborador(1, 0);
        // This employee is not active, so the request must not reach the last counter.
        cartaoColaborador(4, 1);
    }
};

TEST_F(CartoesTest, CountersCountLiveRequestsOfTheUnion)
{
    // Without any request each counter must still be a plain 0.
    EXPECT_EQ(contaCartoes(*conn, cod), (Contadores{0, 0, 0, 0, 0, 0, 0, 0}));
    linhas();
    // The members' statuses 1, 1, 2, 3, 4, 4, 4 give 2, 1, 1, 3. Of the two employees only the
    // active one counts, giving 1, 0, 0, 0.
    EXPECT_EQ(contaCartoes(*conn, cod), (Contadores{2, 1, 1, 3, 1, 0, 0, 0}));
    EXPECT_EQ(mensagemPedirCartao(QStringLiteral("web.invalid")),
              QString::fromUtf8("Para evitar inconsistências, o pedido do cartão somente poderá ser realizado pelo novo "
                                "sistema. Acesse web.invalid"));
}

TEST_F(CartoesTest, DetailedListOrdersAndExports)
{
    spreadsheet::SheetRecord vazio;
    {
        spreadsheet::RecordingSheets guarda(vazio);
        exportaRelacao(*spreadsheet::Create(spreadsheet::skExcel, true, false),
                       relacaoCartoes(*conn, cod, OrdemRelacao::Nome));
    }
    // An empty list still writes its header row, and nothing below it.
    EXPECT_EQ(vazio.cell(1, 6), QStringLiteral("cpf"));
    EXPECT_TRUE(vazio.cell(2, 1).isNull());

    linhas();
    const RelacaoCartoes porNome = relacaoCartoes(*conn, cod, OrdemRelacao::Nome);
    // Nine cards of live members less ALDO's leave 8. The ASSERT stops the test before the rows
    // are indexed.
    ASSERT_EQ(porNome.linhas.size(), 8u);
    EXPECT_EQ(porNome.linhas[0][3].toString(), QStringLiteral("BRUNO"));
    EXPECT_EQ(porNome.linhas[0][0].toString(), QString());
    EXPECT_EQ(porNome.linhas[0][1].toString(), QStringLiteral("Assalariado"));

    const RelacaoCartoes porSituacao = relacaoCartoes(*conn, cod, OrdemRelacao::Situacao);
    QStringList ordem;
    for (const auto &l : porSituacao.linhas)
        ordem << l[3].toString();
    // BRUNO's empty situation sorts first, then come statuses 1 to 4. Equal situations go by name,
    // so HUGO precedes IARA although he was inserted after her.
    EXPECT_EQ(ordem, (QStringList{"BRUNO", "HUGO", "IARA", "GIL", "FABIO", "CELIA", "DARIO", "EVA"}));
    EXPECT_EQ(porSituacao.linhas[7][0].toString(), QString::fromUtf8("4. Em mãos"));

    spreadsheet::SheetRecord rec;
    {
        spreadsheet::RecordingSheets guarda(rec);
        exportaRelacao(*spreadsheet::Create(spreadsheet::skExcel, true, false), porSituacao);
    }
    const QStringList cab = {"Situacao", "Tipo", "data", "nome", "matricula", "cpf"};
    // The list's columns count from 0 and the sheet's from 1.
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(rec.cell(1, c + 1), cab[c]);
        EXPECT_TRUE(rec.isBold(1, c + 1));
    }
    // The date reaches the sheet as text with the day first, whatever form the database gave it.
    EXPECT_EQ(rec.cell(2, 3), QStringLiteral("05/03/2024 14:07:09"));
    // Eight rows below the header end at row 9.
    EXPECT_EQ(rec.cell(9, 4), QStringLiteral("EVA"));
}

TEST(Provisorio, ValidityInPortugueseWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English));
    // Months are counted, not days: December plus two is February of the next year, and the
    // missing 31 February must not push the result into March.
    EXPECT_EQ(validadeProvisorio(QDate(2024, 12, 31)), QStringLiteral("fevereiro 2025"));
    EXPECT_EQ(validadeProvisorio(QDate(2024, 1, 5)), QString::fromUtf8("março 2024"));
}

} // namespace
