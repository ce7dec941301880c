// What a union pays after ten years: the login, the first showing, every
// tab, a change of page of the cash book and the issue of a receipt, on the
// demo database and then on a federation of 100 unions whose logged union
// has 20,000 members, 2.4 M dues rows, 200,000 receipts and 1 M audit rows,
// built on a private server for the run. Each step prints its time, the
// statements and round trips it sent, the bytes the server sent back, the
// program's memory after it, and the round trips at 50 ms each (a rural
// union far from the central server).
//
//   federacao_bench            (offscreen; needs the schema template, which
//                               the first run of the tests builds)
//   QRV_BENCH_LOG_GERAL=<file> federacao_bench
//                              also writes the server's general log of the
//                              demo run to <file>
//
// Each database is measured in a process of its own, so that the memory
// of one run is not counted in the other.
#include "app/dm/frmDM.h"
#include "app/engine/acesso.h"
#include "app/forms/frmPrincipal.h"
#include "app/programa.h"
#include "cashbook/pages/pagina_recibos.h"
#include "core/machine_settings.h"
#include "core/prompt.h"
#include "core/registry.h"
#include "tests/support/test_app.h"
#include "tests/support/bench_support.h"
#include "tests/support/test_server.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace qrv;

namespace {

// Both processes use these. The parent writes kSenha into the demo script as the password, and the
// child later logs in with the same pair, so the two ends have to agree.
const QString kUsuario = QStringLiteral("master");
const QString kSenha = QStringLiteral("bench-senha");
// Used just for the x50ms columns of the final table: a step with 12 round trips shows 600 there,
// whatever its measured time was.
constexpr double kMsPorViagem = 50.0;

// ---------------------------------------------------------------------------
// The measured run (the child process).

long memoriaKb()
{
    // The kernel gives the line as "VmRSS:", blanks, a number and "kB". Cutting the 6 characters
    // of the label, trimming and taking the first word leaves the number, so "VmRSS:   84512 kB"
    // gives 84512.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    // 0 stands for "not known"; the memory goal in main asks for more than 0, so an unread figure
    // does not count as met.
    return 0;
}

// The server's counters of statements and bytes sent, read on a link of
// its own (its own statement is taken off).
struct Contadores {
    // Borrowed, so the connection has to outlive this object. It must not be one of the links
    // being measured, or its own queries would show up among their round trips.
    db::Connection &c;
    std::pair<qint64, qint64> le()
    {
        const db::ResultSet r = c.select(QStringLiteral(
            "SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
            "WHERE VARIABLE_NAME IN ('QUESTIONS', 'BYTES_SENT')"));
        // The query sets no order for its two rows, so each value is assigned by the name beside
        // it and not by its position. The comparison ignores case, so the case in which the server
        // returns the names does not matter.
        qint64 q = 0, b = 0;
        for (const auto &row : r.rows)
            (row[0].toString().compare(QStringLiteral("QUESTIONS"), Qt::CaseInsensitive) == 0 ? q : b) =
                row[1].toLongLong();
        return {q, b};
    }
};

// Searches all descendants, not just direct children, and gives null when no widget has both that
// name and that type.
template <typename T>
T *filho(QWidget &w, const char *nome)
{
    return w.findChild<T *>(QLatin1String(nome));
}

// The child's whole run, driving the real data module and forms. It reports through its standard
// output, one tab-separated PASSO line per step, which rodada parses; its complaints go to stderr.
// It returns 2 when the settings cannot be loaded, 1 when the login or the main window fails, and
// 0 otherwise. Steps finished before a failure have already been printed.
int mede(const QString &arquivoConfig, unsigned porta)
{
    test::ProgramaDeBench bancada;
    ScriptedPrompt &prompts = bancada.prompts;
    const auto lidas = MachineSettings::load(arquivoConfig);
    if (!lidas)
        return 2;
    const MachineSettings settings = *lidas;
    db::ConnectionParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = porta;
    params.user = settings.dbUser;
    params.password = settings.dbPassword;
    params.database = QStringLiteral("SOCIOS2");
    // A separate link for reading the counters. Its requests are absent from the round trips,
    // which are summed over the data module's two links.
    db::Connection contador(QStringLiteral("contador"));
    contador.setParams(params);
    contador.connect();
    Contadores servidor{contador};

    Registry registry(bancada.dir.filePath(QStringLiteral("reg.ini")));
    app::Programa programa(settings, registry);
    programa.escreveRegistro();
    app::TDM *dm = nullptr;
    // Counts the requests of Socios and SociosT. The statement and byte counters cover the whole
    // server, so work done on another link appears there but not here. Until dm is set this gives
    // 0, which makes the login step count its trips from the very first connection.
    auto viagens = [&] { return dm ? dm->Socios.roundTrips() + dm->SociosT.roundTrips() : 0; };

    std::pair<qint64, qint64> antes = servidor.le();
    std::uint64_t viagensAntes = 0;
    QElapsedTimer t;
    QString passo;
    // Opens a step, and termina closes the one opened last, so steps cannot be nested. The
    // counters are read before the clock restarts, which keeps that query out of the measured
    // time.
    auto comeca = [&](const QString &nome) {
        passo = nome;
        antes = servidor.le();
        viagensAntes = viagens();
        t.restart();
    };
    auto termina = [&] {
        // The clock is read before the counters for the same reason as in comeca: the query that
        // follows must not lengthen the step.
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const auto depois = servidor.le();
        // Each reading of the counters is one statement of its own.
        std::printf("PASSO\t%s\t%.1f\t%lld\t%llu\t%.2f\t%.1f\n", passo.toUtf8().constData(), ms,
                    depois.first - antes.first - 1, static_cast<unsigned long long>(viagens() - viagensAntes),
                    double(depois.second - antes.second) / 1e6, double(memoriaKb()) / 1024.0);
        // Standard output is a pipe here and would otherwise be buffered in large blocks. Flushing
        // after each step hands its line over even if the process dies in a later one.
        std::fflush(stdout);
    };

    // A starting point for the memory column. It is not a timed step, but it has the same seven
    // fields as the lines of termina, because rodada drops lines of any other length.
    std::printf("PASSO\tstart\t0\t0\t0\t0\t%.1f\n", double(memoriaKb()) / 1024.0);
    comeca(QStringLiteral("login"));
    programa.criaDM(false);
    // From here on viagens sees the links. Setting the parameters and connecting come inside the
    // login step, so the cost of opening the connection is part of its figures.
    dm = programa.dm();
    dm->Socios.setParams(params);
    dm->Socios.connect();
    dm->setServidor(dm->servidor(), QString::number(porta), dm->base());
    programa.criaFormularios();
    // Replaces the login dialogue with a direct call for union 42 as the master user. On refusal
    // the message goes to the scripted prompts and the runner gives false; the error branch below
    // then takes its text from there. On success the session is opened before the appearance is
    // applied.
    programa.setLoginRunner([&] {
        app::login::versaoBanco(dm->Socios);
        const auto r = app::login::entra(dm->Socios, settings.passwordKey, 42, kUsuario, kSenha);
        if (!r) {
            prompts.message(r.mensagem());
            return false;
        }
        dm->abreSessao(r->sessao);
        dm->setAparencia(r->aparencia);
        return true;
    });
    if (!programa.executaLogin()) {
        std::fprintf(stderr, "federacao_bench: the login was refused: %s\n", qPrintable(prompts.lastText()));
        return 1;
    }
    // Still within the login step, so what the program does right after a login is charged to it.
    programa.aposLogin();
    termina();

    auto *janela = qobject_cast<QMainWindow *>(reinterpret_cast<QWidget *>(app::fPrincipal));
    // The tab widget comes out null both when the cast finds no QMainWindow and when the window
    // has no such child, so the single test below covers the two cases.
    QTabWidget *abas = janela ? janela->findChild<QTabWidget *>(QStringLiteral("PageControl1")) : nullptr;
    if (!abas) {
        std::fprintf(stderr, "federacao_bench: no main window with tabs\n");
        return 1;
    }
    // A fixed size, set before the step begins, gives both runs the same layout, so their figures
    // for the showing can be compared.
    janela->resize(1366, 768);
    comeca(QStringLiteral("first showing"));
    janela->show();
    // show() leaves part of its work to posted events; handling them before termina keeps that
    // work within this step instead of letting it leak into the next.
    QCoreApplication::processEvents();
    termina();
    // The start-up task's own work (the recount on the worker's link), apart
    // from the tabs' steps.
    comeca(QStringLiteral("start-up task (worker)"));
    {
        // Limits the wait to 120 seconds, so a task that never finishes cannot hang the run; the
        // step is then printed with what was spent up to that point.
        QElapsedTimer espera;
        espera.start();
        test::assenta(50);
        while (app::fPrincipal->tarefaInicial().emExecucao() && espera.elapsed() < 120000)
            test::assenta(5);
    }
    termina();

    // Every tab, entered from the one before; the first shown last.
    test::percorreAbas(
        *abas,
        [&](const QString &nome) {
            // Starts the step under the tab's name. Those names become the keys by which main
            // pairs the demo run with the large one.
            comeca(nome);
            prompts.messages.clear();
        },
        [&] { termina(); });

    // 'Log do Sistema' (the master's sheet of 'Relatórios'), then scrolled
    // a page further.
    if (auto *relatorios = filho<QTabWidget>(*janela, "PageControl4")) {
        // The outer tab is entered and its events are handled before the step starts, so that what
        // it loads is not charged to the log sheet.
        abas->setCurrentWidget(filho<QWidget>(*janela, "TabSheet4"));
        QCoreApplication::processEvents();
        comeca(QStringLiteral("sheet 'Log do Sistema'"));
        relatorios->setCurrentWidget(filho<QWidget>(*janela, "TabSheet38"));
        QCoreApplication::processEvents();
        termina();
        comeca(QStringLiteral("log scrolled a page"));
        dm->relLog->leMais();
        QCoreApplication::processEvents();
        termina();
        // Goes back to the first sheet after the step is closed, so this change is in no figure.
        relatorios->setCurrentIndex(0);
    }

    // The cash book: its receipts pages changed, then a receipt issued.
    for (int i = 0; i < abas->count(); ++i)
        if (abas->tabText(i).remove(QLatin1Char('&')) == QStringLiteral("Fluxo de Caixa"))
            abas->setCurrentIndex(i);
    // Settles the cash book tab before any step begins; the page changes below then measure the
    // pages alone.
    QCoreApplication::processEvents();
    auto *recibos = filho<QTabWidget>(*janela, "PageControl5");
    cashbook::PaginaRecibos *saida = nullptr;
    // Both sides of the cash book use the same page class, so the expense page is told apart by
    // its lado() and not by its type.
    for (auto *p : janela->findChildren<cashbook::PaginaRecibos *>())
        if (p->lado() == cashbook::Lado::Saida)
            saida = p;
    if (recibos && saida) {
        // indexOf gives -1 when the page's parent is not itself a sheet of this tab widget; the
        // current sheet is then taken as the starting point.
        const int paginaSaida = recibos->indexOf(saida->parentWidget()) >= 0 ? recibos->indexOf(saida->parentWidget())
                                                                             : recibos->currentIndex();
        // The first visit to the expense page happens outside the steps, so the two changes
        // measured next start from a page that has already been shown.
        recibos->setCurrentIndex(paginaSaida);
        QCoreApplication::processEvents();
        comeca(QStringLiteral("cash book: page change"));
        // The remainder wraps from the last sheet to the first: with 2 sheets and the expense page
        // at 1, (1 + 1) % 2 gives 0.
        recibos->setCurrentIndex((paginaSaida + 1) % recibos->count());
        QCoreApplication::processEvents();
        termina();
        comeca(QStringLiteral("cash book: page change back"));
        recibos->setCurrentIndex(paginaSaida);
        QCoreApplication::processEvents();
        termina();

        // An expense receipt in cash to the first person of the list.
        saida->imprimeTexto = [](QStringList &) {};
        // This and the text hook above become functions that do nothing, so the issue is measured
        // without any printing. They have to be in place before the receipt is issued.
        saida->imprimeRelatorio = [](const QString &, const cashbook::TextosRelatorio &, bool, const QByteArray &) {};
        // The handlers are called directly, in the order a user would trigger them: enter the name
        // field, choose a name and a heading, type the value, then press the two buttons.
        saida->cbNomeRSEnter();
        auto *nome = filho<QComboBox>(*saida, "cbNomeRS");
        auto *rubrica = filho<QComboBox>(*saida, "ComboBox4");
        nome->setCurrentIndex(0);
        // Takes the first entry whose data is above 1. An entry without data converts to 0 and is
        // passed over too: with data 0, 1 and 5 the third one is chosen.
        for (int i = 0; i < rubrica->count(); ++i)
            if (rubrica->itemData(i).toInt() > 1) {
                rubrica->setCurrentIndex(i);
                break;
            }
        filho<QLineEdit>(*saida, "valorUnRS")->setText(QStringLiteral("5,00"));
        // The first button runs before the step, so only the second, which issues the receipt, is
        // timed.
        saida->BitBtn29Click();
        // Emptied just before the issue, so that any message found afterwards comes from the issue
        // itself.
        prompts.messages.clear();
        comeca(QStringLiteral("receipt issued"));
        saida->BitBtn30Click();
        QCoreApplication::processEvents();
        termina();
        // A message here means that the receipt may not have gone through as usual. It goes to
        // stderr, where it cannot mix with the step lines, and the run carries on.
        if (!prompts.messages.isEmpty())
            std::fprintf(stderr, "federacao_bench: the receipt said: %s\n", qPrintable(prompts.lastText()));
    } else {
        std::fprintf(stderr, "federacao_bench: no receipts pages\n");
    }
    // A memory reading with zeros in place of the timings. main looks this line up by its exact
    // text for the memory goal, so the two strings have to change together.
    std::printf("PASSO\tafter every tab\t0\t0\t0\t0\t%.1f\n", double(memoriaKb()) / 1024.0);
    programa.fechaAbertura();
    janela->close();
    return 0;
}

// ---------------------------------------------------------------------------
// The federation (the parent process).

// Runs a script through the administrator in steps, saying how long each took.
void gera(test::TestServer &srv, const char *oque, const QString &sql)
{
    // The scripts count with recursive queries, the longest of them up to 100,000. The session
    // limit is raised in the same call as the script, because a lower limit would cut the
    // generated rows short.
    QElapsedTimer t;
    t.start();
    srv.exec(QStringLiteral("SET SESSION max_recursive_iterations = 10000000;") + sql);
    std::fprintf(stderr, "  %-44s %7.1f s\n", oque, double(t.elapsed()) / 1000.0);
}

// Grows the demo database in place, so it has to run after the demo has been measured. The order
// of the scripts matters: dues are joined to members already inserted, receipts to persons, and
// items and deletions to receipts. The other unions take codes 100 to 198, stored as '0100' to
// '0198'. The final ANALYZE refreshes the table statistics, so the server plans its queries for
// the new sizes.
void constroiFederacao(test::TestServer &srv)
{
    // Receipts are generated as 100,000 numbers for each of two types. Within a type, numbers
    // divisible by 100 are accumulated and those ending in 50 after a whole hundred, such as 150,
    // are deleted: 1,000 of each per type. The counters in Config are then set to 100001, one past
    // the last number used.
    std::fprintf(stderr, "Building the ten-year federation:\n");
    // 99 more unions, each with its settings, 500 members, a year of dues
    // and 5,000 audit rows.
    gera(srv, "99 unions of 500 members",
         QStringLiteral(
             "INSERT IGNORE INTO COMUM.dbasico (Cod, CodReg, Munnome, nome) "
             "WITH RECURSIVE u AS (SELECT 100 AS k UNION ALL SELECT k + 1 FROM u WHERE k < 198) "
             "SELECT k, 3, CONCAT('MUNICIPIO ', k), CONCAT('STR DE ', k) FROM u;"
             "INSERT IGNORE INTO Config (codstr, nome, offLine) "
             "SELECT LPAD(Cod, 4, '0'), nome, 0 FROM COMUM.dbasico WHERE Cod BETWEEN 100 AND 198;"
             "INSERT INTO DADOS (cod, matricula, nome, sexo, nascimento, associacao, status, inadimplente, atividade) "
             "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 500) "
             "SELECT LPAD(b.Cod, 4, '0'), n.k, CONCAT('SOCIO ', b.Cod, ' ', n.k), n.k % 2, "
             "DATE_SUB(CURDATE(), INTERVAL 20 + n.k % 50 YEAR), DATE_SUB(CURDATE(), INTERVAL 10 YEAR), 'A', 1, n.k % 6 "
             "FROM COMUM.dbasico b JOIN n WHERE b.Cod BETWEEN 100 AND 198;"
             "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, Total, agrupador, str) "
             "WITH RECURSIVE m AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM m WHERE k < 12) "
             "SELECT d.id, YEAR(CURDATE()) - 1, m.k, 30.00, CURDATE(), 30.00, d.id, d.cod "
             "FROM DADOS d JOIN m WHERE d.cod <> '0042';"
             "INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) "
             "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 5000) "
             "SELECT LPAD(b.Cod, 4, '0'), 1, NOW() - INTERVAL n.k * 17 HOUR, 'Alterou', 'Sócios', CONCAT('Sócio ', n.k) "
             "FROM COMUM.dbasico b JOIN n WHERE b.Cod BETWEEN 100 AND 198;"));
    // The logged union: 20,000 members, ten years of dues each.
    gera(srv, "union 0042: 20,000 members",
         QStringLiteral(
             "INSERT INTO DADOS (cod, matricula, nome, cpf, sexo, nascimento, associacao, status, inadimplente, "
             "atividade, localidade, tipoSocio, cadastro) "
             "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 20000) "
             "SELECT '0042', 1000 + n.k, CONCAT('SOCIO DA FEDERACAO ', LPAD(n.k, 5, '0')), "
             "CONCAT(LPAD(n.k, 3, '0'), '.000.000-00'), n.k % 2, DATE_SUB(CURDATE(), INTERVAL 20 + n.k % 60 YEAR), "
             "DATE_SUB(CURDATE(), INTERVAL 10 YEAR), IF(n.k % 25 = 0, 'F', 'A'), n.k % 3 <> 0, n.k % 6, "
             "CONCAT('LINHA ', n.k % 40), IF(n.k % 7 = 0, 1, IF(n.k % 11 = 0, 2, 0)), NOW() - INTERVAL 10 YEAR FROM n;"));
    // Each member gets 120 months, k from 0 to 119. For k = 13 the year is ten years ago plus 13
    // DIV 12 = 1, and the month is 13 % 12 + 1 = 2. Multiplying the member's id by 120 and adding
    // k gives each row its own agrupador, since k stays below 120. The matricula test begins at
    // 1001, the first number given to the new members.
    gera(srv, "union 0042: 2.4 M dues rows",
         QStringLiteral(
             "INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, tipoPag, Total, agrupador, str) "
             "WITH RECURSIVE m AS (SELECT 0 AS k UNION ALL SELECT k + 1 FROM m WHERE k < 119) "
             "SELECT d.id, YEAR(CURDATE()) - 10 + m.k DIV 12, m.k % 12 + 1, 30.00, "
             "DATE_SUB(CURDATE(), INTERVAL 119 - m.k MONTH), 0, 30.00, d.id * 120 + m.k, '0042' "
             "FROM DADOS d JOIN m WHERE d.cod = '0042' AND d.matricula >= '1001';"));
    // 2,000 persons, 200,000 receipts over ten years (one in a hundred
    // accumulated) with an item each, 2,000 of them deleted.
    gera(srv, "union 0042: 200,000 receipts",
         QStringLiteral(
             "INSERT INTO Pessoas (codStr, nome, abrev, status) "
             "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 2000) "
             "SELECT '0042', CONCAT('PESSOA ', LPAD(n.k, 4, '0')), CONCAT('P', n.k), 1 FROM n;"
             "SET @p0 = (SELECT MIN(id) FROM Pessoas WHERE codStr = '0042');"
             "INSERT INTO Recibos (codStr, nRecibo, tipo, nome, idNome, pagamento, data, valor, status) "
             "WITH RECURSIVE n AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 100000) "
             "SELECT '0042', n.k, t.tipo, 'P', @p0 + n.k % 2000, IF(n.k % 100 = 0, 'A', 'D'), "
             "DATE_SUB(CURDATE(), INTERVAL (100000 - n.k) * 52 MINUTE), 10.00 + n.k % 90, IF(n.k % 100 = 50, 1, 0) "
             "FROM n JOIN (SELECT 'S' AS tipo UNION ALL SELECT 'E') t;"
             "INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) "
             "SELECT r.id, 1, r.valor, IF(r.tipo = 'S', (SELECT MAX(id) FROM RubricaS), (SELECT MAX(id) FROM RubricaE)) "
             "FROM Recibos r WHERE r.codStr = '0042';"
             "INSERT INTO HistoricoDelete (CodStr, tipo, recibo, data, motivo) "
             "SELECT '0042', IF(r.tipo = 'S', 1, 2), r.nRecibo, r.data, 'LANCADO ERRADO' FROM Recibos r "
             "WHERE r.codStr = '0042' AND r.status = 1;"
             "UPDATE Config SET reciboS = 100001, reciboE = 100001 WHERE codstr = '0042';"));
    // 1 M audit rows over ten years (700,000 of them since 2020).
    gera(srv, "union 0042: 1 M audit rows",
         QStringLiteral(
             "INSERT INTO Log (codstr, `user`, `time`, acao, modulo, dados) "
             "WITH RECURSIVE n AS (SELECT 0 AS k UNION ALL SELECT k + 1 FROM n WHERE k < 999), "
             "m AS (SELECT 0 AS k UNION ALL SELECT k + 1 FROM m WHERE k < 999) "
             "SELECT '0042', (SELECT MIN(id) FROM Usa WHERE codStr = '0042'), "
             "NOW() - INTERVAL (n.k * 1000 + m.k) * 4.5 MINUTE, ELT(1 + m.k % 4, 'Alterou', 'Incluiu', 'Excluiu', 'Entrou'), "
             "ELT(1 + (n.k + m.k) % 8, 'Sócios', 'Mensalidades', 'Dependentes', 'Login/Logout', 'Configurações', "
             "'Recibos', 'Notas', 'Colaborador'), CONCAT('Registro ', n.k * 1000 + m.k) FROM n JOIN m;"));
    // Ten years of daily balances.
    gera(srv, "union 0042: ten years of daily balances",
         QStringLiteral(
             "INSERT IGNORE INTO vCaixa (codstr, data, caixa) "
             "WITH RECURSIVE d AS (SELECT 1 AS k UNION ALL SELECT k + 1 FROM d WHERE k < 3650) "
             "SELECT '0042', DATE_SUB(CURDATE(), INTERVAL d.k DAY), 100.00 FROM d;"
             "ANALYZE TABLE DADOS, FINANCEIRO, Recibos, Produtos, Log, HistoricoDelete, vCaixa;"));
    // Counted from the tables and not from the scripts, so rows the union had before are included
    // and the totals can exceed the round figures.
    std::fprintf(stderr, "  rows of union 0042: %s members, %s dues, %s receipts, %s audit\n",
                 qPrintable(srv.admin().scalar(QStringLiteral("SELECT COUNT(*) FROM DADOS WHERE cod = '0042'")).toString()),
                 qPrintable(srv.admin().scalar(QStringLiteral("SELECT COUNT(*) FROM FINANCEIRO WHERE str = '0042'")).toString()),
                 qPrintable(srv.admin().scalar(QStringLiteral("SELECT COUNT(*) FROM Recibos WHERE codStr = '0042'")).toString()),
                 qPrintable(srv.admin().scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = '0042'")).toString()));
}

// One parsed PASSO line. A default one is all zeros, and that is what main uses for a step that a
// run did not print.
struct Passo {
    double ms = 0;
    long long instrucoes = 0;
    long long viagens = 0;
    // Millions of bytes, as termina divides by 1e6, whereas memoria is in units of 1024 kB.
    double mb = 0;
    double memoria = 0;
};

// Runs the measured steps in a process of its own; the steps in order.
std::vector<std::pair<QString, Passo>> rodada(const QString &config, unsigned porta)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The child's stderr goes straight to this program's own, so its complaints are seen at once;
    // its stdout is kept apart for the step lines.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same program again. With these three arguments argc is 4, which is the case main
    // tests for before anything else.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--mede"), config, QString::number(porta)});
    // No time limit, since a run on the large database has no known length.
    p.waitForFinished(-1);
    std::vector<std::pair<QString, Passo>> out;
    for (const QByteArray &l : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> c = l.split('\t');
        // Anything else the child wrote to its standard output is dropped here, so stray text
        // cannot shift the columns.
        if (c.size() != 7 || c[0] != "PASSO")
            continue;
        out.push_back({QString::fromUtf8(c[1]),
                       Passo{c[2].toDouble(), c[3].toLongLong(), c[4].toLongLong(), c[5].toDouble(), c[6].toDouble()}});
    }
    // A failed run is reported, but the steps it printed before failing are still returned.
    if (p.exitCode() != 0)
        std::fprintf(stderr, "federacao_bench: the measured run ended with %d\n", p.exitCode());
    return out;
}

} // namespace

// The parent prepares one private server and measures it twice with the same steps: first with the
// demo union alone, then after constroiFederacao has filled it. Swapping the two would lose the
// small database, as nothing is removed in between.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Taken before the QCoreApplication below is made: a process can have only one application
    // object, and the child shows widgets, which need a QApplication.
    if (argc == 4 && QByteArray(argv[1]) == "--mede")
        return mede(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    test::TestServer &srv = test::sharedServer();
    MachineSettings settings = srv.machineSettings();
    const QString config = dir.filePath(QStringLiteral("quorvane.conf"));
    // The child learns the database user, the password and the password key from this file; just
    // the port is passed beside it.
    settings.save(config);

    // The demo union, with its master's password for this run.
    {
        QFile demo(test::TestServer::sourceDir() + QStringLiteral("/db/demo/demo-union.sql"));
        QFile script(dir.filePath(QStringLiteral("demo.sql")));
        if (!demo.open(QIODevice::ReadOnly) || !script.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "federacao_bench: cannot read the demo union\n");
            return 1;
        }
        // The two session variables are written ahead of the demo script in the same file, so that
        // they are set by the time its statements run.
        script.write("SET @demo_key = '" + settings.passwordKey.toLatin1() + "', @demo_password = '" + kSenha.toLatin1() +
                     "';\n");
        script.write(demo.readAll());
    }
    srv.exec(QStringLiteral("DELETE FROM COMUM.Regionais WHERE codReg = 3; DELETE FROM COMUM.dbasico WHERE Cod = 42;"));
    // The block above has ended, so both files are closed and the buffered script is on disk
    // before it is loaded.
    srv.loadFile(dir.filePath(QStringLiteral("demo.sql")));
    // Leaves a single version row holding this program's own number; the child's login runner
    // calls versaoBanco before it tries to enter.
    srv.exec(QStringLiteral("USE SOCIOS2; DELETE FROM Versao; INSERT INTO Versao VALUES (%1);").arg(app::kVersao));

