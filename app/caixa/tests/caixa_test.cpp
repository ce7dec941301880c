// The daily cash balance against the real schema, with a second union's rows
// always present beside the one under test.
#include "tests/support/test_app.h"
#include "app/caixa/caixa.h"
#include "core/dates.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "app/caixa/saldo_diario.h"
#include "tests/support/test_server.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

using namespace qrv;
using namespace qrv::app;
using qrv::test::sharedServer;

// Readable failures.
void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
namespace qrv {
// Kept in the namespace of Money because GoogleTest finds PrintTo through the argument's own
// namespace; QDate is a global type, so its overload stands outside.
void PrintTo(const Money &m, std::ostream *os) { *os << m.toDecimalText().toStdString(); }
} // namespace qrv

namespace {

QCoreApplication &coreApp()
{
    static auto &a = qrv::test::coreApp();
    return a;
}

const QString outro = QStringLiteral("0999");   // the other union, never touched
// Read once from this machine's clock when the program starts. The expected rows are counted from
// it, so they hold while the server's CURDATE() gives the same day.
const QDate hoje = QDate::currentDate();

using Saldos = std::vector<std::pair<QDate, Money>>;

Money reais(double v) { return Money::fromDouble(v); }

// The expected panel text, built with the system's separator like the panel's own, so the tests
// don't depend on the regional settings. The cents are taken as written: five cents need "05".
QString rs(const char *inteiro, const char *centavos)
{
    return QStringLiteral("R$ ") + QLatin1String(inteiro) + systemDecimalSeparator() + QLatin1String(centavos);
}

// Reads the stored rows through the admin connection, not the one under test. They come in date
// order, so comparing the whole vector also catches a missing, extra or misdated day.
Saldos saldosDe(const QString &cod)
{
    const auto r = sharedServer().admin().select(
        QStringLiteral("SELECT data, caixa FROM SOCIOS2.vCaixa WHERE codstr = :c ORDER BY data"), {{QStringLiteral("c"), cod}});
    Saldos out;
    for (const auto &row : r.rows)
        out.emplace_back(row[0].toDate(), *Money::fromDecimalText(row[1].toString()));
    return out;
}

// Replaces all rows of the union: an empty `saldos` leaves it without any, and gaps between the
// given days stay gaps.
void poeSaldos(const QString &cod, const Saldos &saldos)
{
    sharedServer().admin().exec(QStringLiteral("DELETE FROM SOCIOS2.vCaixa WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    for (const auto &[dia, valor] : saldos)
        sharedServer().admin().exec(
            QStringLiteral("INSERT INTO SOCIOS2.vCaixa (codstr, data, caixa) VALUES (:c, :d, :v)"),
            {{QStringLiteral("c"), cod}, {QStringLiteral("d"), dia}, {QStringLiteral("v"), valor}});
}

// Moves "today" for this connection alone: CURDATE() follows the session's timestamp. The 43200
// seconds put the clock at noon, well inside the day, and it stays there until the timestamp is
// set again or back to DEFAULT.
void diaDoServidor(db::Connection &c, const QDate &dia)
{
    c.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:dia) + 43200"), {{QStringLiteral("dia"), dia}});
}

// One row per value, the first on `desde`: {100, 150} from the 5th gives 100 on the 5th and 150 on
// the 6th.
Saldos diasSeguidos(const QDate &desde, const std::vector<double> &valores)
{
    Saldos out;
    for (std::size_t i = 0; i < valores.size(); ++i)
        out.emplace_back(desde.addDays(qint64(i)), reais(valores[i]));
    return out;
}

// A workstation's own connection, whose server day is `dia` when given (the
// server's clock is the only "today" the cash code knows).
std::unique_ptr<db::Connection> estacao(const QDate &dia = QDate())
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(sharedServer().appParams());
    c->connect();
    if (dia.isValid())
        diaDoServidor(*c, dia);
    return c;
}

// Runs `passo` on `n` workstations at once, each on its own connection;
// returns the errors they met.
std::vector<QString> emParalelo(int n, const std::function<void(db::Connection &)> &passo)
{
    std::atomic<int> prontas{0};
    std::vector<QString> erros;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&] {
            try {
                auto c = estacao();
                // Counted only once connected, then each thread spins until all `n` are there.
                // Without this meeting point the time taken to connect would spread the steps out
                // and they might never overlap.
                ++prontas;
                while (prontas < n)
                    std::this_thread::yield();
                passo(*c);
            } catch (const std::exception &e) {
                // Several threads may fail at the same moment, so the list is guarded here. After
                // the joins below it is read without the lock.
                std::lock_guard l(m);
                erros.push_back(QString::fromUtf8(e.what()));
            }
        });
    for (auto &t : threads)
        t.join();
    return erros;
}

