// The registers' inserts, warnings and soft deletions.
#include "cashbook/engine/cadastros.h"
#include "core/alterado.h"
#include "tests/support/livro_caixa_fixture.h"

namespace qrv::cashbook::teste {
namespace {

using Cadastros = LivroCaixa;

// The punctuation of a CPF with blanks where the digits go.
const QString mascaraVazia = QStringLiteral("   .   .   -  ");

TEST_F(Cadastros, APersonNeedsANameAndTheCpfOnlyWarns)
{
    // A name made of blanks counts as missing.
    EXPECT_EQ(incluiPessoa(*conn, sessao, {QStringLiteral("  "), {}, {}, {}, {}, false}).mensagem(),
              QStringLiteral("Você deve informar um Nome!"));
    // The warning is a text for the caller to show. It does not block the insert, as the next
    // lines save a person with this same mask.
    EXPECT_EQ(avisoCPF(*conn, sessao, mascaraVazia), QStringLiteral("Por favor, verifique o CPF!"));
    const auto id = incluiPessoa(*conn, sessao, {QStringLiteral("ANA"), QString(), mascaraVazia, QDate(), QStringLiteral("(45)99999-9999"), true});
    ASSERT_TRUE(id);
    // CONCAT gives NULL as soon as one part is NULL, hence the COALESCE. A null birth date is
    // stored as NULL, and the mask is stored as it came, blanks included.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(cpf, '|', COALESCE(nascimento, 'null'), '|', fone) FROM Pessoas WHERE id = %1").arg(*id))
                  .toString(),
              mascaraVazia + QStringLiteral("|null|(45)99999-9999"));

    // The check digits 09 fit this number, so the first lookup has nothing to warn about until the
    // person is saved.
    const QString cpf = QStringLiteral("123.456.789-09");
    EXPECT_EQ(avisoCPF(*conn, sessao, cpf), QString());
    const auto outro = incluiPessoa(*conn, sessao, {QStringLiteral("BIA"), QString(), cpf, QDate(2000, 1, 2), QString(), false});
    // A person can be deleted once. The row stays in the table, and its CPF still counts as
    // registered afterwards.
    ASSERT_TRUE(excluiCadastro(*conn, sessao, Cadastro::Pessoas, *outro));
    EXPECT_FALSE(excluiCadastro(*conn, sessao, Cadastro::Pessoas, *outro));
    EXPECT_EQ(avisoCPF(*conn, sessao, cpf), QStringLiteral("Este CPF já esta cadastrado!"));
    // Duplicates are looked for within one union, so the same CPF draws no warning in another.
    app::Sessao outraUniao = sessao;
    outraUniao.codStr = QStringLiteral("0302");
    EXPECT_EQ(avisoCPF(*conn, outraUniao, cpf), QString());
    // The right check digits for this number would be 95, so 00 is reported.
    EXPECT_EQ(avisoCNPJ(*conn, sessao, QStringLiteral("12.345.678/0001-00")), QStringLiteral("Por favor, verifique o CNPJ!"));
}

TEST_F(Cadastros, AnAccountIsCheckedInOrderAndItsReferenceMustBeANumber)
{
    // Each case spoils one field and leaves the others good, so the message can be traced to that
    // field.
    const struct { ContaBancaria conta; const char *mensagem; } casos[] = {
        {{QString(), QStringLiteral("1"), QStringLiteral("B"), {}}, "Você deve informar uma Conta!"},
        {{QStringLiteral("1"), QString(), QStringLiteral("B"), {}}, "Você deve informar uma Agência!"},
        {{QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, "Você deve informar um Banco!"},
        {{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("12a")},
         "A Referência Contábil deve ser um número inteiro!"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(incluiConta(*conn, sessao, c.conta).mensagem(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(conta(QStringLiteral("Contas"), QStringLiteral("codStr = '0301'")), 0);
    const auto id = incluiConta(*conn, sessao, {QStringLiteral("123-4"), QStringLiteral("0001"), QStringLiteral("BANCO"), QString()});
    ASSERT_TRUE(id);
    // An empty reference is stored as NULL, not as 0.
    EXPECT_TRUE(valor(QStringLiteral("SELECT rubrica FROM Contas WHERE id = %1").arg(*id)).isNull());
    // Editing applies the same number check as inserting, so a bad reference cannot get in by the
    // other route.
    EXPECT_EQ(alteraCadastro(*conn, sessao, Cadastro::Contas, *id, QStringLiteral("rubrica"), QStringLiteral("x")).mensagem(),
              QStringLiteral("A Referência Contábil deve ser um número inteiro!"));
    // The status column is not open to editing; a deletion has to go through excluiCadastro.
    EXPECT_FALSE(alteraCadastro(*conn, sessao, Cadastro::Contas, *id, QStringLiteral("status"), QStringLiteral("1")));
    ASSERT_TRUE(alteraCadastro(*conn, sessao, Cadastro::Contas, *id, QStringLiteral("rubrica"), QStringLiteral("42")));
    EXPECT_EQ(valor(QStringLiteral("SELECT rubrica FROM Contas WHERE id = %1").arg(*id)).toInt(), 42);
    ASSERT_TRUE(excluiCadastro(*conn, sessao, Cadastro::Contas, *id));
    EXPECT_EQ(conta(QStringLiteral("Contas"), QStringLiteral("codStr = '0301' AND status = 0")), 0);
    // Deleted on another workstation: the edit is refused and changes nothing.
    EXPECT_EQ(alteraCadastro(*conn, sessao, Cadastro::Contas, *id, QStringLiteral("banco"), QStringLiteral("OUTRO")).mensagem(),
              textoListaAlterada());
    // The count covers the accounts of any union, so it would also catch an edit that hit the
    // wrong row.
    EXPECT_EQ(conta(QStringLiteral("Contas"), QStringLiteral("banco = 'OUTRO'")), 0);
}

} // namespace
} // namespace qrv::cashbook::teste
