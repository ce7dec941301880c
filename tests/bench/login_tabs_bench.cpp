// Measures what a workstation far from the central server pays: the round
// trips and the time of the login and of entering each tab of the main
// window, on a private server started for the run. The server's general log
// gives the statements each step sent; the same statements, values in
// place, are then sent by the mariadb command-line client (one COM_QUERY
// each) for comparison.
//
//   login_tabs_bench            (offscreen; needs the schema template, which
//                                the first run of the tests builds)
#include "app/dm/frmDM.h"
#include "app/engine/acesso.h"
#include "app/programa.h"
#include "core/prompt.h"
#include "core/registry.h"
#include "tests/support/test_app.h"
#include "tests/support/bench_support.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

using namespace qrv;

namespace {

const QString kUniao = QStringLiteral("0042");
const QString kSenha = QStringLiteral("bench-senha");

struct Step {
    QString name;
    double ms = 0;
    QByteArray mark; // the administrator's marker that opens the step in the log
};

// One command of the general log.
struct Command {
    QByteArray thread;
    QByteArray kind;
    QByteArray text;
};

std::vector<Command> readGeneralLog(const QString &path)
{
    QFile f(path);
    std::vector<Command> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    static const QRegularExpression line(
        QStringLiteral("^(?:\\d{6}\\s+\\d{1,2}:\\d{2}:\\d{2})?\\s+(\\d+)\\s+(Connect|Query|Prepare|Execute|Close stmt|"
                       "Quit|Init DB|Reset stmt|Ping|Fetch|Long Data|Change user|Set option|Field List|Statistics)\\t?(.*)$"));
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const auto m = line.match(QString::fromLatin1(raw));
        if (m.hasMatch())
            out.push_back({m.captured(1).toLatin1(), m.captured(2).toLatin1(), m.captured(3).toLatin1()});
        else if (!out.empty())
            out.back().text += '\n' + raw; // a statement over several lines
    }
    return out;
}

// A new step, its start marked in the server's log by the administrator.
void beginStep(std::vector<Step> &steps, const QString &name)
{
    const QByteArray mark = "qrv-bench mark " + QByteArray::number(qulonglong(steps.size()));
    steps.push_back(Step{name, 0, mark});
    test::sharedServer().exec(QStringLiteral("SELECT '%1'").arg(QString::fromLatin1(mark)));
}