    std::fprintf(stderr, "Measuring on the demo database...\n");
    // QRV_BENCH_LOG_GERAL=<file>: the server's general log of the demo run.
    const QString geral = qEnvironmentVariable("QRV_BENCH_LOG_GERAL");
    // The general log is on for the demo run alone and is switched off before the large tables are
    // built, which keeps the building statements out of it.
    if (!geral.isEmpty())
        srv.exec(QStringLiteral("SET GLOBAL general_log_file = '%1'; SET GLOBAL log_output = 'FILE'; SET GLOBAL general_log = 1;")
                     .arg(geral));
    const auto demo = rodada(config, srv.port());
    if (!geral.isEmpty())
        srv.exec(QStringLiteral("SET GLOBAL general_log = 0;"));
    constroiFederacao(srv);
    std::fprintf(stderr, "Measuring on the ten-year federation...\n");
    // The statements that took 10 ms or more, for the reader of the figures.
    const QString lento = dir.filePath(QStringLiteral("slow.log"));
    // A global long_query_time applies to connections opened after it is set. The child opens its
    // links later, so they all use the 10 ms limit.
    srv.exec(QStringLiteral("SET GLOBAL slow_query_log_file = '%1'; SET GLOBAL long_query_time = 0.01; "
                            "SET GLOBAL slow_query_log = 1;")
                 .arg(lento));
    const auto grande = rodada(config, srv.port());
    srv.exec(QStringLiteral("SET GLOBAL slow_query_log = 0;"));

