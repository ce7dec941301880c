// The employees register against the real schema.
#include "members/engine/colaborador.h"
#include "members/engine/tests/support.h"
#include "tests/support/test_app.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::members;
using namespace qrv::members::test;
using qrv::test::sharedServer;

namespace {

// The employees dialog's steps of 'Pedir Cartão' as the tests script them.
struct PedidoCartao {
    // An unset step counts as refusal: pedeCartao turns a request into PassoCartao::Nada when
    // there is nothing here to call.
    std::function<bool()> confirmaCartao;
    // Unset callbacks here and below are simply skipped, so a test fills in only the steps it
    // watches.
    std::function<void()> imprimeProvisorio;
    std::function<void()> atualizaInfoCartao;
};

// 'Pedir Cartão' as the dialog runs it: the engine's plan asked through the
// prompt, then the chosen step.
BotaoCartao pedeCartao(db::Connection &c, const app::Sessao &s, int idFunc, bool temFoto, Prompt &p,
                       const PedidoCartao &g)
{
    // The plan is read once, before any question is put, and the same object goes to fazCartao
    // afterwards. Whatever happens to the card between the two is therefore not in the plan.
    const PlanoCartao plano = planoCartao(c, idFunc, temFoto);
    if (!plano.aviso.isEmpty())
        p.message(plano.aviso);
    // semSim stands when the plan has no questions or every answer is no. The first yes replaces
    // it and ends the loop, so the order of plano.perguntas decides which step wins.
    PassoCartao passo = plano.semSim;
    for (const PerguntaCartao &q : plano.perguntas)
        if (p.confirm(q.texto)) {
            passo = q.seSim;
            break;
        }
    // Only Solicita needs this second consent; other steps go ahead on the answer already given.
    if (passo == PassoCartao::Solicita && !(g.confirmaCartao && g.confirmaCartao()))
        passo = PassoCartao::Nada;
    // Called even when the step came down to Nada, because the button and the recount flag come
    // from its result. The case that starts at status 2 and answers No still expects one recount.
    const FeitoCartao f = fazCartao(c, s, plano, passo);
    if (!f.mensagem.isEmpty())
        p.message(f.mensagem);
    if (f.provisorio && g.imprimeProvisorio)
        g.imprimeProvisorio();
    if (f.recontar && g.atualizaInfoCartao)
        g.atualizaInfoCartao();
    return f.botao;
}

// A record that passes every check, so a test can spoil one field and know which check answered.
// The last two digits of the CPF are its check digits, which is why 25 is accepted and 26 is not.
// No id is set, so storing it creates an employee; a test that wants an update fills in the id
// itself.
Colaborador valido(const QString &cpf = QStringLiteral("529.982.247-25"))
{
    Colaborador f;
    f.nome = QStringLiteral("MARIA DAS DORES");
    f.cpf = cpf;
    f.rg = QStringLiteral("1234567");
    f.admissao = QDate(2020, 2, 1);
    f.municipio = QStringLiteral("VILA NOVA");
    return f;
}

// Writes straight to the table, past gravaColaborador and its checks: a CPF such as 'x' or a
// removed employee (Status 1) can be planted, and no log row appears to upset the counts. Returns
// the new row's id.
int insereFuncionario(const QString &cod, const QString &cpf, int status)
{
    return int(sharedServer()
                   .admin()
                   .exec(QStringLiteral("INSERT INTO Portal.Funcionarios (CodStr, Nome, CPF, Status) "
                                        "VALUES (:c, 'OUTRO', :cpf, :s)"),
                         {{QStringLiteral("c"), cod}, {QStringLiteral("cpf"), cpf}, {QStringLiteral("s"), status}})
                   .insertId);
}

class ColaboradorTest : public ::testing::Test {
protected:
    // The trigger goes first, since it outlives a test that ends before its own DROP and would
    // then refuse photos in later tests. Tables emptied here may be counted whole; Portal.ANEXOS
    // is not among them.
    void SetUp() override
    {
        qrv::test::coreApp();
        sharedServer().exec(QStringLiteral(
            "DROP TRIGGER IF EXISTS Portal.recusaFoto; DELETE FROM Portal.Funcionarios; DELETE FROM Portal.Cartoes; "
            "DELETE FROM SOCIOS2.Log; DELETE FROM SOCIOS2.INCSORTEIO; DELETE FROM SOCIOS2.Cartoes"));
        c = estacao();
    }
    std::unique_ptr<db::Connection> c;
    app::Sessao s = sessao();
};

TEST_F(ColaboradorTest, RefusalsInOrderWriteNothing)
{
    // estraga receives a valid record and photo and spoils them before the store.
    struct Caso {
        std::function<void(Colaborador &, QByteArray &)> estraga;
        const char *mensagem;
    };
    // All cases but the last spoil two things, the field under test and the one checked next, so
    // the message proves the order as well as the check. With a blank name and an empty CPF, for
    // example, the answer must be about the name.
    const std::vector<Caso> casos{
        {[](Colaborador &f, QByteArray &) { f.nome = QStringLiteral("  "); f.cpf.clear(); },
         "O Nome é um campo obrigatório!"},
        {[](Colaborador &f, QByteArray &) { f.cpf = QStringLiteral("529.982.247-26"); f.rg.clear(); },
         "Por favor, verifique o CPF!"},
        {[](Colaborador &f, QByteArray &) { f.rg.clear(); f.admissao = QDate(); }, "O RG é um campo obrigatório!"},
        {[](Colaborador &f, QByteArray &foto) { f.admissao = QDate(); foto.clear(); },
         "A data de Admissão é um campo obrigatório!"},
        {[](Colaborador &, QByteArray &foto) { foto.clear(); }, "Você deve escolher a foto do Colaborador!"},
    };
    for (const auto &caso : casos) {
        // Built afresh in each round, so the damage of one case does not carry into the next.
        Colaborador f = valido();
        QByteArray foto = jpeg();
        caso.estraga(f, foto);
        const auto r = gravaColaborador(*c, s, f, foto);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.mensagem(), QString::fromUtf8(caso.mensagem));
    }
    // Counted once after all the cases, which is enough because SetUp left both tables empty.
    EXPECT_EQ(conta(QStringLiteral("Portal.Funcionarios")), 0);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Log")), 0);
}

