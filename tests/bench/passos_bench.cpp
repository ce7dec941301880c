// What the office waits for on a slow link: the statements and round trips
// of the daily steps (opening a member, a 12-month dues payment, a cash-book
// receipt, the day's cash-flow report), each the first time in a session and
// again, on a private server. Beside them: the round trips the same steps
// cost before statements were prepared and executed in one trip and kept
// through their own errors, each × 50 ms, and the trips the plain mariadb
// client needs for the same statements (one per statement, from the
// server's general log). The workstation reaches the server through a relay
// that counts the trips as the network sees them, independent of the data
// layer's own count, and holds each direction back 25 ms, so a trip costs
// 50 ms as on a rural link: the step's real time on it is printed too.
//
//   build/tests/bench/passos_bench      (needs the schema template, which the
//                                        first run of the tests builds)
//   QRV_BENCH_ATRASO_MS=0 ...           the relay's delay each way (default 25)
#include "app/abas/contexto.h"
#include "app/caixa/caixa.h"
#include "app/dm/frmDM.h"
#include "app/engine/consulta.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/listas.h"
#include "cashbook/engine/relatorio_fluxo.h"
#include "cashbook/pages/pagina_fluxo.h"
#include "cashbook/pages/pagina_recibos.h"
#include "cashbook/pages/pagina_relatorios_consultas.h"
#include "core/prompt.h"
#include "db/connection.h"
#include "db/query.h"
#include "gui/money_edit.h"
#include "members/engine/consultas.h"
#include "members/engine/pagamento.h"
#include "members/engine/recibo_mensalidade.h"
#include "members/engine/socio.h"
#include "members/pages/pagina_mensalidades.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/subpaginas_socio.h"
#include "tests/support/retransmissor.h"
#include "tests/support/test_server.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

using namespace qrv;

