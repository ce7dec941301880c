// The member save against the real schema.
#include "members/engine/socio.h"
#include "db/transaction.h"
#include "tests/support/uniao_fixture.h"

#include <chrono>
#include <thread>

using namespace qrv;
using namespace qrv::members;

namespace {

// The check digits hold: weights 10 down to 2 over 529982247 sum to 295, 295 mod 11 is 9 and 11 -
// 9 gives 2; the second pass, weights 11 down to 2 with that 2 included, sums to 347, remainder 6,
// and gives 5.
const QString cpfValido = QStringLiteral("529.982.247-25");
// Serves as the spouse's CPF and as the replacement number; the duplicate search further down also
// finds a fixture member under it.
const QString outroCpfValido = QStringLiteral("111.444.777-35");

// A member the save accepts as it stands, so a test can spoil or change one field and know that
// field made the difference. The spaces around the name and the decimal comma are deliberate
// input: the store is expected to hold ANA PEREIRA and 10.00.
Socio valido()
{
    Socio m;
    m.cpf = cpfValido;
    m.nome = QStringLiteral("  ANA PEREIRA ");
    m.nascimento = QDate(1980, 5, 17);
    m.sexo = 1;
    m.perdesc = QStringLiteral("10,00");
    m.obs = QStringLiteral("ASSOCIADA ANTIGA");
    m.atividades[1] = m.atividades[3] = true;
    m.atividade = 3;
    return m;
}

class SocioTest : public qrv::members::test::UniaoTest {
protected:
    // Saves as the page does: the page then holds the record's new edition.
    std::uint64_t salva(Socio &m, std::uint64_t id = 0, const QString &cpfGuardado = QString())
    {
        // A refusal is recorded without ending the test; m then keeps its old edition and the
        // caller gets id 0.
        const auto r = salvaSocio(*conn, sessao, id, m, cpfGuardado);
        EXPECT_TRUE(r.ok()) << r.mensagem().toStdString();
        if (r.ok())
            m.edicao = r->edicao;
        return r.ok() ? r->id : 0;
    }
    // Table and column names cannot be bound as parameters, so they are pasted into the SQL and
    // must come from literals in the tests; the id is bound.
    qlonglong linhas(const char *tabela, const char *coluna, std::uint64_t id)
    {
        return admin()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :id").arg(QLatin1String(tabela), QLatin1String(coluna)),
                    {{QStringLiteral("id"), id}})
            .toLongLong();
    }
    // Counts by cod and not by id, so a row inserted under an unexpected id is seen too.
    qlonglong socios() { return conta(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = :cod")); }
};

// Each case spoils one field of a good member and expects the refusal text for that field. The
// counts come after the loop, so a stray write by one case is enough to fail the test.
TEST_F(SocioTest, RefusalsWriteNothing)
{
    // 123.456.789-00 fails on its check digits, which would be 09. 111.111.111-11 satisfies the
    // arithmetic, so its refusal needs a rule of its own against repeated digits. The discount
    // 100,01 is a hundredth above the upper limit.
    const struct {
        void (*muda)(Socio &);
        const char *mensagem;
    } casos[] = {
        {[](Socio &m) { m.cpf = QStringLiteral("123.456.789-00"); }, "Por favor, verifique o CPF!"},
        {[](Socio &m) { m.nome = QStringLiteral("   "); }, "O Nome não pode estar em branco!"},
        {[](Socio &m) { m.nascimento = QDate(1899, 12, 30); }, "Data de nascimento incorreta! Por favor, corrija a data."},
        {[](Socio &m) { m.conjuge.cpf = QStringLiteral("111.111.111-11"); }, "Por favor, verifique o CPF do(a) Conjuge!"},
        {[](Socio &m) { m.sexo = -1; }, "Por favor, informe o sexo do Sócio(a)."},
        {[](Socio &m) { m.perdesc = QStringLiteral("100,01"); }, "O desconto da mensalidade deve estar entre 0,00 e 100,00%."},
    };
    for (const auto &c : casos) {
        Socio m = valido();
        c.muda(m);
        // Id 0 asks for a new member, so a write let through would show up as an extra row in
        // DADOS.
        const auto r = salvaSocio(*conn, sessao, 0, m);
        EXPECT_EQ(r.mensagem(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(socios(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")), 0);
}

TEST_F(SocioTest, GoodStandingFlagOnSave)
{
    // Tolerance 2, ten months expected since joining.
    const struct {
        // For type 0, 8 of 10 months paid leaves 2 open, within the tolerance, and gives 1; 7 paid
        // leaves 3 and gives 0. Types 1 and 2 get 1 with nothing paid. Despite the column name
        // inadimplente, 1 means in good standing.
        int tipo, pagos, flag;
    } casos[] = {{0, 8, 1}, {0, 7, 0}, {0, 0, 0}, {1, 0, 1}, {2, 0, 1}};
    for (const auto &c : casos) {
        const std::uint64_t id = socio(c.tipo, 10);
        pagos(id, c.pagos);
        Socio m = *carregaSocio(*conn, id);
        // A sexo of -1 is refused, so a real choice is set before the save.
        m.sexo = 0;
        const auto r = salvaSocio(*conn, sessao, id, m, m.cpf);
        ASSERT_TRUE(r.ok()) << r.mensagem().toStdString();
        // The flag is checked twice, as returned to the page and as stored in the row, because the
        // two must agree.
        EXPECT_EQ(r->inadimplente, c.flag) << c.tipo << "/" << c.pagos;
        EXPECT_EQ(flag(id), c.flag);
    }
    // A new member has no dues yet: type 0 starts at 0, while types 1 and 2 start at 1.
    const struct {
        int tipo, flag;
    } novos[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const auto &c : novos) {
        Socio m = valido();
        m.tipoSocio = c.tipo;
        EXPECT_EQ(flag(salva(m)), c.flag) << c.tipo;
    }
}

// A record saved while another workstation pays a month of its dues: the
// save waits for the member's row before it counts the dues, so the flag it
// writes is the rule's after the payment, not before.
TEST_F(SocioTest, ASaveBesideAPaymentWritesTheFlagOfTheDuesAfterIt)
{
    const std::uint64_t id = socio(0, 10);
    pagos(id, 7); // one month short of good standing
    // Loaded before the payment starts, so the save works from a record that knows nothing of it.
    Socio m = *carregaSocio(*conn, id);
    m.sexo = 0;

    // The payment at the other workstation, holding the member's row.
    auto pagamento = conecta();
    // The payment needs a connection of its own, since row locks hold back other transactions and
    // not the one that took them.
    db::Transaction tx(*pagamento);
    const db::Params socio{{QStringLiteral("id"), id}, {QStringLiteral("cod"), cod}};
    // FOR UPDATE locks the member's row until the commit below; this is what the save has to wait
    // for.
    pagamento->select(QStringLiteral("SELECT id FROM DADOS WHERE id = :id FOR UPDATE"), socio);
    pagamento->exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, Total, agrupador, str) "
                                   "VALUES (:id, 2000, 8, 10.00, CURDATE(), 10.00, 0, :cod)"),
                    socio);
    // The eighth month brings the member within tolerance, so the payment writes 1. A save that
    // had counted 7 months would put 0 back over it.
    pagamento->exec(QStringLiteral("UPDATE DADOS SET inadimplente = 1 WHERE id = :id"), socio);

    // Stays in place if the save gives no answer, and then fails the comparison with a readable
    // text.
    QString salvo = QStringLiteral("não respondeu");
    // The thread opens its own connection and turns exceptions into text, because one escaping a
    // thread ends the whole program. salvo needs no lock, as it is read after the join.
    std::thread estacao([&] {
        auto c = conecta();
        try {
            const auto r = salvaSocio(*c, sessao, id, m, m.cpf);
            salvo = r ? QString::number(r->inadimplente) : r.mensagem();
        } catch (const std::exception &e) {
            salvo = QString::fromUtf8(e.what());
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the save waits on the member now
    // The commit has to come before the join: the save is waiting for the row this transaction
    // holds, so joining first would leave both sides waiting.
    tx.commit();
    estacao.join();
    EXPECT_EQ(salvo, QStringLiteral("1"));
    EXPECT_EQ(flag(id), 1);
}

// The last argument of the save is the CPF the page was opened with. If it is valid it wins over
// the one typed in the form; if not, the typed one is written.
TEST_F(SocioTest, StoredCpfIsKeptWhenValidAndReplacedWhenNot)
{
    Socio m = valido();
    const std::uint64_t id = salva(m);
    m.cpf = outroCpfValido;
    salva(m, id, cpfValido);
    EXPECT_EQ(valor(QStringLiteral("SELECT cpf FROM DADOS WHERE cod = :cod")).toString(), cpfValido);
    // The column still holds a valid CPF here, so the replacement shows that the choice rests on
    // the argument passed and not on the stored value.
    salva(m, id, QStringLiteral("123.456.789-00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT cpf FROM DADOS WHERE cod = :cod")).toString(), outroCpfValido);
}

TEST_F(SocioTest, NewMemberStoresEverythingAndOpensWhole)
{
    Socio m = valido();
    m.conjuge.nome = QStringLiteral("PEDRO PEREIRA");
    m.conjuge.cpf = outroCpfValido;
    m.conjuge.ci = QStringLiteral("12345678901");
    const std::uint64_t id = salva(m);
    const auto lido = carregaSocio(*conn, id);
    // Must stop the test when nothing was loaded, since the lines below dereference the optional.
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->nome, QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(lido->perdesc, QStringLiteral("10.00"));
    EXPECT_EQ(lido->obs, m.obs);
    EXPECT_EQ(lido->atividades, m.atividades);
    EXPECT_EQ(lido->conjuge.nome, m.conjuge.nome);
    EXPECT_EQ(lido->conjuge.ci, m.conjuge.ci);
    EXPECT_EQ(lido->status, QStringLiteral("A"));
    // The log entry carries the trimmed name, and the scalar comparison covers action, module and
    // data in one go.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '/', modulo, '/', dados) FROM Log WHERE codstr = :cod")).toString(),
              QString::fromUtf8("Cadastrou/Sócios/ANA PEREIRA"));
    // The member's type is stored as the id of the type row belonging to the same cod.
    EXPECT_EQ(valor(QStringLiteral("SELECT wTipoSocio FROM DADOS WHERE cod = :cod")),
              valor(QStringLiteral("SELECT id FROM wTipoSocio WHERE codStr = :cod")));

    // A later save from whatever sub-page keeps what was opened.
    Socio aberto = *lido;
    aberto.endereco = QStringLiteral("RUA NOVA, 5");
    // The opened record now holds the discount as 10.00, with a point, whereas the first save was
    // given 10,00; both spellings must come out as the same value.
    salva(aberto, id, aberto.cpf);
    const auto relido = carregaSocio(*conn, id);
    EXPECT_EQ(relido->perdesc, QStringLiteral("10.00"));
    EXPECT_EQ(relido->atividades, m.atividades);
    EXPECT_EQ(relido->endereco, QStringLiteral("RUA NOVA, 5"));
}

// Ticking the spouse as dependant makes the save keep a mirror row in DEPENDENTES. Saving twice
// must leave one mirror, and unticking must remove that one alone.
TEST_F(SocioTest, SpouseMirrorDependantOnceAndOnlyTheMirrorRemoved)
{
    Socio m = valido();
    m.conjuge.nome = QStringLiteral("PEDRO PEREIRA");
    m.conjuge.cpf = outroCpfValido;
    m.conjuge.dependente = true;
    const std::uint64_t id = salva(m);
    salva(m, id, m.cpf);
    EXPECT_EQ(linhas("DEPENDENTES", "idSocio", id), 1);
    EXPECT_EQ(linhas("CONJUGE", "idSocio", id), 1);
    // A dependant entered by hand with the spouse's own name and CPF, so a removal that matched on
    // those two alone would delete it as well.
    admin().exec(QStringLiteral("INSERT INTO DEPENDENTES (idSocio, nome, parentesco, cpf, status) "
                                "VALUES (:id, 'PEDRO PEREIRA', 'ESPOSO', :cpf, 0)"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("cpf"), outroCpfValido}});
    m.conjuge.dependente = false;
    const auto r = salvaSocio(*conn, sessao, id, m, m.cpf);
    EXPECT_TRUE(r->dependentesMudaram);
    // GROUP_CONCAT joins the relationships of all remaining rows, so a surviving mirror would
    // lengthen the text and a lost manual row would leave it empty.
    EXPECT_EQ(admin().scalar(QStringLiteral("SELECT GROUP_CONCAT(parentesco) FROM DEPENDENTES WHERE idSocio = :id"),
                             {{QStringLiteral("id"), id}}).toString(),
              QStringLiteral("ESPOSO"));
}

TEST_F(SocioTest, FailedSaveLeavesMemberActivitiesAndSpouse)
{
    Socio m = valido();
    m.conjuge.nome = QStringLiteral("PEDRO PEREIRA");
    const std::uint64_t id = salva(m);
    Socio mudado = m;
    mudado.nome = QStringLiteral("OUTRO NOME");
    mudado.atividades = {};
    mudado.conjuge.nome = QStringLiteral("OUTRO CONJUGE");
    // Makes the spouse update fail, so the test can tell whether changes to the member and the
    // activities survive without it.
    falhaNaLinha(QStringLiteral("CONJUGE"), QStringLiteral("UPDATE"), 1);
    EXPECT_THROW((void)salvaSocio(*conn, sessao, id, mudado, m.cpf), db::Error);
    // Read through the same connection that failed: it would see its own uncommitted changes, so
    // the old values show that they were rolled back.
    const auto lido = carregaSocio(*conn, id);
    EXPECT_EQ(lido->nome, QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(lido->atividades, m.atividades);
    EXPECT_EQ(lido->conjuge.nome, QStringLiteral("PEDRO PEREIRA"));
}

TEST_F(SocioTest, MemberRemovedElsewhereIsNotBroughtBack)
{
    Socio m = valido();
    const std::uint64_t id = salva(m);
    admin().exec(QStringLiteral("UPDATE DADOS SET status = 'F' WHERE id = :id"), {{QStringLiteral("id"), id}});
    const auto r = salvaSocio(*conn, sessao, id, m, m.cpf);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM DADOS WHERE cod = :cod")).toString(), QStringLiteral("F"));
    // The one entry is from the first save; the refused one adds none.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")), 1);
}

TEST_F(SocioTest, DuplicateCpfAndCardCaption)
{
    const std::uint64_t a = socio(0), b = socio(0);
    socio(0, 10, QStringLiteral("F"));
    EXPECT_EQ(socioComCPF(*conn, cod, outroCpfValido, a), 0u);   // the open member
    // With id 0 no member is left out of the search, so the first one is found; another cod, as in
    // the next check, does not see it.
    EXPECT_EQ(socioComCPF(*conn, cod, outroCpfValido, 0), a);
    EXPECT_EQ(socioComCPF(*conn, QStringLiteral("0999"), outroCpfValido, 0), 0u);
    EXPECT_EQ(legendaCartao(*conn, b), QString::fromUtf8("Pedir Cartão"));
    // Gives one member two card rows, so the caption has to settle on one of them.
    for (int st : {4, 2})
        admin().exec(QStringLiteral("INSERT INTO Cartoes (codStr, idSocio, status) VALUES (:cod, :id, :st)"),
                     {{QStringLiteral("cod"), cod}, {QStringLiteral("id"), b}, {QStringLiteral("st"), st}});
    EXPECT_EQ(legendaCartao(*conn, b), QString::fromUtf8("Cartão\nem confecção"));
}

} // namespace