TEST_F(ColaboradorTest, ValidStoreWritesRowPhotoAndLog)
{
    const auto r = gravaColaborador(*c, s, valido(), jpeg());
    ASSERT_TRUE(r) << r.mensagem().toStdString();
    // Read through the admin connection instead of the one that stored, so the row has to be
    // committed to be seen.
    const auto row = sharedServer().admin().select(
        QStringLiteral("SELECT CodStr, Status, Sexo, Foto, Nome, Nascimento FROM Portal.Funcionarios WHERE id = :id"),
        {{QStringLiteral("id"), *r}});
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("0042"));
    EXPECT_EQ(row.rows[0][1].toInt(), 0);
    // valido() leaves the sex unset, and that is stored as -1; the unset birth date below becomes
    // NULL.
    EXPECT_EQ(row.rows[0][2].toInt(), -1);
    // Only the two opening bytes of a JPEG are compared, so the check does not depend on the
    // stored photo being byte for byte the one passed in.
    EXPECT_TRUE(row.rows[0][3].toByteArray().startsWith("\xFF\xD8"));
    EXPECT_TRUE(row.rows[0][5].isNull());
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Log"),
                    QStringLiteral("acao = 'Cadastrou' AND modulo = 'Colaborador' AND dados = 'MARIA DAS DORES' "
                                   "AND codstr = '0042' AND user = 7")),
              1);
}

