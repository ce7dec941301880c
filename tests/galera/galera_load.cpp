// Eight workstations on a three-node cluster: cash-book receipts, dues
// payments, cash movements, receipts stored in one block of statements
// (db::Lote, inside the action's transaction) for a while; beside them, on
// a second, quieter union, receipts now and then and every few seconds the
// day's cash-flow report, which rewrites the day's balance. Meanwhile one node killed and started
// again meanwhile; then every action told saved is looked for on every node,
// the numbers and the day's balance are checked, and every table's checksum
// is compared across the nodes. Run by scripts/galera-test.sh, which starts
// the nodes; prints its figures and ends with 0 only when every check holds.
//
//   galera_load SECONDS PASSWORD PORT1,PORT2,PORT3 SOCKET1,SOCKET2,SOCKET3 KILL-COMMAND START-COMMAND
#include "cashbook/engine/emissao.h"
#include "cashbook/engine/movimentos.h"
#include "cashbook/engine/relatorio_fluxo.h"
#include "db/acao.h"
#include "db/connection.h"
#include "db/lote.h"
#include "db/transaction.h"
#include "members/engine/pagamento.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace qrv;

namespace {

// The checks and part of the seeding spell this code out as '0777' inside their SQL, so a change
// here has to be made in those statements too.
const QString kUniao = QStringLiteral("0777");
// The union whose day's report runs while its receipts are posted: a quiet
// one, so its report stays the size of an office's day (the report rewrites
// the day's rows in one transaction, one write set of the cluster).
const QString kUniaoRelatorio = QStringLiteral("0778");
// The split 3/3/2 is written out by number in primeiraDoNo, in main's choice of node and in the
// check that reads estacoes[3]; another count means changing all of them.
constexpr int kEstacoes = 8;
// Each workstation pays dues for its own slice of the members, starting at n * 4, so two
// workstations never pay for the same member. Workstation 2 owns positions 8 to 11 of the 32.
constexpr int kSociosPorEstacao = 4;

// What a workstation was told.
struct Dito {
    // The type decides which union the amount belongs to and which rows the later search compares
    // it with.
    enum Tipo { Recibo, Mensalidade, Movimento, ReciboEmBloco, ReciboDoRelatorio } tipo;
    int estacao;
    std::uint64_t id;     // receipt id, movement id, member id
    int numero;           // receipt number (receipts and dues)
    int ano, mes;         // dues
    Money valor;
};

// While the load runs, one thread alone writes to each of these; main reads them after joining the
// threads, which is why the plain counters need no lock.
struct Estacao {
    int no = 0;                       // the node it starts on
    int perguntas = 0;                // "reconnect?" questions answered
    std::map<QString, int> porque;    // what the questions were asked for
    int primeiro = -1;                // the first action (a receipt): 1 told saved, 0 not
    std::map<QString, int> falhas;    // message -> count
    QString primeiraFalha;            // what the first action's user read, when it failed
    int conflitosAntes = 0;           // conflicts shown before the action ran again as often as it may
    int blocosFalhos = 0;             // block receipts and reports failed for other reasons than a conflict or a lost link
    int relatorios = 0;               // the day's reports made
    std::chrono::steady_clock::time_point ultimoRelatorio; // when the last one was made
    std::vector<Dito> feitos;
    int incertos = 0;                 // outcomes the layer could not know
    int tentativas = 0;
    QStringList servidores;           // the servers it worked on, in order
};

// The other nodes follow the starting one in a ring, so each workstation knows all three and the
// order of fallback differs by node. With ports A, B, C and no = 1, the host is B and the others
// are C, then A.
db::ConnectionParams noParams(const QStringList &portas, const QString &senha, int no)
{
    db::ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1:%1").arg(portas[no]);
    for (int k = 1; k < portas.size(); ++k)
        p.otherHosts << QStringLiteral("127.0.0.1:%1").arg(portas[(no + k) % portas.size()]);
    p.user = QStringLiteral("socios");
    p.password = senha;
    p.database = QStringLiteral("SOCIOS2");
    // A short limit, so that trying the killed node costs a few seconds at most before another
    // host gets its turn.
    p.connectTimeoutSeconds = 3;
    return p;
}

// Goes through the node's own socket and names no other host, so the answer comes from that very
// node; the comparison between nodes depends on it.
db::ConnectionParams adminParams(const QString &socket)
{
    db::ConnectionParams p;
    p.unixSocket = socket;
    p.user = QStringLiteral("root");
    p.database = QStringLiteral("SOCIOS2");
    // One CHECKSUM TABLE statement covers every table of a schema and may take long to answer.
    p.readTimeoutSeconds = 300;
    return p;
}

// Seeds what the checks count from: receipt counters at 1, so numbering starts at 1, and a balance
// of 100.00 three days back, so the expected sums start at 100.00 and the balance must end with
// four days kept.
void prepara(db::Connection &a)
{
    for (const QString &cod : {kUniao, kUniaoRelatorio})
        a.execScript(QStringLiteral(
            "INSERT INTO Config (codstr, nome, endereco, cep, municipio, cnpj, meses, recibo, reciboS, reciboE, mesmo, social) "
            "VALUES ('%1', 'STR DO CLUSTER', 'RUA A, 1', '85900-000', 'VILA', '12.345.678/0001-95', 2, 1, 1, 1, 0, 30.00);"
            "INSERT INTO wTipoSocio (codStr, status, master) VALUES ('%1', 0, 1);"
            "INSERT INTO Pessoas (codStr, nome, abrev, cpf, status) VALUES ('%1', 'JOSE DA SILVA', '', '123.456.789-09', 0);"
            "INSERT INTO vCaixa (codstr, data, caixa) VALUES ('%1', CURDATE() - INTERVAL 3 DAY, 100.00);").arg(cod));
    // The reported union gets no account because no cash movement is ever posted there.
    a.execScript(QStringLiteral("INSERT INTO Contas (conta, ag, banco, codStr, status) VALUES ('1234', '1', 'B', '0777', 0);"));
    // Makes 32 members for the eight workstations. Their ids are read back later instead of being
    // assumed, since auto-increment values on a cluster may have gaps.
    for (int i = 0; i < kEstacoes * kSociosPorEstacao; ++i)
        a.exec(QStringLiteral("INSERT INTO DADOS (cod, matricula, nome, cpf, tipoSocio, status, associacao, nascimento, "
                              "inadimplente) VALUES ('0777', :m, 'SOCIO DO CLUSTER', '111.444.777-35', 0, 'A', "
                              "CURDATE() - INTERVAL 12 MONTH, '1970-01-01', 5)"),
               {{QStringLiteral("m"), QString::number(i + 1)}});
}

// A cash receipt stored as one block of statements inside the action's
// transaction, in the engine's lock order: the union's counter, the receipt
// and its item, the union's first balance row, then the posting on today's
// row (made by the day's first receipts). Before it, the panel's figures in
// one block of reads (sent again after a reconnect).
struct EmBloco {
    std::uint64_t id = 0;
    int numero = 0;
};

// Returns after the commit, with the id and number the server gave; every failure leaves as an
// exception. The first union's row for today has to exist by then, or the posting finds nothing to
// update.
EmBloco reciboEmBloco(db::Connection &c, const app::Sessao &s, int idNome, Money valor, const QDate &hoje)
{
    const db::Params uniao{{QStringLiteral("cod"), s.codStr}};
    // The figures themselves are not used. What counts is that both reads of the block bring a
    // value, at positions 0 and 1 in the order they were added.
    db::Lote painel;
    painel.le(QStringLiteral("SELECT reciboE FROM Config WHERE codstr = :cod"), uniao);
    painel.le(QStringLiteral("SELECT caixa FROM vCaixa WHERE codstr = :cod AND data <= CURDATE() ORDER BY data DESC LIMIT 1"),
              uniao);
    const db::RespostaLote lido = c.executa(painel);
    if (!lido.valor(0).isValid() || !lido.valor(1).isValid())
        throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the panel's block read nothing"));

    // The function handed over may run more than once after a conflict, so the transaction and the
    // block are built anew inside it and nothing outside is changed by a run that fails.
    return db::acao(c, [&] {
        db::Transaction tx(c);
        db::Lote l;
        // The variables live on the server for the length of the block: the number and id made by
        // one statement feed the next ones without a trip back to the client.
        l.declara(QStringLiteral("v_num"), QStringLiteral("INT UNSIGNED"))
            .declara(QStringLiteral("v_id"), QStringLiteral("INT UNSIGNED"))
            .declara(QStringLiteral("v_primeiro"), QStringLiteral("INT UNSIGNED"));
        // The number is taken inside the same transaction as the receipt, so that a run undone
        // does not use it up; a number lost here would show in the gapless check.
        l.faz(QStringLiteral("SET v_num = incRecE(:cod)"), uniao);
        l.faz(QStringLiteral("INSERT INTO Recibos (status, codStr, tipo, nRecibo, nome, idNome, pagamento, data, valor, "
                             "idPagamento) VALUES (0, :cod, :tipo, v_num, :parte, :idNome, :pagamento, :data, :valor, 0)"),
              {{QStringLiteral("cod"), s.codStr},
               {QStringLiteral("tipo"), cashbook::tipoRecibo::entrada},
               {QStringLiteral("parte"), cashbook::parte::pessoa},
               {QStringLiteral("idNome"), idNome},
               {QStringLiteral("pagamento"), cashbook::pagamento::dinheiro},
               {QStringLiteral("data"), hoje},
               {QStringLiteral("valor"), valor}});
        // Has to stand right after the receipt's insert: the insert into Produtos may produce an
        // id of its own and replace the value.
        l.faz(QStringLiteral("SET v_id = LAST_INSERT_ID()"));
        l.faz(QStringLiteral("INSERT INTO Produtos (idRec, quantidade, valor, idRubrica) VALUES (v_id, 1, :valor, 3)"),
              {{QStringLiteral("valor"), valor}});
        // The value read is not used again; the statement is there for its row lock. Postings of
        // one union on the same node queue here before they touch the later rows, which keeps them
        // from locking those rows in crossing order.
        l.faz(QStringLiteral("SELECT id INTO v_primeiro FROM vCaixa FORCE INDEX (uq_vcaixa_day) WHERE codstr = :cod "
                             "ORDER BY data LIMIT 1 FOR UPDATE"),
              uniao);
        // Adds the amount to the balance of the receipt's day and of every later day, since each
        // row holds a running balance. The returned position is how the affected rows are found in
        // the answer.
        const int posta = l.grava(QStringLiteral("UPDATE vCaixa FORCE INDEX (uq_vcaixa_day) SET caixa = caixa + :valor "
                                                 "WHERE codstr = :cod AND data >= :data"),
                                  {{QStringLiteral("valor"), valor}, {QStringLiteral("cod"), s.codStr},
                                   {QStringLiteral("data"), hoje}});
        // The order of the columns matters: the number comes first and the id second, and the
        // result below is built from those positions.
        const int numero = l.le(QStringLiteral("SELECT v_num, v_id"));
        const db::RespostaLote r = c.executa(l);
        // An update that matches no row is no error to the server, yet it would leave a receipt
        // that never reached the balance. The throw comes before the commit. Amounts here are at
        // least 1.00, so a matched row is also a changed one.
        if (r.gravado(posta).affectedRows == 0)
            throw db::Error(db::ErrorKind::Server, 0, QStringLiteral("the block's posting reached no balance row"));
        tx.commit();
        const auto &linha = r.linhas(numero).rows.at(0);
        return EmBloco{linha[1].toULongLong(), linha[0].toInt()};
    });
}

// Workstations 3/3/2 over the nodes: the first of each node.
constexpr int kNos = 3;
// These are the positions where the split by node begins: 0 to 2 on the first node, 3 to 5 on the
// second, 6 and 7 on the third.
bool primeiraDoNo(int n) { return n == 0 || n == 3 || n == 6; }
// Counts first receipts attempted, not saved: it also goes up after a failure, so the workstations
// waiting on it are released either way.
std::atomic<int> primeirasFeitas{0};

// The body of one workstation's thread, with a connection of its own. It repeats actions until the
// shared deadline, writes down what each one reported, and leaves the judgement to main. The
// action in progress at the deadline is still finished.
void trabalha(Estacao &e, int n, db::ConnectionParams p, const std::chrono::steady_clock::time_point fim,
              std::atomic<int> &prontas, const std::vector<std::uint64_t> &socios, int idNome, int idConta,
              int idNomeRelatorio)
{
    db::Connection c(QStringLiteral("estacao%1").arg(n));
    c.setParams(p);
    // Plays the user who says yes to every reconnect question. The count feeds the check that a
    // workstation of the killed node was asked; the code and the first 60 characters of the text
    // serve as key, so alike causes are added together.
    c.setRecoverHandler([&](db::Connection &, const db::Error &err) {
        ++e.perguntas;
        ++e.porque[QStringLiteral("%1 %2").arg(err.code()).arg(err.text().left(60))];
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the user reads the question
        return true;
    });
    c.connect();
    e.servidores << c.server();
    app::Sessao s;
    s.codStr = kUniao;
    s.usa = 1;
    s.nomeUsr = QStringLiteral("ESTACAO %1").arg(n);
    s.sindicato = QStringLiteral("STR DO CLUSTER");
    // The same user on the other union, so one connection serves both and the session passed
    // decides which union is written.
    app::Sessao sr = s;
    sr.codStr = kUniaoRelatorio;
    // One workstation of each node issues the day's first receipt, the three
    // at once; every workstation goes on when those three are done.
    ++prontas;
    // Holds every thread until all eight are connected, so that connection times do not spread out
    // the first receipts.
    while (prontas.load() < kEstacoes)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The other five workstations wait before their first action, which leaves the three first
    // receipts to meet with no other traffic around them.
    if (!primeiraDoNo(n))
        while (primeirasFeitas.load() < kNos)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken once, so everything a workstation writes carries one date. The checks take the date
    // again after the run and read that day's balance row, so the run has to begin and end on the
    // same day.
    const QDate hoje = QDate::currentDate();
    // The next month to pay for each of this workstation's members. It advances on every attempt,
    // saved or not, so no month is asked for twice.
    std::vector<int> mesDe(kSociosPorEstacao, 0);
    // The day's report every few seconds, the workstations' apart.
    constexpr auto entreRelatorios = std::chrono::seconds(4);
    // Workstation 0 is due at 1.0 s, workstation 1 at 1.5 s and workstation 7 at 4.5 s; with four
    // seconds between turns, workstation 0 follows at 5.0 s. Together that makes one report due
    // about every half second.
    auto proximoRelatorio = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000 + 500 * n);
    for (int k = 0; std::chrono::steady_clock::now() < fim; ++k) {
        ++e.tentativas;
        // Amounts run from 1.00 to 50.99 and vary by action and workstation, so a lost or doubled
        // posting shows in the sums. For k = 3 and n = 2: 100 + 111 + 22 = 233 cents, or 2.33.
        const Money valor = Money::fromCents(100 + (k * 37 + n * 11) % 5000);
        // These lie above the 0 to 3 that k % 4 can give, and they also index the table of names
        // below.
        constexpr int relatorio = 4, reciboDoRelatorio = 5;
        // The first action is kept out because it has to be the receipt that opens the day.
        const bool daVez = k > 0 && std::chrono::steady_clock::now() >= proximoRelatorio;
        // Moves on from the planned time and not from now, so turns missed during an outage are
        // made up one after another.
        if (daVez)
            proximoRelatorio += entreRelatorios;
        // A report that is due takes the place of whatever this k would have done. Otherwise k =
        // 20, 60, 100 post to the reported union, and the rest cycle through receipt, dues,
        // movement and block: k = 21 gives 1, a dues payment.
        const int acao = daVez ? relatorio : k % 40 == 20 ? reciboDoRelatorio : k % 4;
        // Indexed by the action's number, so the order here must follow the cases of the switch.
        static const char *const acoes[] = {"receipt", "dues payment", "cash movement", "receipt in one block",
                                            "the day's report", "receipt of the reported union"};
        // The conflict's wording is taken from the error class itself, so the comparison holds
        // when the wording changes. Being static, it is built once for all the threads.
        static const QString conflito = db::Error(db::ErrorKind::Conflict, 1213, QString()).userMessage();
        // The one place where a failure is recorded, whether an engine returned it or threw it.
        // The action's name goes in front of the message, so main later compares only the end of
        // the key.
        const auto falhou = [&](const QString &m) {
            ++e.falhas[QStringLiteral("%1: %2").arg(QLatin1String(acoes[acao]), m)];
            if (k == 0)
                e.primeiraFalha = QStringLiteral("%1 (%2 runs)").arg(m).arg(db::vezesDaUltimaAcao());
            // A conflict may reach the user once the first run and all the repetitions are spent.
            // Fewer runs than that mean it was shown too early, and a check counts those.
            if (m == conflito && db::vezesDaUltimaAcao() < 1 + db::kAcaoRepeticoes)
                ++e.conflitosAntes;
        };
        try {
            switch (acao) {
            case 0:
            case reciboDoRelatorio: {
                const bool doRelatorio = acao == reciboDoRelatorio;
                cashbook::NovoRecibo r;
                r.lado = cashbook::Lado::Entrada;
                // The person has to belong to the union of the session used below; each union was
                // seeded with its own.
                r.idNome = doRelatorio ? idNomeRelatorio : idNome;
                r.data = hoje;
                r.pagamento = cashbook::pagamento::dinheiro;
                cashbook::ItemRecibo item;
                item.valor = valor;
                item.idRubrica = 3;
                r.itens = {item};
                // The result tests true when the receipt was stored and then carries its id,
                // number and total; otherwise it holds the message for the user.
                const auto f = cashbook::emiteRecibo(c, doRelatorio ? sr : s, r);
                if (f)
                    e.feitos.push_back({doRelatorio ? Dito::ReciboDoRelatorio : Dito::Recibo, n, std::uint64_t(f->id),
                                        int(f->nRecibo), 0, 0, f->total});
                else
                    falhou(f.mensagem());
                break;
            }
            case 1: {
                const int qual = (k / 3) % kSociosPorEstacao;
                // The value before the increment is used, and the count stays advanced even when
                // the payment fails.
                const int mes = mesDe[std::size_t(qual)]++;
                members::PedidoPagamento pp;
                pp.idSocio = socios[std::size_t(n * kSociosPorEstacao + qual)];
                // Months are counted from January 2100. A count of 13 gives the year 2101 and
                // marks position 1, which is recorded below as month 2.
                pp.ano = 2100 + mes / 12;
                pp.marcados[std::size_t(mes % 12)] = true;
                pp.mensalidade = valor;
                pp.data = hoje;
                const auto f = members::cadastraPagamento(c, s, pp);
                // The marks count months from 0 while the stored rows count from 1, hence the + 1;
                // without it the later search would miss every payment.
                if (f)
                    e.feitos.push_back({Dito::Mensalidade, n, pp.idSocio, f->recibo, pp.ano, mes % 12 + 1, f->total});
                else
                    falhou(f.mensagem());
                break;
            }
            case 3: {
                // Failures come as exceptions, so the line that records the receipt is reached
                // only after its commit.
                const EmBloco b = reciboEmBloco(c, s, idNome, valor, hoje);
                e.feitos.push_back({Dito::ReciboEmBloco, n, b.id, b.numero, 0, 0, valor});
                break;
            }
            case relatorio: {
                cashbook::PedidoFluxo pf;
                pf.dia = hoje;
                const auto f = cashbook::rodaFluxo(c, sr, pf);
                if (f) {
                    ++e.relatorios;
                    // Taken once the report has returned, so the time printed at the end is that
                    // of a finished report.
                    e.ultimoRelatorio = std::chrono::steady_clock::now();
                } else {
                    // A failure that is returned counts here whatever its message; the sorting by
                    // kind is done for thrown errors below.
                    ++e.blocosFalhos;
                    falhou(f.mensagem());
                }
                break;
            }
            default: {
                // Reached when k % 4 is 2. The checks add these movements to the cash balance.
                cashbook::MovimentoCaixa m;
                m.tipo = cashbook::movimento::saque;
                m.idConta = idConta;
                m.valor = valor;
                m.data = hoje;
                const auto f = cashbook::registraMovimento(c, s, m);
                if (f)
                    e.feitos.push_back({Dito::Movimento, n, std::uint64_t(*f), 0, 0, 0, valor});
                else
                    falhou(f.mensagem());
                break;
            }
            }
        } catch (const db::Error &err) {
            // The action may or may not have been stored. It is not listed as saved, so the live
            // balance may rightly exceed the sum of what users were told; that is why the balance
            // is checked against the rows found.
            if (err.kind() == db::ErrorKind::CommitUnknown || err.kind() == db::ErrorKind::WriteInterrupted)
                ++e.incertos;
            // A block fails only as its action would: a conflict, or a link lost around it.
            static const std::set<db::ErrorKind> daLigacao{db::ErrorKind::Conflict, db::ErrorKind::CommitUnknown,
                                                           db::ErrorKind::WriteInterrupted, db::ErrorKind::TransactionLost,
                                                           db::ErrorKind::ConnectionLost};
            // Watches the actions that run as a block or belong to the reported union. Conflicts
            // and lost links are expected while a node is down; any other kind makes a check fail.
            if ((acao == 3 || acao == relatorio || acao == reciboDoRelatorio) && !daLigacao.count(err.kind())) {
                ++e.blocosFalhos;
                std::fprintf(stderr, "workstation %d: %s failed: %s\n", n + 1, acoes[acao], qPrintable(err.text()));
            }
            falhou(err.userMessage());
        }
        // Runs after the first action whatever its outcome. The list then holds one entry or none,
        // so its size is the very 1 or 0 that the check on the first receipts looks for.
        if (k == 0) {
            e.primeiro = int(e.feitos.size());
            if (primeiraDoNo(n))
                ++primeirasFeitas;
            while (primeirasFeitas.load() < kNos)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Adds a server when the connection has moved to another one, and skips an empty name. The
        // list already holds the first server, so reading its last entry is valid.
        if (e.servidores.back() != c.server() && !c.server().isEmpty())
            e.servidores << c.server();
    }
}

// Counts failed checks for the exit status. Only main's thread touches it, and it is separate from
// the map of the same name kept for each workstation.
int falhas = 0;
// Records a failure and carries on, so one run shows the result of every check.
void confere(bool ok, const QString &o_que)
{
    std::printf("  %-4s %s\n", ok ? "ok" : "FAIL", qPrintable(o_que));
    if (!ok)
        ++falhas;
}


} // namespace