// Gives each test a data module on a real connection, a panel that is just the string `painel`,
// and a prompt that records its messages in `avisos`. A test calls sessao() first to choose its
// union and rows; the tests use different union codes, so none meets the rows of another.
class CaixaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        coreApp();
        MachineSettings settings = sharedServer().machineSettings();
        settings.dbSocket.clear();
        dm = std::make_unique<TDM>(settings, false);
        dm->Socios.setParams(sharedServer().appParams());
        dm->Socios.connect();
        // Must follow the creation of `dm`: setPainelCaixa subscribes to the connection's stored
        // changes only when a data module exists, and without the subscription `painel` would not
        // follow the postings.
        setPainelCaixa([this](const QString &t) { painel = t; });
        poeSaldos(outro, diasSeguidos(hoje.addDays(-5), {77, 78}));
    }
    void TearDown() override
    {
        // Removes the setter, which captures this fixture, and its subscription while the data
        // module is still alive.
        setPainelCaixa({});
        // The other union's rows end four days ago, so this also shows that no carry-forward
        // filled its missing days.
        EXPECT_EQ(saldosDe(outro), diasSeguidos(hoje.addDays(-5), {77, 78})) << "the other union changed";
    }
    // The session has to change as well as the table, because carregaCaixa and atualizaCaixa take
    // the union from the data module's session and not from an argument.
    void sessao(const QString &cod, const Saldos &saldos)
    {
        app::Sessao novaSessao = dm->sessao();
        novaSessao.codStr = cod;
        dm->mudaSessao(novaSessao);
        poeSaldos(cod, saldos);
    }

    std::unique_ptr<TDM> dm;
    QString painel;
    ScriptedPrompt avisos;
    // Built from `avisos`, so it is declared after it and destroyed before it.
    PromptGuard guard{avisos};
};

TEST_F(CaixaTest, PanelTextHasTwoDecimalsNoThousandsAndALeadingMinus)
{
    const struct { qint64 centavos; QString texto; } casos[] = {
        {0, rs("0", "00")},
        {15000, rs("150", "00")},
        {5, rs("0", "05")},
        {123456789, rs("1234567", "89")},
        {-2050, QLatin1Char('-') + rs("20", "50")},
        {-1, QLatin1Char('-') + rs("0", "01")},
    };
    // A negative balance is turned positive before it is formatted and the minus put in front:
    // -2050 cents become 20.50, then the currency text with a leading "-".
    for (const auto &c : casos)
        EXPECT_EQ(textoCaixa(Money::fromCents(c.centavos)), c.texto) << c.centavos;
}

TEST_F(CaixaTest, CarryForwardFromThreeDaysAgoFillsEveryDayWithTheSameBalance)
{
    sessao(QStringLiteral("0101"), {{hoje.addDays(-3), reais(150)}});
    carregaCaixa();
    // The latest row is three days old, so DATEDIFF gives 3 and the insert adds the days 1 to 3
    // after it: four rows in all, each with 150.
    EXPECT_EQ(saldosDe(QStringLiteral("0101")), diasSeguidos(hoje.addDays(-3), {150, 150, 150, 150}));
    EXPECT_EQ(painel, rs("150", "00"));
    // The data module's rows follow, on the latest day.
    db::Query &q = *dm->query(QStringLiteral("qryVCaixa"));
    // The history query is refreshed after the carry-forward; read before it, it would hold one
    // row instead of four.
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.field(QStringLiteral("data")).asDate(), hoje);
}

// With no first row to lock, the carry-forward takes its other statement, which inserts today with
// 0. The statement for the missing days copies the latest row and would add nothing here.
TEST_F(CaixaTest, UnionWithoutRowsGetsOneRowOfZero)
{
    sessao(QStringLiteral("0102"), {});
    carregaCaixa();
    EXPECT_EQ(saldosDe(QStringLiteral("0102")), diasSeguidos(hoje, {0}));
    EXPECT_EQ(painel, rs("0", "00"));
}