    // Keyed by step name. If a name came twice in a run, the map would keep the first; the table
    // itself follows the order of the large run.
    std::map<QString, Passo> doDemo(demo.begin(), demo.end());
    std::printf("Each step on the demo database and on the ten-year federation (100 unions; the logged union\n"
                "with 20,000 members, 2.4 M dues rows, 200,000 receipts, 1 M audit rows), on a private server\n"
                "on 127.0.0.1. stmts: statements the server ran; trips: requests that waited for an answer;\n"
                "MB read: bytes the server sent; mem: the program's resident memory after the step;\n"
                "x50ms: the trips at 50 ms each, as a union far from the central server waits for them.\n\n");
    std::printf("%-30s | %9s %6s %6s %8s %7s %8s | %9s %6s %6s %8s %7s %8s\n", "step", "demo ms", "stmts", "trips",
                "MB read", "mem MB", "x50ms", "large ms", "stmts", "trips", "MB read", "mem MB", "x50ms");
    for (const auto &[nome, g] : grande) {
        const Passo d = doDemo.count(nome) ? doDemo[nome] : Passo{};
        // The name is padded as a QString, by characters. A %-30s would count bytes and push the
        // columns out of line for names with accents.
        std::printf("%s | %9.1f %6lld %6lld %8.2f %7.1f %8.0f | %9.1f %6lld %6lld %8.2f %7.1f %8.0f\n",
                    nome.leftJustified(30).toLocal8Bit().constData(), d.ms, d.instrucoes, d.viagens, d.mb, d.memoria,
                    double(d.viagens) * kMsPorViagem, g.ms, g.instrucoes, g.viagens, g.mb, g.memoria,
                    double(g.viagens) * kMsPorViagem);
    }
    // The slow statements of the large run, slowest first.
    {
        QFile f(lento);
        std::vector<std::pair<double, QByteArray>> lentos;
        if (f.open(QIODevice::ReadOnly)) {
            // Negative until the first timing header has been seen, so the lines the server writes
            // at the top of the log belong to no statement.
            double tempo = -1;
            for (const QByteArray &l : f.readAll().split('\n')) {
                if (l.startsWith("# Query_time:")) {
                    // The label takes 13 characters, so "# Query_time: 0.0123  Lock_time: ..."
                    // leaves 0.0123 seconds as the first word, printed below as 12.3 ms.
                    tempo = l.mid(13).trimmed().split(' ').value(0).toDouble();
                    lentos.push_back({tempo, QByteArray()});
                } else if (!l.startsWith('#') && !l.startsWith("SET timestamp") && !l.startsWith("use ") && tempo >= 0) {
                    // A statement may span several lines; they are joined into the entry opened by
                    // the last header, with runs of blanks reduced to one.
                    lentos.back().second += l.simplified() + ' ';
                }
            }
        }
        std::sort(lentos.begin(), lentos.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("\nStatements of 10 ms or more on the ten-year federation (%zu):\n", lentos.size());
        // The heading gives the full count, but no more than the 12 slowest are listed, each cut
        // to its first 150 bytes.
        for (std::size_t i = 0; i < lentos.size() && i < 12; ++i)
            std::printf("  %7.1f ms  %s\n", lentos[i].first * 1000, lentos[i].second.left(150).constData());
    }

    // The goals on the large federation.
    std::map<QString, Passo> doGrande(grande.begin(), grande.end());
    // The names passed in have to equal those given to comeca in mede, letter for letter; one that
    // is not found gives a Passo of zeros.
    auto passo = [&](const char *n) { return doGrande.count(QString::fromUtf8(n)) ? doGrande[QString::fromUtf8(n)] : Passo{}; };
    const Passo login = passo("login");
    const Passo fim = passo("after every tab");
    const Passo troca = passo("cash book: page change");
    const Passo recibo = passo("receipt issued");
    auto diz = [](bool ok) { return ok ? "yes" : "NO"; };
    std::printf("\nGoals on the ten-year federation:\n");
    std::printf("  login under 0.5 s: %.0f ms, %s\n", login.ms, diz(login.ms < 500));
    std::printf("  login under 40 round trips: %lld, %s\n", login.viagens, diz(login.viagens < 40));
    std::printf("  memory after every tab under 150 MB: %.1f MB, %s\n", fim.memoria, diz(fim.memoria > 0 && fim.memoria < 150));
    std::printf("  cash-book page change under 50 ms: %.1f ms, %s\n", troca.ms, diz(troca.ms < 50));
    std::printf("  receipt issue under 50 ms: %.1f ms, %s\n", recibo.ms, diz(recibo.ms < 50));
    // The goals are reported in the text alone: the exit status is 0 here even when one of them
    // says NO.
    return 0;
}