namespace {

const QString kUniao = QStringLiteral("0042");

// Statements the server ran for the workstation's session (prepares left
// out: the client sends none) between two marks of the administrator.
struct Statements {
    int sent = 0; // requests: a block of statements is one
    int run = 0;  // statements run, each of a block's counted
};

// Statements the server ran for the workstation's session (prepares left
// out: the client sends none) between two marks of the administrator.
Statements statementsBetween(const QString &logPath, const QByteArray &from, const QByteArray &to,
                             const QByteArray &thread)
{
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, -1};
    bool in = false;
    bool block = false;
    Statements n;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.contains(from))
            in = true;
        else if (line.contains(to))
            break;
        else if (in && block) {
            // A block's body, a statement a line, as the data layer writes it:
            // its declarations, the check that the transaction stands and the
            // counts it reads after a write are not the action's statements.
            const QByteArray t = line.trimmed();
            if (t == "END")
                block = false;
            else if (t.endsWith(';') && !t.startsWith("DECLARE ") && !t.startsWith("IF @@in_transaction")
                     && !t.startsWith("SELECT ROW_COUNT(), LAST_INSERT_ID()"))
                ++n.run;
        } else if (in) {
            const QList<QByteArray> w = line.simplified().split(' ');
            const qsizetype at = w.indexOf(thread);
            // A stored function's own statements are logged too; the
            // client does not send them.
            if (at >= 0 && at + 1 < w.size() && (w[at + 1] == "Execute" || w[at + 1] == "Query")
                && !line.contains("NAME_CONST") && !line.contains(" INTO v_")) {
                ++n.sent;
                if (at + 2 < w.size() && w[at + 2] == "BEGIN" && line.trimmed().endsWith("ATOMIC"))
                    block = true;
                else
                    ++n.run;
            }
        }
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPrompt avisos;
    PromptGuard guarda(avisos);
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("QRV_BENCH_KEEP_LOG"));
    if (!dir.autoRemove())
        std::printf("general log: %s\n", qPrintable(dir.filePath(QStringLiteral("general.log"))));
    test::TestServer srv;
    db::Connection &admin = srv.admin();
    admin.execScript(QStringLiteral(
        "INSERT INTO Config (codstr, nome, endereco, cep, municipio, cnpj, meses, recibo, reciboS, reciboE, mesmo, social) "
        "VALUES ('0042', 'STR DO VALE', 'RUA A, 1', '85900-000', 'VALE', '12.345.678/0001-95', 2, 1, 1, 1, 0, 30.00);"
        "INSERT INTO wTipoSocio (codStr, status, master) VALUES ('0042', 0, 1);"
        "INSERT INTO Pessoas (codStr, nome, abrev, cpf, status) VALUES ('0042', 'JOSE DA SILVA', '', '123.456.789-09', 0);"
        "INSERT INTO vCaixa (codstr, data, caixa) VALUES ('0042', CURDATE() - INTERVAL 1 DAY, 100.00);"
        "INSERT INTO DADOS (cod, matricula, nome, cpf, tipoSocio, status, associacao, nascimento, inadimplente) "
        "VALUES ('0042', '1', 'MARIA DA SILVA', '111.444.777-35', 0, 'A', CURDATE() - INTERVAL 12 MONTH, '1970-01-01', 5);"));
    const std::uint64_t socio = admin.scalar(QStringLiteral("SELECT MAX(id) FROM DADOS WHERE cod = '0042'")).toULongLong();
    const int idNome = admin.scalar(QStringLiteral("SELECT MAX(id) FROM Pessoas WHERE codStr = '0042'")).toInt();
    const QString logPath = dir.filePath(QStringLiteral("general.log"));
    srv.exec(QStringLiteral("SET GLOBAL general_log_file = '%1'; SET GLOBAL log_output = 'FILE'; SET GLOBAL general_log = 1;")
                 .arg(logPath));

    // The workstation's link: every connection of a step goes through the
    // relay (`estacao`), whose trips are counted from outside.
    test::Retransmissor rede(srv.appParams());
    const int atraso = qEnvironmentVariableIsSet("QRV_BENCH_ATRASO_MS") ? qEnvironmentVariableIntValue("QRV_BENCH_ATRASO_MS") : 25;
    rede.atrasa(atraso);
    const db::ConnectionParams estacao = rede.params();
    db::Connection c(QStringLiteral("Socios"));
    c.setParams(estacao);
    c.connect();
    const QByteArray thread = QByteArray::number(c.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong());
    app::Sessao s;
    s.codStr = kUniao;
    s.usa = 1;
    s.nomeUsr = QStringLiteral("BENCH");
    s.sindicato = QStringLiteral("STR DO VALE");

    // The 'Sócios' page on a data module's session of its own, as after the
    // login: the union's lists open, the record empty, its sub-pages in place.
    MachineSettings maquina = srv.machineSettings();
    maquina.dbSocket.clear();
    app::TDM dm(maquina, false);
    dm.Socios.setParams(estacao);
    dm.Socios.connect();
    dm.mudaSessao(s);
    dm.abreConsultas();
    app::Contexto ctx;
    members::PaginaSocios pagina(ctx);
    members::instalaSubPaginas(pagina, {});
    pagina.resize(1366, 768);
    pagina.show();
    QCoreApplication::processEvents();
    auto *busca = pagina.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    const QByteArray threadPagina = QByteArray::number(dm.Socios.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong());

    // The 'Fluxo de Caixa' page on the same session, as after the login: the
    // balance carried to today and its history read, the panel following
    // it; its 'Relatórios e Consultas' sub-page entered. The preview is
    // made as for the screen, not shown.
    app::carregaCaixa();
    cashbook::PaginaFluxo fluxo(ctx);
    auto *relatorios = fluxo.findChild<cashbook::PaginaRelatoriosConsultas *>();
    int previas = 0;
    relatorios->setMostraRelatorio([&](const report::PreparedReport &, const QString &) { ++previas; });
    relatorios->entra();
    auto *rodaRelatorio = relatorios->findChild<QPushButton *>(QStringLiteral("BitBtn46"));

    // The 'Mensalidades' page, entered with the union's member chosen, its
    // receipt printing to the preview (made, not shown).
    members::PaginaMensalidades mensalidades(ctx);
    int recibosMensalidade = 0;
    mensalidades.ganchos.mostraRecibo = [&](const report::PreparedReport &) { ++recibosMensalidade; };
    mensalidades.entraNaAba();
    mensalidades.chamaFinanceiro();

    // The session's settings row, open as the login leaves it (the page
    // 'Fluxo de Caixa' shows the next numbers from it and reads it again
    // after every receipt).
    dm.query(QStringLiteral("qryConfig"))->setParam(QStringLiteral("codstr"), kUniao).open();
    // The income receipts of 'Fluxo de Caixa' as after its first showing:
    // its sub-pages built, the income page the one chosen, its lists read,
    // the names of its list filled; printing to the report (made, not
    // shown).
    fluxo.registro().primeiraExibicao();
    cashbook::PaginaRecibos &entrada = *fluxo.recibos(true);
    auto *abasRecibos = fluxo.findChild<QTabWidget *>(QStringLiteral("PageControl5"));
    for (int i = 0; i < abasRecibos->count(); ++i)
        if (abasRecibos->widget(i)->isAncestorOf(&entrada))
            abasRecibos->setCurrentIndex(i);
    int recibosCaixa = 0;
    entrada.imprimeTexto = [&](QStringList &) { ++recibosCaixa; };
    entrada.imprimeRelatorio = [&](const QString &, const cashbook::TextosRelatorio &, bool, const QByteArray &) { ++recibosCaixa; };
    entrada.atualizaListas();
    entrada.cbNomeRSEnter();
    QCoreApplication::processEvents();
    int ano = 2028; // the page's years end at 2030
    struct Step {
        const char *name;
        int before; // round trips before, measured from outside the same way
        std::function<void()> run;
        db::Connection *conn = nullptr; // the step's connection when not the workstation's
    };
    const Step steps[] = {
        {"opening a member", 28,
         [&] {
             busca->clear();
             QTest::keyClicks(busca, QStringLiteral("MARIA"));
             QTest::keyClick(busca, Qt::Key_Return);
             if (ctx.idSocio() != QString::number(socio))
                 std::fprintf(stderr, "the member was not opened: %s\n", qPrintable(avisos.lastText()));
         },
         &dm.Socios},
        {"a 12-month dues payment", 30,
         [&] {
             // The office's step: the year's twelve months marked (the
             // marks' own checks left out), the button pressed, the grid
             // read again and the receipt printed, the panel following.
             mensalidades.findChild<QSpinBox *>(QStringLiteral("SpinEdit1"))->setValue(ano++);
             auto *meses = mensalidades.findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
             {
                 const QSignalBlocker sem(meses);
                 for (int m = 0; m < 12; ++m)
                     meses->item(m)->setCheckState(Qt::Checked);
             }
             const int antes = recibosMensalidade;
             QTest::mouseClick(mensalidades.findChild<QPushButton *>(QStringLiteral("btnCadastraPagamento")), Qt::LeftButton);
             if (recibosMensalidade == antes)
                 std::fprintf(stderr, "the payment was not printed: %s\n", qPrintable(avisos.lastText()));
         },
         &dm.Socios},
        {"a cash-book receipt", 36,
         [&] {
             // The office's step: the person picked from the list, one item
             // of 12,00 added, the button pressed, the list read again and
             // the receipt printed, the panel and the next numbers following.
             auto *nome = entrada.findChild<QComboBox *>(QStringLiteral("cbNomeRE"));
             nome->setCurrentIndex(nome->findData(idNome));
             auto *rubrica = entrada.findChild<QComboBox *>(QStringLiteral("ComboBox5"));
             rubrica->setCurrentIndex(rubrica->findData(3));
             entrada.findChild<gui::MoneyEdit *>(QStringLiteral("valorUnRE"))->setValue(Money::fromReais(12));
             QTest::mouseClick(entrada.findChild<QPushButton *>(QStringLiteral("BitBtn36")), Qt::LeftButton);
             const int antes = recibosCaixa;
             QTest::mouseClick(entrada.findChild<QPushButton *>(QStringLiteral("BitBtn39")), Qt::LeftButton);
             if (recibosCaixa == antes)
                 std::fprintf(stderr, "the receipt was not printed: %s\n", qPrintable(avisos.lastText()));
         },
         &dm.Socios},
        {"the day's cash-flow report", 41,
         [&] {
             // The office's step: today's report asked on the page, its
             // preview made, the panel and the history following the
             // balance it wrote.
             const int antes = previas;
             QTest::mouseClick(rodaRelatorio, Qt::LeftButton);
             if (previas == antes)
                 std::fprintf(stderr, "the report was not shown: %s\n", qPrintable(avisos.lastText()));
         },
         &dm.Socios},
    };

    std::printf("Round trips of the daily steps against a private server (a connect, two trips, not counted).\n"
                "ours: this program's data layer; outside: the trips the network saw (a relay between the\n"
                "workstation and the server) and the step's real time with %d ms each way (a trip %d ms);\n"
                "before: the same step measured before the change;\n"
                "statements: those the step ran, each of a block counted; sent: the requests that carried\n"
                "them (a block of statements is one);\n"
                "client: the mariadb client sending the same statements (one trip each).\n\n",
                atraso, 2 * atraso);
    std::printf("%-28s %-6s %10s %5s %10s %10s %13s %10s %12s %10s %12s\n", "step", "run", "statements", "sent",
                "ours trips", "ours x50ms", "outside trips", "outside ms", "before trips", "before ms", "client trips");
    int mark = 0;
    for (const Step &st : steps)
        for (const char *run : {"first", "again"}) {
            const QByteArray from = "qrv-bench mark " + QByteArray::number(mark++);
            const QByteArray to = "qrv-bench mark " + QByteArray::number(mark);
            admin.exec(QStringLiteral("SELECT '%1'").arg(QString::fromLatin1(from)));
            db::Connection &conn = st.conn ? *st.conn : c;
            const auto antes = conn.roundTrips();
            const auto deFora = rede.viagens();
            QElapsedTimer relogio;
            relogio.start();
            st.run();
            const qint64 ms = relogio.elapsed();
            const auto trips = int(conn.roundTrips() - antes);
            const auto outside = int(rede.viagens() - deFora);
            admin.exec(QStringLiteral("SELECT '%1'").arg(QString::fromLatin1(to)));
            const Statements statements = statementsBetween(logPath, from, to, st.conn ? threadPagina : thread);
            const bool first = run[0] == 'f';
            std::printf("%-28s %-6s %10d %5d %10d %10d %13d %10lld %12s %10s %12d\n", st.name, run, statements.run,
                        statements.sent, trips, trips * 50, outside, qlonglong(ms),
                        first ? qPrintable(QString::number(st.before)) : "",
                        first ? qPrintable(QString::number(st.before * 50)) : "", statements.run);
        }
    srv.exec(QStringLiteral("SET GLOBAL general_log = 0;"));
    return 0;
}