TEST_F(CaixaTest, SecondRunOnTheSameDayAddsNothing)
{
    sessao(QStringLiteral("0103"), {{hoje.addDays(-1), reais(12.5)}});
    carregaCaixa();
    // The latest row is now today's, so the difference in days is 0 and no day is left to insert.
    carregaCaixa();
    EXPECT_EQ(saldosDe(QStringLiteral("0103")), diasSeguidos(hoje.addDays(-1), {12.5, 12.5}));
    sessao(QStringLiteral("0104"), {});
    carregaCaixa();
    // The first run created today's row, so this one goes through the statement for missing days
    // instead of the one for a union's first day.
    carregaCaixa();
    EXPECT_EQ(saldosDe(QStringLiteral("0104")), diasSeguidos(hoje, {0}));
}

TEST_F(CaixaTest, PostingsChangeExactlyTheRowsFromTheirDateOn)
{
    sessao(QStringLiteral("0105"), diasSeguidos(hoje.addDays(-3), {100, 100, 100, 100}));
    carregaCaixa();
    atualizaCaixa(QStringLiteral("C"), reais(50), hoje.addDays(-1));
    EXPECT_EQ(saldosDe(QStringLiteral("0105")), diasSeguidos(hoje.addDays(-3), {100, 100, 150, 150}));
    // No step here asks for the panel to be shown: the stored posting is announced on the
    // connection, and the listener set by setPainelCaixa reads today's balance again.
    EXPECT_EQ(painel, rs("150", "00"));
    atualizaCaixa(QStringLiteral("D"), reais(20), hoje);
    EXPECT_EQ(saldosDe(QStringLiteral("0105")), diasSeguidos(hoje.addDays(-3), {100, 100, 150, 130}));
    EXPECT_EQ(painel, rs("130", "00"));
    // A floating amount is rounded once to whole cents; a date before the
    // first row reaches every row.
    atualizaCaixa(QStringLiteral("C"), 0.1 + 0.2, hoje.addDays(-10));
    EXPECT_EQ(saldosDe(QStringLiteral("0105")), diasSeguidos(hoje.addDays(-3), {100.3, 100.3, 150.3, 130.3}));
    atualizaCaixa(QStringLiteral("D"), reais(200), hoje);
    EXPECT_EQ(painel, QLatin1Char('-') + rs("69", "70"));
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
}

TEST_F(CaixaTest, PostingAfterMidnightInASessionOpenedTheDayBeforeLandsInToday)
{
    sessao(QStringLiteral("0106"), {{hoje.addDays(-2), reais(40)}});
    diaDoServidor(dm->Socios, hoje.addDays(-1));   // the program was started yesterday
    carregaCaixa();
    dm->Socios.exec(QStringLiteral("SET timestamp = DEFAULT"));
    // The premise of the test: the rows end yesterday, so today's row has to come from the posting
    // itself.
    ASSERT_EQ(saldosDe(QStringLiteral("0106")), diasSeguidos(hoje.addDays(-2), {40, 40}));
    // The posting first carries 40 into today and then adds 10, giving 50. The next one, dated
    // yesterday, adds 5 to both days: 45 and 55.
    atualizaCaixa(QStringLiteral("C"), reais(10), hoje);
    EXPECT_EQ(saldosDe(QStringLiteral("0106")), diasSeguidos(hoje.addDays(-2), {40, 40, 50}));
    atualizaCaixa(QStringLiteral("C"), reais(5), hoje.addDays(-1));
    EXPECT_EQ(saldosDe(QStringLiteral("0106")), diasSeguidos(hoje.addDays(-2), {40, 45, 55}));
    EXPECT_EQ(painel, rs("55", "00"));
}