// Runs the statements through the mariadb client in one process; the time
// in ms, or -1 when the client is missing.
double clientRun(const QByteArray &script, const test::TestServer &srv, const QString &password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), password); // not on the command line
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--force"), QStringLiteral("--default-character-set=latin1"),
             QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-P"), QString::number(srv.port()),
             QStringLiteral("-u"), QStringLiteral("socios"), QStringLiteral("SOCIOS2")});
    if (!p.waitForStarted())
        return -1;
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    test::ProgramaDeBench bancada;
    ScriptedPrompt &prompts = bancada.prompts;

    test::TestServer &srv = test::sharedServer();
    MachineSettings settings = srv.machineSettings();
    settings.defaultServer = QStringLiteral("127.0.0.1");
    srv.admin().exec(QStringLiteral("INSERT INTO SOCIOS2.Usa (codStr, nome, senha, master) "
                                    "VALUES (:c, 'BENCH', AES_ENCRYPT(:s, :k), 1)"),
                     {{QStringLiteral("c"), kUniao}, {QStringLiteral("s"), kSenha}, {QStringLiteral("k"), settings.passwordKey}});
    srv.exec(QStringLiteral(
        "DELETE FROM SOCIOS2.Versao; INSERT INTO SOCIOS2.Versao VALUES (%1);"
        "INSERT IGNORE INTO COMUM.dbasico (Cod, CodReg, Munnome, nome) VALUES (42, 3, 'VALE', 'STR DO VALE');"
        "INSERT IGNORE INTO SOCIOS2.Config (codstr, nome, offLine) VALUES ('0042', 'STR DO VALE', 0);"
        "INSERT IGNORE INTO SOCIOS2.CONTROLE (codstr, vezes) VALUES ('0042', 1);")
                 .arg(app::kVersao));
    const QString logPath = bancada.dir.filePath(QStringLiteral("general.log"));
    srv.exec(QStringLiteral("SET GLOBAL general_log_file = '%1'; SET GLOBAL log_output = 'FILE'; SET GLOBAL general_log = 1;")
                 .arg(logPath));

    std::vector<Step> steps;
    Registry registry(bancada.dir.filePath(QStringLiteral("reg.ini")));
    app::Programa programa(settings, registry);
    programa.escreveRegistro();

    // The login: the start-up's connection, the version gate, the user's
    // check and the union's shared queries.
    beginStep(steps, QStringLiteral("login"));
    QElapsedTimer t;
    t.start();
    programa.criaDM(false);
    app::TDM &dm = *programa.dm();
    dm.Socios.setParams(srv.appParams());
    dm.Socios.connect();
    dm.setServidor(dm.servidor(), QString::number(srv.port()), dm.base());
    programa.criaFormularios();
    programa.setLoginRunner([&] {
        // The login dialog's calls: the version gate, the check, the session.
        app::login::versaoBanco(dm.Socios);
        const auto r = app::login::entra(dm.Socios, dm.settings().passwordKey, 42, QStringLiteral("BENCH"), kSenha);
        if (!r) {
            prompts.message(r.mensagem());
            return false;
        }
        dm.abreSessao(r->sessao);
        dm.setAparencia(r->aparencia);
        return true;
    });
    if (!programa.executaLogin()) {
        std::fprintf(stderr, "login_tabs_bench: the login was refused: %s\n", qPrintable(prompts.lastText()));
        return 1;
    }
    programa.aposLogin();
    steps.back().ms = double(t.nsecsElapsed()) / 1e6;

    // The first showing, then every tab, each entered from the one before.
    auto *window = qobject_cast<QMainWindow *>(reinterpret_cast<QWidget *>(app::fPrincipal));
    QTabWidget *tabs = window ? window->findChild<QTabWidget *>() : nullptr;
    if (!tabs) {
        std::fprintf(stderr, "login_tabs_bench: no main window with tabs\n");
        return 1;
    }
    beginStep(steps, QStringLiteral("first showing"));
    t.restart();
    window->show();
    QCoreApplication::processEvents();
    steps.back().ms = double(t.nsecsElapsed()) / 1e6;
    test::assenta(300); // the start-up task's own work is not a tab's

    // Every tab, the one shown first last (entered from the one before it).
    test::percorreAbas(
        *tabs,
        [&](const QString &passo) {
            beginStep(steps, passo);
            prompts.messages.clear();
            t.restart();
        },
        [&] { steps.back().ms = double(t.nsecsElapsed()) / 1e6; });
    beginStep(steps, QStringLiteral("end"));
    srv.exec(QStringLiteral("SET GLOBAL general_log = 0;"));

    // The log, split at the markers; the administrator's own lines left out.
    const std::vector<Command> log = readGeneralLog(logPath);
    QByteArray adminThread;
    for (const Command &c : log)
        if (c.kind == "Query" && c.text.contains("qrv-bench mark 0"))
            adminThread = c.thread;
    std::map<QByteArray, std::size_t> stepOfMark;
    for (std::size_t i = 0; i < steps.size(); ++i)
        stepOfMark[steps[i].mark] = i;
    struct Tally {
        int ours = 0;          // requests answered: prepare, execute, query
        int connects = 0;
        QByteArray statements; // what the client sends instead
        int clientTrips = 0;
    };
    std::vector<Tally> tally(steps.size());
    std::size_t current = 0;
    std::map<QByteArray, bool> preparing;
    for (const Command &c : log) {
        if (c.thread == adminThread) {
            for (const auto &[mark, index] : stepOfMark)
                if (c.text.contains(mark))
                    current = index;
            continue;
        }
        Tally &k = tally[current];
        // A prepare sent together with its execute (the first run of a
        // statement) is one trip with it; a prepare answered on its own
        // (inside a transaction, before the server is asked whether the
        // transaction stands) is a trip of its own.
        if (std::exchange(preparing[c.thread], false) && c.kind != "Execute")
            ++k.ours;
        if (c.kind == "Connect") {
            ++k.connects;
        } else if (c.kind == "Prepare") {
            preparing[c.thread] = true;
        } else if (c.kind == "Execute" || c.kind == "Query" || c.kind == "Init DB") {
            ++k.ours;
            ++k.clientTrips;
            k.statements += (c.kind == "Init DB" ? "USE " + c.text : c.text) + ";\n";
        }
    }

    const double clientConnect = clientRun(QByteArray(), srv, settings.dbPassword);
    std::printf("Round trips and times against a private server on 127.0.0.1 (one run).\n"
                "ours: this program's data layer (a first run prepares and executes in one trip, statements kept per session);\n"
                "trips x50ms: what the trips cost a workstation 50 ms away from the central server;\n"
                "client: the same statements, values in place, sent by the mariadb client in one session\n"
                "(its time is less the %.1f ms the client takes to start and connect).\n\n",
                clientConnect);
    std::printf("%-28s %10s %10s %12s %8s %12s %12s\n", "step", "ours trips", "ours ms", "trips x50ms", "connects",
                "client trips", "client ms");
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Tally &k = tally[i];
        double clientMs = 0;
        if (!k.statements.isEmpty()) {
            const double run = clientRun(k.statements, srv, settings.dbPassword);
            clientMs = run < 0 ? -1 : std::max(0.0, run - clientConnect);
        }
        // Padded as text: a name with accents is wider in bytes than on screen.
        std::printf("%s %10d %10.1f %12.0f %8d %12d %12.1f\n", steps[i].name.leftJustified(28).toLocal8Bit().constData(),
                    k.ours, steps[i].ms, k.ours * 50.0, k.connects, k.clientTrips, clientMs);
    }
    programa.fechaAbertura();
    window->close();
    return 0;
}