TEST_F(ColaboradorTest, DuplicateCpfOnlyAmongActiveAndOnlyForNewOnes)
{
    // One CPF belongs to an active employee (Status 0), the other to a removed one (Status 1). The
    // first blocks a new employee, the second does not.
    insereFuncionario(QStringLiteral("0043"), QStringLiteral("529.982.247-25"), 0);
    insereFuncionario(QStringLiteral("0043"), QStringLiteral("111.444.777-35"), 1);
    EXPECT_EQ(gravaColaborador(*c, s, valido(), jpeg()).mensagem(), QStringLiteral("Esse CPF já esta cadastrado!"));
    const auto novo = gravaColaborador(*c, s, valido(QStringLiteral("111.444.777-35")), jpeg());
    ASSERT_TRUE(novo);
    Colaborador f = valido(); // an update to a CPF held elsewhere is not checked
    // With an id the store is an update. It moves this employee to the CPF ending in 25, which the
    // active row planted above still holds, and is accepted.
    f.id = *novo;
    f.nome = QStringLiteral("MARIA DAS DORES SILVA");
    EXPECT_TRUE(gravaColaborador(*c, s, f, jpeg()));
    EXPECT_EQ(conta(QStringLiteral("Portal.Funcionarios"), QStringLiteral("Nome = 'MARIA DAS DORES SILVA'")), 1);
}

TEST_F(ColaboradorTest, FailedPhotoWriteLeavesNothingAndRemovedEmployeeIsNotRevived)
{
    // The trigger fires on UPDATE only and only when a photo is present, so the INSERT of the
    // employee succeeds and the failure comes after the row exists. The zero counts below then
    // show that the insert was rolled back with it.
    sharedServer().exec(QStringLiteral(
        "CREATE TRIGGER Portal.recusaFoto BEFORE UPDATE ON Portal.Funcionarios FOR EACH ROW "
        "BEGIN IF NEW.Foto IS NOT NULL THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'foto'; END IF; END"));
    // A database failure comes out as an exception, unlike the refusals, which are returned with a
    // message.
    EXPECT_THROW((void)gravaColaborador(*c, s, valido(), jpeg()), db::Error);
    EXPECT_EQ(conta(QStringLiteral("Portal.Funcionarios")), 0);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Log")), 0);
    // Has to go before the second half, which stores a photo on an existing row and must be
    // refused for the employee's status, not by the trigger.
    sharedServer().exec(QStringLiteral("DROP TRIGGER Portal.recusaFoto"));

    Colaborador f = valido();
    // The row is already removed when the update arrives with its id. The store must fail, leave
    // Status at 1 and log nothing.
    f.id = insereFuncionario(QStringLiteral("0042"), f.cpf, 1);
    EXPECT_FALSE(gravaColaborador(*c, s, f, jpeg()));
    EXPECT_EQ(conta(QStringLiteral("Portal.Funcionarios"), QStringLiteral("Status = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Log")), 0);
}

TEST_F(ColaboradorTest, RemovalCancelsCardsAndRaffleCardsOnly)
{
    auto &a = sharedServer().admin();
    // The number 5 is used on purpose both as idFunc and as idSocio. The raffle row of tipo 0 and
    // the SOCIOS2.Cartoes row share the number without being the employee's, so a removal
    // filtering by number alone would change them and fail the checks below.
    a.execScript(QStringLiteral(
        "INSERT INTO Portal.Funcionarios (id, CodStr, Nome, CPF, Status) VALUES (5, '0042', 'JOAO', 'x', 0);"
        "INSERT INTO Portal.Cartoes (codStr, idFunc, status, tipo) VALUES ('0042', 5, 1, 1), ('0042', 5, 4, 1);"
        "INSERT INTO SOCIOS2.INCSORTEIO (idSocio, tipo, status) VALUES (5, 3, 0), (5, 0, 0);"
        "INSERT INTO SOCIOS2.Cartoes (codStr, idSocio, status, tipo) VALUES ('0042', 5, 1, 0);"
        "INSERT INTO Portal.ANEXOS (idFunc, tipo, descricao, arquivo) VALUES (5, 3, 'x', 'y')"));
    EXPECT_TRUE(excluiColaborador(*c, s, 5));
    // Both cards end at status 0, whether they stood at 1 or at 4.
    EXPECT_EQ(conta(QStringLiteral("Portal.Cartoes"), QStringLiteral("idFunc = 5 AND status = 0")), 2);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO"), QStringLiteral("tipo = 3 AND status = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO"), QStringLiteral("tipo = 0 AND status = 0")), 1);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Cartoes"), QStringLiteral("status = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("Portal.Funcionarios"), QStringLiteral("id = 5 AND Status = 1")), 1);
    // Unlike storing, removal leaves no log entry, and the employee's attachments stay too.
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Log")), 0);
    EXPECT_EQ(conta(QStringLiteral("Portal.ANEXOS"), QStringLiteral("idFunc = 5")), 1);
    EXPECT_FALSE(excluiColaborador(*c, s, 5)); // already removed
    // SetUp does not empty this table, so the test clears its own row.
    a.exec(QStringLiteral("DELETE FROM Portal.ANEXOS"));
}