// Seeds the first node, runs the load while the second is killed and started, waits for the
// cluster to settle, then checks each node by itself. Ends with 2 for missing arguments and 1 when
// the cluster does not settle or a check fails.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 7) {
        std::fprintf(stderr, "usage: galera_load SECONDS PASSWORD PORTS SOCKETS KILL-COMMAND START-COMMAND\n");
        return 2;
    }
    const int segundos = std::atoi(argv[1]);
    const QString senha = QString::fromLocal8Bit(argv[2]);
    // Ports and sockets must list the same three nodes in the same order, and the kill and start
    // commands must act on the second, since the checks look there for workstations that moved.
    const QStringList portas = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','));
    const QStringList sockets = QString::fromLocal8Bit(argv[4]).split(QLatin1Char(','));
    const QByteArray mata = argv[5], inicia = argv[6];

    // The first node serves for seeding; what is written there reaches the other two through
    // replication.
    db::Connection admin(QStringLiteral("admin"));
    admin.setParams(adminParams(sockets[0]));
    admin.connect();
    prepara(admin);
    std::vector<std::uint64_t> socios;
    // Ordered by id, because each workstation finds its members by position in this list.
    for (const auto &row : admin.select(QStringLiteral("SELECT id FROM DADOS WHERE cod = '0777' ORDER BY id")).rows)
        socios.push_back(row[0].toULongLong());
    const int idNome = admin.scalar(QStringLiteral("SELECT MAX(id) FROM Pessoas WHERE codStr = '0777'")).toInt();
    const int idConta = admin.scalar(QStringLiteral("SELECT MAX(id) FROM Contas WHERE codStr = '0777'")).toInt();
    const int idNomeRelatorio = admin.scalar(QStringLiteral("SELECT MAX(id) FROM Pessoas WHERE codStr = '0778'")).toInt();
    admin.disconnect();

    // Workstations 3/3/2 over the nodes.
    std::vector<Estacao> estacoes(kEstacoes);
    std::atomic<int> prontas{0};
    const auto inicio = std::chrono::steady_clock::now();
    // One deadline for all, counted from before the threads start, so connecting and waiting for
    // each other use up part of it.
    const auto fim = inicio + std::chrono::seconds(segundos);
    std::vector<std::thread> fios;
    for (int n = 0; n < kEstacoes; ++n) {
        estacoes[std::size_t(n)].no = n < 3 ? 0 : n < 6 ? 1 : 2;
        // A thread copies its arguments unless they are wrapped, so the shared ones go by
        // reference. The vector of workstations has its final size already, and everything
        // referred to outlives the threads, which are joined below.
        fios.emplace_back(trabalha, std::ref(estacoes[std::size_t(n)]), n,
                          noParams(portas, senha, estacoes[std::size_t(n)].no), fim, std::ref(prontas), std::cref(socios),
                          idNome, idConta, idNomeRelatorio);
    }
    // The second node is killed a third of the way through and started
    // again (it rejoins and catches up) at two thirds.
    std::this_thread::sleep_for(std::chrono::seconds(segundos / 3));
    std::printf("killing node 2 at %ds\n", segundos / 3);
    if (std::system(mata.constData()) != 0)
        std::fprintf(stderr, "the kill command failed\n");
    std::this_thread::sleep_for(std::chrono::seconds(segundos / 3));
    std::printf("starting node 2 again at %ds\n", 2 * segundos / 3);
    // Runs beside the load, so a slow start does not hold up the joining of the workstations.
    std::thread reinicio([&] {
        if (std::system(inicia.constData()) != 0)
            std::fprintf(stderr, "the start command failed\n");
    });
    // After these joins the workstations' records no longer change and main may read them.
    for (auto &f : fios)
        f.join();
    reinicio.join();

    // The cluster settles: every node synced and back in one part.
    std::vector<std::unique_ptr<db::Connection>> nos;
    // The connections are only prepared here; they are opened in the loop below, where a node that
    // is not up yet can be tried again.
    for (const QString &s : sockets) {
        auto c = std::make_unique<db::Connection>(QStringLiteral("verifica"));
        c->setParams(adminParams(s));
        nos.push_back(std::move(c));
    }
    QElapsedTimer espera;
    espera.start();
    // Asks all three nodes afresh on every round, so they must be ready in the same round. An
    // error drops that connection and the next round opens it again.
    for (;;) {
        int prontos = 0;
        for (auto &c : nos) {
            try {
                if (!c->isConnected())
                    c->connect();
                const auto r = c->select(QStringLiteral("SHOW STATUS WHERE Variable_name IN "
                                                        "('wsrep_local_state_comment', 'wsrep_cluster_size')"));
                QString estado, tamanho;
                // Two variables are asked for, so whatever is not the size is the state.
                for (const auto &row : r.rows)
                    (row[0].toString() == QLatin1String("wsrep_cluster_size") ? tamanho : estado) = row[1].toString();
                // Both are needed: a node can call itself synced while it sees fewer than three
                // members.
                if (estado == QLatin1String("Synced") && tamanho == QLatin1String("3"))
                    ++prontos;
            } catch (const db::Error &) {
                c->disconnect();
            }
        }
        if (prontos == 3)
            break;
        // Gives up after 180000 ms and ends before any figure is printed, since checks on a
        // cluster still catching up would mean nothing.
        if (espera.elapsed() > 180000) {
            std::printf("the cluster did not settle in 3 minutes\n");
            return 1;
        }
        QThread::msleep(500);
    }
    // Makes reads on each node wait until it has applied what the cluster had already committed.
    // The setting belongs to the session, so the checks have to use these same connections without
    // reopening them.
    for (auto &c : nos)
        c->execScript(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));

    // Figures.
    int tentativas = 0, feitos = 0, perguntas = 0, incertos = 0, conflitosAoUsuario = 0;
    std::map<QString, int> falhasPorTexto;
    std::map<int, int> porTipo;
    for (const Estacao &e : estacoes) {
        tentativas += e.tentativas;
        feitos += int(e.feitos.size());
        perguntas += e.perguntas;
        incertos += e.incertos;
        for (const auto &[m, k] : e.falhas)
            falhasPorTexto[m] += k;
        for (const Dito &f : e.feitos)
            ++porTipo[f.tipo];
    }
    // The same wording the workstations compared with, built the same way.
    const QString conflito = db::Error(db::ErrorKind::Conflict, 1213, QString()).userMessage();
    int conflitosOcultos = 0;
    for (const auto &[m, k] : falhasPorTexto) {
        // The keys begin with the action's name, as in "receipt: ...", hence the comparison of the
        // end. A conflict in its own words is one count; one that reads as a general failure to
        // save, or shows the server's Deadlock text, is the hidden count.
        if (m.endsWith(conflito))
            conflitosAoUsuario += k;
        else if (m.endsWith(members::falhaAoGravar()) || m.contains(QLatin1String("Deadlock")))
            conflitosOcultos += k;
    }
    // From here on the total includes the hidden ones; the check further down subtracts them again
    // to print those shown in the conflict's own words.
    conflitosAoUsuario += conflitosOcultos;
    std::printf("\n%d s, 8 workstations 3/3/2 over 3 nodes: %d actions, %d told saved (%d receipts, %d dues payments, "
                "%d cash movements, %d receipts in one block; %d receipts of the reported union)\n",
                segundos, tentativas, feitos, porTipo[Dito::Recibo], porTipo[Dito::Mensalidade],
                porTipo[Dito::Movimento], porTipo[Dito::ReciboEmBloco], porTipo[Dito::ReciboDoRelatorio]);
    std::printf("reconnect questions answered: %d; uncertain outcomes: %d\n", perguntas, incertos);
    for (std::size_t n = 0; n < estacoes.size(); ++n)
        std::printf("  workstation %zu (node %d): %d actions, %zu saved, %d questions, servers %s\n", n + 1,
                    estacoes[n].no + 1, estacoes[n].tentativas, estacoes[n].feitos.size(), estacoes[n].perguntas,
                    qPrintable(estacoes[n].servidores.join(QStringLiteral(" -> "))));
    std::map<QString, int> porque;
    int primeiros = 0;
    for (const Estacao &e : estacoes) {
        for (const auto &[m, k] : e.porque)
            porque[m] += k;
    }
    int conflitosAntes = 0;
    for (std::size_t n = 0; n < estacoes.size(); ++n) {
        conflitosAntes += estacoes[n].conflitosAntes;
        // The first-action results of the other workstations are left out, because they did not
        // compete to open the day.
        if (primeiraDoNo(int(n))) {
            primeiros += estacoes[n].primeiro == 1 ? 1 : 0;
            if (!estacoes[n].primeiraFalha.isEmpty())
                std::printf("  the first receipt of workstation %zu failed: %s\n", n + 1,
                            qPrintable(estacoes[n].primeiraFalha));
        }
    }
    std::printf("reconnect questions asked for:\n");
    for (const auto &[m, k] : porque)
        std::printf("  %5d  %s\n", k, qPrintable(m));
    std::printf("failures the users read:\n");
    for (const auto &[m, k] : falhasPorTexto)
        std::printf("  %5d  %s\n", k, qPrintable(m));

    std::printf("\nchecks:\n");
    // Position 3 is the first workstation that started on the second node, the one killed.
    const auto &node2 = estacoes[3];
    // Both signs are required: the question was answered at least once, and the connection worked
    // on more than one server.
    confere(node2.perguntas > 0 && node2.servidores.size() > 1,
            QStringLiteral("a workstation of the killed node was asked and moved on (%1)")
                .arg(node2.servidores.join(QStringLiteral(" -> "))));
    confere(primeiros == kNos,
            QStringLiteral("the day's first receipts, from the three nodes at once, all stand (%1 of 3)").arg(primeiros));
    // Conflicts left after all the runs are printed but do not fail the check; those shown earlier
    // do.
    confere(conflitosAntes == 0,
            QStringLiteral("no conflict reached a user before its runs again (%1 did; %2 after them, in the "
                           "conflict's own words)")
                .arg(conflitosAntes)
                .arg(conflitosAoUsuario - conflitosOcultos));
    int blocosFalhos = 0, relatorios = 0;
    // Starts from the beginning of the run, so a workstation without a report, whose time is still
    // the default, does not count, and no report at all prints 0.0 s.
    std::chrono::steady_clock::time_point ultimoRelatorio = inicio;
    for (const Estacao &e : estacoes) {
        blocosFalhos += e.blocosFalhos;
        relatorios += e.relatorios;
        ultimoRelatorio = std::max(ultimoRelatorio, e.ultimoRelatorio);
    }
    // A report that lost a posting's update leaves the balance wrong until
    // the next report: the last one is what the balance checks below see.
    std::printf("  (the last report was made at %.1f s of %d)\n",
                std::chrono::duration<double>(ultimoRelatorio - inicio).count(), segundos);
    // Requires at least one block receipt and one report as well, so the check cannot pass on a
    // run that did neither.
    confere(porTipo[Dito::ReciboEmBloco] > 0 && relatorios > 0 && blocosFalhos == 0,
            QStringLiteral("receipts in one block stored (%1) and the day's reports made (%2); none failed but by a "
                           "conflict or a lost link (%3 did)")
                .arg(porTipo[Dito::ReciboEmBloco])
                .arg(relatorios)
                .arg(blocosFalhos));
    confere(conflitosOcultos == 0,
            QStringLiteral("no conflict reached a user as another failure or as the server's text (%1 did)")
                .arg(conflitosOcultos));

    // Both unions start from the 100.00 seeded. These sums of what users were told are printed
    // beside the balances but not compared with them.
    Money esperado = Money::fromReais(100), esperadoRelatorio = Money::fromReais(100);
    for (const Estacao &e : estacoes)
        for (const Dito &f : e.feitos)
            (f.tipo == Dito::ReciboDoRelatorio ? esperadoRelatorio : esperado) += f.valor;
    const QDate hoje = QDate::currentDate();
    // One map for each node, from table name to checksum, filled in the loop and compared after
    // it.
    std::vector<std::map<QString, QString>> somas(nos.size());
    for (std::size_t i = 0; i < nos.size(); ++i) {
        db::Connection &c = *nos[i];
        const QString no = QStringLiteral("node %1: ").arg(i + 1);
        // Receipts: number by id, the numbers in order, their sum.
        struct Recibos {
            std::map<std::uint64_t, int> numero;
            std::vector<int> numeros;
            Money soma;
        };
        // Reads the live incoming receipts of a union. The order by number is what lets the checks
        // below look at just the first and the last.
        const auto leRecibos = [&](const QString &cod) {
            Recibos r;
            for (const auto &row : c.select(QStringLiteral("SELECT id, nRecibo, valor FROM Recibos WHERE codStr = :c "
                                                           "AND tipo = 'E' AND status = 0 ORDER BY nRecibo"),
                                            {{QStringLiteral("c"), cod}})
                                       .rows) {
                r.numero[row[0].toULongLong()] = row[1].toInt();
                r.numeros.push_back(row[1].toInt());
                r.soma += dinheiro(row[2]);
            }
            return r;
        };
        Recibos deUniao = leRecibos(kUniao), doRelatorio = leRecibos(kUniaoRelatorio);
        std::map<std::uint64_t, int> &recibos = deUniao.numero;
        const std::vector<int> &numeros = deUniao.numeros;
        const Money somaRecibos = deUniao.soma;
        // Dues: one member per receipt number.
        std::map<int, std::set<std::uint64_t>> donos;
        // Member, receipt number, year and month, in the order the search below builds its key.
        std::set<std::tuple<std::uint64_t, int, int, int>> meses;
        for (const auto &row : c.select(QStringLiteral("SELECT f.agrupador, f.idSocio, f.ano, f.mes FROM FINANCEIRO f "
                                                       "WHERE f.str = '0777' AND f.deletado = 0"))
                                   .rows) {
            donos[row[0].toInt()].insert(row[1].toULongLong());
            meses.insert({row[1].toULongLong(), row[0].toInt(), row[2].toInt(), row[3].toInt()});
        }
        // Takes one total for each receipt number before adding up, so a payment spread over
        // several rows counts once: three rows that each carry 90.00 add 90.00, not 270.00.
        const Money somaMensalidades = dinheiro(c.scalar(QStringLiteral(
            "SELECT COALESCE(SUM(t), 0) FROM (SELECT MAX(Total) AS t FROM FINANCEIRO WHERE str = '0777' AND deletado = 0 "
            "AND tipoPag = 0 AND retificador = 0 GROUP BY agrupador) x")));
        std::set<std::uint64_t> movimentos;
        for (const auto &row : c.select(QStringLiteral("SELECT id FROM Movimentacao WHERE codstr = '0777'")).rows)
            movimentos.insert(row[0].toULongLong());
        const Money somaMovimentos = dinheiro(c.scalar(
            QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM Movimentacao WHERE codstr = '0777' AND tipo = 0")));

        // Repeated on every node, so an action that reached just one or two of them is found
        // missing on the others.
        int faltam = 0;
        for (const Estacao &e : estacoes)
            for (const Dito &f : e.feitos) {
                // The id must exist and carry the number the user was told. The count comes first
                // so that looking up an unknown id does not add it to the map.
                if (f.tipo == Dito::Recibo || f.tipo == Dito::ReciboEmBloco)
                    faltam += recibos.count(f.id) && recibos[f.id] == f.numero ? 0 : 1;
                else if (f.tipo == Dito::ReciboDoRelatorio)
                    faltam += doRelatorio.numero.count(f.id) && doRelatorio.numero[f.id] == f.numero ? 0 : 1;
                else if (f.tipo == Dito::Mensalidade)
                    faltam += meses.count({f.id, f.numero, f.ano, f.mes}) ? 0 : 1;
                else
                    faltam += movimentos.count(f.id) ? 0 : 1;
            }
        confere(faltam == 0, no + QStringLiteral("every action told saved is there (%1 of %2 missing)").arg(faltam).arg(feitos));
        // Unique when the set is as large as the list, gapless when the span equals the count.
        // Numbers 1, 2, 4 span 4 with a count of 3 and fail.
        bool seguidos = std::set<int>(numeros.begin(), numeros.end()).size() == numeros.size()
                        && (numeros.empty() || numeros.back() - numeros.front() + 1 == int(numeros.size()));
        const int proximoE = c.scalar(QStringLiteral("SELECT reciboE FROM Config WHERE codstr = '0777'")).toInt();
        // The union's counter must also stand one past the last number: with receipts 1 to 50 it
        // reads 51.
        confere(seguidos && (numeros.empty() || (numeros.front() == 1 && proximoE == numeros.back() + 1)),
                no + QStringLiteral("cash-book receipt numbers unique and gapless (%1 numbers, 1..%2, next %3)")
                         .arg(numeros.size())
                         .arg(numeros.empty() ? 0 : numeros.back())
                         .arg(proximoE));
        bool umDono = true;
        // A number with two members would mean that two payments were given the same receipt
        // number.
        for (const auto &[n, quem] : donos)
            umDono = umDono && quem.size() == 1;
        const int proximoM = c.scalar(QStringLiteral("SELECT recibo FROM Config WHERE codstr = '0777'")).toInt();
        // The keys are distinct and in order, so a first key of 1 and a last key equal to the
        // count leave no gap: 1, 2, 3 has three keys, and the counter must read 4.
        const bool mSeguidos = donos.empty()
                               || (donos.begin()->first == 1 && donos.rbegin()->first == int(donos.size())
                                   && proximoM == int(donos.size()) + 1);
        confere(umDono && mSeguidos, no + QStringLiteral("dues receipt numbers unique and gapless (%1 numbers, next %2)")
                                         .arg(donos.size())
                                         .arg(proximoM));
        const Money saldo = dinheiro(c.scalar(QStringLiteral("SELECT caixa FROM vCaixa WHERE codstr = '0777' AND data = :d"),
                                              {{QStringLiteral("d"), hoje}}));
        // Built from the rows this node holds, so it includes actions with an uncertain outcome
        // that were stored after all.
        const Money vivos = Money::fromReais(100) + somaRecibos + somaMensalidades + somaMovimentos;
        const int dias = c.scalar(QStringLiteral("SELECT COUNT(*) FROM vCaixa WHERE codstr = '0777'")).toInt();
        // Four days are the seeded row of three days ago and one for each day since, today
        // included.
        confere(saldo == vivos && dias == 4,
                no + QStringLiteral("today's balance %1 equals the live postings %2 (told saved: %3; %4 days kept)")
                         .arg(saldo.toDisplay(), vivos.toDisplay(), esperado.toDisplay())
                         .arg(dias));
        // The reported union: its receipts' numbers, and the balance its
        // reports rewrote while they were posted.
        const std::vector<int> &nr = doRelatorio.numeros;
        const int proximoR = c.scalar(QStringLiteral("SELECT reciboE FROM Config WHERE codstr = :c"),
                                      {{QStringLiteral("c"), kUniaoRelatorio}})
                                 .toInt();
        // With no receipts at all the counter must still read 1.
        const bool rSeguidos = std::set<int>(nr.begin(), nr.end()).size() == nr.size()
                               && (nr.empty() || (nr.front() == 1 && nr.back() == int(nr.size())))
                               && proximoR == int(nr.size()) + 1;
        const Money saldoR = dinheiro(c.scalar(QStringLiteral("SELECT caixa FROM vCaixa WHERE codstr = :c AND data = :d"),
                                               {{QStringLiteral("c"), kUniaoRelatorio}, {QStringLiteral("d"), hoje}}));
        // This union takes in nothing but receipts, so the opening balance and their sum are the
        // whole of it.
        const Money vivosR = Money::fromReais(100) + doRelatorio.soma;
        confere(rSeguidos && saldoR == vivosR,
                no + QStringLiteral("the reported union: receipt numbers gapless (%1, next %2), today's balance %3 "
                                    "equals its live receipts %4 (told saved: %5)")
                         .arg(nr.size())
                         .arg(proximoR)
                         .arg(saldoR.toDisplay(), vivosR.toDisplay(), esperadoRelatorio.toDisplay()));
        for (const char *schema : {"SOCIOS2", "COMUM", "Portal"}) {
            QStringList tabelas;
            for (const auto &row : c.select(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                           "WHERE TABLE_SCHEMA = :s AND TABLE_TYPE = 'BASE TABLE' "
                                                           "ORDER BY TABLE_NAME"),
                                            {{QStringLiteral("s"), QString::fromLatin1(schema)}})
                                     .rows)
                tabelas << QStringLiteral("`%1`.`%2`").arg(QLatin1String(schema), row[0].toString());
            // The statement below needs at least one table name.
            if (tabelas.isEmpty())
                continue;
            // The workstations have stopped by now, so the tables stay still and the checksums
            // taken on one node after another can be compared.
            for (const auto &row : c.select(QStringLiteral("CHECKSUM TABLE ") + tabelas.join(QStringLiteral(", "))).rows)
                somas[i][row[0].toString()] = row[1].toString();
        }
    }
    int diferentes = 0;
    // Goes by the first node's tables. One that is missing elsewhere is looked up as an empty text
    // and counts as different.
    for (const auto &[tabela, soma] : somas[0])
        for (std::size_t i = 1; i < somas.size(); ++i)
            if (somas[i][tabela] != soma) {
                ++diferentes;
                std::printf("  checksum of %s differs on node %zu\n", qPrintable(tabela), i + 1);
            }
    // The sizes catch the opposite case, a table that exists on the second or third node but not
    // on the first.
    confere(diferentes == 0 && somas[0].size() == somas[1].size() && somas[0].size() == somas[2].size(),
            QStringLiteral("every table's checksum equal on the three nodes (%1 tables)").arg(somas[0].size()));
    std::printf("\n%s\n", falhas ? "SOME CHECKS FAILED" : "all checks hold");
    return falhas ? 1 : 0;
}