TEST_F(CaixaTest, PostingWithoutADateOrDatedTomorrowIsRefusedAndChangesNothing)
{
    // The rows stop yesterday on purpose: if a refused posting had carried the balance forward
    // before checking its date, a row for today would appear and the comparisons below would fail.
    sessao(QStringLiteral("0107"), diasSeguidos(hoje.addDays(-2), {30, 30}));
    const struct { QDate data; QString mensagem; } casos[] = {
        {hoje.addDays(1), QString::fromUtf8("A data do lançamento no Caixa (%1) é posterior a hoje! "
                                            "Corrija a data; nada foi gravado.").arg(hoje.addDays(1).toString(QStringLiteral("dd/MM/yyyy")))},
        {QDate(), QString::fromUtf8("Informe a data do lançamento no Caixa! Nada foi gravado.")},
        {nullDate(), QString::fromUtf8("Informe a data do lançamento no Caixa! Nada foi gravado.")},
    };
    for (const auto &c : casos) {
        avisos.messages.clear();
        EXPECT_THROW(atualizaCaixa(QStringLiteral("C"), reais(10), c.data), ErroCaixa);
        EXPECT_EQ(avisos.messages, QStringList{c.mensagem});
        EXPECT_EQ(recusaDataCaixa(c.data, hoje), c.mensagem); // what callers check before writing
        EXPECT_EQ(saldosDe(QStringLiteral("0107")), diasSeguidos(hoje.addDays(-2), {30, 30}));
    }
    EXPECT_EQ(recusaDataCaixa(hoje, hoje), QString());
    EXPECT_EQ(recusaDataCaixa(hoje), QString());
    // "Today" is the server's: on a server whose day is the day before
    // yesterday, today is after it.
    diaDoServidor(dm->Socios, hoje.addDays(-2));
    avisos.messages.clear();
    EXPECT_THROW(atualizaCaixa(QStringLiteral("C"), reais(10), hoje), ErroCaixa);
    EXPECT_EQ(avisos.messages.size(), 1);
    // The limit is inclusive on the server's day as well: its own today is accepted, while the
    // workstation's date, two days later, was refused.
    EXPECT_EQ(recusaDataCaixa(hoje.addDays(-2)), QString());
    EXPECT_EQ(saldosDe(QStringLiteral("0107")), diasSeguidos(hoje.addDays(-2), {30, 30}));
}

TEST_F(CaixaTest, ConcurrentCarryForwardsLeaveOneRowPerDay)
{
    // Thirty days back plus today makes 31 rows, and 1500 days back makes 1501, all filled by one
    // statement. The union without rows has nothing to queue on, so its eight workstations rely on
    // the repeats in levaSaldoAte.
    const struct { QString cod; Saldos antes, depois; } casos[] = {
        {QStringLiteral("0108"), {{hoje.addDays(-30), reais(9.9)}}, diasSeguidos(hoje.addDays(-30), std::vector<double>(31, 9.9))},
        {QStringLiteral("0113"), {}, diasSeguidos(hoje, {0})},   // the union's first day
        {QStringLiteral("0115"), {{hoje.addDays(-1500), reais(3)}}, diasSeguidos(hoje.addDays(-1500), std::vector<double>(1501, 3))},
    };
    for (const auto &c : casos) {
        sessao(c.cod, c.antes);
        const auto erros = emParalelo(8, [&](db::Connection &e) { levaSaldoAte(e, c.cod); });
        // The text after << is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(erros.empty()) << erros.front().toStdString();
        EXPECT_EQ(saldosDe(c.cod), c.depois);
    }
}

TEST_F(CaixaTest, CarryForwardWaitsForAPostingStillOpenOnThePreviousDay)
{
    const QString cod = QStringLiteral("0111");
    sessao(cod, diasSeguidos(hoje.addDays(-3), {100, 100, 100}));   // up to yesterday
    // A workstation still on yesterday posts 40 on it and has not committed.
    auto ontem = estacao(hoje.addDays(-1));
    auto acao = std::make_unique<db::Transaction>(*ontem);
    // Joins the transaction opened above, so the lock on the union's first row outlives this call
    // and is held until `acao` commits. Only yesterday's row is dated on or after the posting,
    // hence 1.
    ASSERT_EQ(lancaCaixa(*ontem, cod, QStringLiteral("C"), reais(40), hoje.addDays(-1)), 1u);
    // Another, whose day has turned, carries the balance forward meanwhile.
    std::atomic<bool> levou{false};
    std::thread outra([&] {
        auto c = estacao();
        levaSaldoAte(*c, cod);
        levou = true;
    });
    // Leaves the other thread time to reach the lock; it can't finish until the commit below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(levou) << "the carry-forward did not wait for the open posting";
    acao->commit();
    outra.join();
    // Today holds 140 because the balance was read after the commit. A carry-forward that had not
    // waited would have copied 100 into today and lost the 40 there.
    EXPECT_EQ(saldosDe(cod), diasSeguidos(hoje.addDays(-3), {100, 100, 140, 140}));
}