struct Pedido {
    // Card status planted before the click; depois is the status expected after it.
    int antes;
    std::vector<Answer> respostas;
    int depois;
    bool figura;
    // All messages of the click joined without a separator; an empty text means that none was
    // shown.
    const char *mensagem;
};

TEST_F(ColaboradorTest, CardRequestByState)
{
    // Status 5 has no answers because the plan only gives notice there and cancels by itself. In
    // the status 2 case the answer is No and the card stays as it was.
    const std::vector<Pedido> casos{
        {1, {Answer::Yes}, 0, false, ""},
        {3, {Answer::Yes}, 4, true, ""},
        {4, {Answer::Yes}, 0, false, "Cartão cancelado!!! Clique em \"Pedir Cartão\" para solicitar uma segunda via."},
        {5, {}, 0, false,
         "A foto escolhida foi recusada pela Gráfica. O cartão foi cancelado. Tire uma nova foto e faça o pedido "
         "novamente!"},
        {2, {Answer::No}, 2, false, ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.antes);
        sharedServer().exec(QStringLiteral("DELETE FROM Portal.Cartoes"));
        const int idFunc = insereFuncionario(QStringLiteral("0042"), QStringLiteral("x"), 0);
        // The old date matters: the renewal check further down wants the row's date less than a
        // minute old, which 2020 could satisfy only if it was rewritten.
        const int idCartao = int(sharedServer()
                                     .admin()
                                     .exec(QStringLiteral("INSERT INTO Portal.Cartoes (codStr, idFunc, status, tipo, "
                                                          "data) VALUES ('0042', :f, :s, 1, '2020-01-01')"),
                                           {{QStringLiteral("f"), idFunc}, {QStringLiteral("s"), caso.antes}})
                                     .insertId);
        ScriptedPrompt p;
        for (Answer a : caso.respostas)
            p.answerNext(a);
        int recontagens = 0;
        bool confirmou = false;
        // The callbacks capture by reference and g serves both clicks, so confirmou is still false
        // after the first and turns true only through the second.
        PedidoCartao g{[&] { confirmou = true; return true; }, {}, [&] { ++recontagens; }};
        const BotaoCartao b = pedeCartao(*c, s, idFunc, true, p, g);
        EXPECT_FALSE(confirmou);
        EXPECT_EQ(recontagens, 1);
        EXPECT_EQ(b.figura, caso.figura);
        EXPECT_EQ(cartaoDoColaborador(*c, idFunc)->status, caso.depois);
        EXPECT_EQ(p.messages.join(QString()), QString::fromUtf8(caso.mensagem));
        // The cases that start at 1, 4 and 5 go on from here, their card now cancelled.
        if (caso.depois != 0)
            continue;
        // The next click, confirmed, renews the same row.
        ScriptedPrompt p2;
        const BotaoCartao b2 = pedeCartao(*c, s, idFunc, true, p2, g);
        EXPECT_TRUE(confirmou);
        EXPECT_EQ(b2.legenda, QStringLiteral("Cartão Solicitado"));
        const auto row = sharedServer().admin().select(
            QStringLiteral("SELECT id, status, tipo, TIMESTAMPDIFF(SECOND, data, NOW()) FROM Portal.Cartoes "
                           "WHERE idFunc = :f"),
            {{QStringLiteral("f"), idFunc}});
        // One row with the original id: renewing updates the cancelled card and does not insert
        // another.
        ASSERT_EQ(row.rows.size(), 1u);
        EXPECT_EQ(row.rows[0][0].toInt(), idCartao);
        EXPECT_EQ(row.rows[0][1].toInt(), 1);
        EXPECT_EQ(row.rows[0][2].toInt(), 1);
        EXPECT_LT(row.rows[0][3].toInt(), 60);
    }
}

TEST_F(ColaboradorTest, FirstRequestInsertsAndAMovedStateIsKept)
{
    const int idFunc = insereFuncionario(QStringLiteral("0042"), QStringLiteral("x"), 0);
    ScriptedPrompt p;
    PedidoCartao g{[] { return true; }, {}, {}};
    // Without a photo the request goes nowhere: the button keeps its caption and no card row is
    // written.
    EXPECT_EQ(pedeCartao(*c, s, idFunc, false, p, g).legenda, QStringLiteral("Pedir Cartão"));
    EXPECT_EQ(conta(QStringLiteral("Portal.Cartoes")), 0);
    EXPECT_EQ(pedeCartao(*c, s, idFunc, true, p, g).legenda, QStringLiteral("Cartão Solicitado"));
    EXPECT_EQ(conta(QStringLiteral("Portal.Cartoes"), QStringLiteral("status = 1 AND tipo = 1 AND codStr = '0042'")), 1);

    // The card system moves it to the printer while the question is open.
    PromptComAcao q;
    // The plan was made at status 1, where a yes cancels the card, as in the first case of
    // CardRequestByState. By the time fazCartao runs the row says 2, so it must leave the 2 alone,
    // report kCartaoMudou and return the button for the new state.
    q.antes = [](const QString &) { sharedServer().exec(QStringLiteral("UPDATE Portal.Cartoes SET status = 2")); };
    q.answerNext(Answer::Yes);
    const BotaoCartao b = pedeCartao(*c, s, idFunc, true, q, g);
    EXPECT_EQ(conta(QStringLiteral("Portal.Cartoes"), QStringLiteral("status = 2")), 1);
    EXPECT_EQ(q.messages, QStringList{kCartaoMudou});
    EXPECT_EQ(b.legenda, QStringLiteral("Cartão\nem confecção"));
}

} // namespace

namespace {

TEST_F(ColaboradorTest, TwoWorkstationsStoringOneCpfLeaveOneRow)
{
    // The outcome depends on timing, so the race is run five times, each from empty tables.
    for (int vez = 0; vez < 5; ++vez) {
        sharedServer().exec(QStringLiteral("DELETE FROM Portal.Funcionarios; DELETE FROM SOCIOS2.Log"));
        // One slot per thread, read only after both joins, so no lock is needed.
        std::vector<QString> mensagens(2);
        std::vector<std::thread> ts;
        std::atomic<int> prontas{0};
        for (int i = 0; i < 2; ++i)
            ts.emplace_back([&, i] {
                auto e = estacao();
                // Each thread connects first and then waits for the other, so that the two stores
                // start nearly together instead of being spaced out by the connection time.
                ++prontas;
                while (prontas < 2)
                    std::this_thread::yield();
                try {
                    mensagens[i] = gravaColaborador(*e, s, valido(), jpeg()).mensagem();
                } catch (const std::exception &ex) {
                    // An exception leaving the thread would end the whole program. Kept as text,
                    // it makes the comparison below fail and shows what went wrong.
                    mensagens[i] = QString::fromUtf8(ex.what());
                }
            });
        for (auto &t : ts)
            t.join();
        EXPECT_EQ(conta(QStringLiteral("Portal.Funcionarios")), 1);
        EXPECT_EQ(conta(QStringLiteral("SOCIOS2.Log")), 1);
        QStringList m{mensagens[0], mensagens[1]};
        // Either thread may win. Sorting puts the winner's empty message first, whichever slot it
        // was in.
        m.sort();
        EXPECT_EQ(m, (QStringList{QString(), QStringLiteral("Esse CPF já esta cadastrado!")}));
    }
}

} // namespace