TEST_F(CaixaTest, FirstPostingsOfANewDayFromEightWorkstationsQueue)
{
    // Inside each workstation's action, and on a union's very first day
    // with no action around them.
    const struct { QString cod; bool naAcao; Saldos antes, depois; } casos[] = {
        {QStringLiteral("0112"), true, {{hoje.addDays(-2), reais(10)}}, diasSeguidos(hoje.addDays(-2), {10, 10, 20})},
        {QStringLiteral("0114"), false, {}, diasSeguidos(hoje, {10})},
    };
    for (const auto &c : casos) {
        sessao(c.cod, c.antes);
        const auto erros = emParalelo(8, [&](db::Connection &e) {
            std::optional<db::Transaction> acao;
            if (c.naAcao)
                acao.emplace(e);
            // Today's is the only row dated today or later, so each posting must reach exactly
            // one. The exception leaves `acao` uncommitted and is listed by emParalelo.
            if (lancaCaixa(e, c.cod, QStringLiteral("C"), reais(1.25), hoje) != 1)
                throw std::runtime_error("the posting missed today's row");
            if (acao)
                acao->commit();
        });
        EXPECT_TRUE(erros.empty()) << erros.front().toStdString();
        EXPECT_EQ(saldosDe(c.cod), c.depois);
    }
}

TEST_F(CaixaTest, PostingRolledBackWithItsActionLeavesTheBalanceAsItWas)
{
    sessao(QStringLiteral("0109"), diasSeguidos(hoje.addDays(-1), {80, 80}));
    try {
        db::Transaction tx(dm->Socios);
        atualizaCaixa(QStringLiteral("C"), reais(20), hoje);
        // Leaves the block before any commit, so the destruction of `tx` rolls the posting back.
        // Today's row existed beforehand, so both days must read 80 again.
        throw std::runtime_error("the action failed after its posting");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(saldosDe(QStringLiteral("0109")), diasSeguidos(hoje.addDays(-1), {80, 80}));
}

TEST_F(CaixaTest, FailingPostingInsideAnActionLeavesNothingOfItAndSaysSo)
{
    // An account that may add balance rows but not change them.
    static bool criada = false;
    const QString senha = QStringLiteral("sem-update-7Yq");
    if (!criada) {
        QString sql;
        for (const char *host : {"127.0.0.1", "localhost"}) {
            const QString quem = QStringLiteral("'caixa_ro'@'%1'").arg(QLatin1String(host));
            sql += QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2';"
                                  "GRANT SELECT, INSERT ON SOCIOS2.vCaixa TO %1;"
                                  "GRANT SELECT, INSERT ON SOCIOS2.Log TO %1;")
                       .arg(quem, senha);
        }
        sharedServer().exec(sql);
        criada = true;
    }
    db::ConnectionParams p = sharedServer().appParams();
    p.user = QStringLiteral("caixa_ro");
    p.password = senha;
    // An open connection keeps the user it logged in with, so the restricted account takes effect
    // only after connecting again.
    dm->Socios.disconnect();
    dm->Socios.setParams(p);
    dm->Socios.connect();

    const QString cod = QStringLiteral("0110");
    sessao(cod, {{hoje.addDays(-2), reais(60)}});
    // Clears what an earlier run may have left, so the count of 0 below speaks for this action
    // alone.
    sharedServer().admin().exec(QStringLiteral("DELETE FROM SOCIOS2.Log WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    bool recusada = false;
    try {
        db::Transaction tx(dm->Socios);
        // Written before the posting so that there is something to undo: its absence afterwards
        // shows that the failed posting took the whole action with it.
        dm->gravaLog(cod, 7, QStringLiteral("Cadastrou"), QStringLiteral("Recibos"), QStringLiteral("Recibo 15"));
        atualizaCaixa(QStringLiteral("C"), reais(25), hoje);
        tx.commit();
    } catch (const ErroCaixa &) {
        recusada = true;
    }
    EXPECT_TRUE(recusada);
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral("Erro ao atualizar Caixa! Nada foi gravado, tente novamente.")});
    EXPECT_EQ(sharedServer().admin().scalar(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c"),
                                            {{QStringLiteral("c"), cod}}).toInt(), 0);
    // Not even the carried-forward days stand.
    EXPECT_EQ(saldosDe(cod), Saldos({{hoje.addDays(-2), reais(60)}}));
    // A posting with no action around it: whatever the caller stored stays,
    // so the user is told to correct the balance by hand.
    avisos.messages.clear();
    // With no transaction open, inTransaction() is false when atualizaCaixa starts, which selects
    // the other message.
    EXPECT_THROW(atualizaCaixa(QStringLiteral("C"), reais(25), hoje), ErroCaixa);
    EXPECT_EQ(avisos.messages,
              QStringList{QStringLiteral("Erro ao atualizar Caixa! Atualize manualmente o valor desse recibo/nota.")});
    // The connection is fit for the next action.
    EXPECT_NO_THROW(dm->gravaLog(cod, 7, QStringLiteral("Cadastrou"), QStringLiteral("Recibos"), QStringLiteral("Recibo 16")));
}

} // namespace
