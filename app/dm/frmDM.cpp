/*
 * Builds the program's named queries, data sources and memory tables over two database
 * connections, and keeps the session whose union code is bound to them. The constructor gives both
 * connections the same parameters, builds the objects from queryCatalogue() and may then connect
 * Socios; the catalogue's worker queries run on SociosT. The session must be stored, by
 * abreSessao() or mudaSessao(), before abreConsultas() binds and opens the start-up lists. When
 * either connection is lost, its handler ends in SociosRecover(), which asks the user from
 * whichever thread the failure came.
 */
#include "app/dm/frmDM.h"
#include "app/engine/log.h"

#include "app/dm/catalogue.h"
#include "core/prompt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QThread>
#include <chrono>
#include <future>

namespace qrv::app {

TDM *DM = nullptr;

namespace {

const char *const kRecoverQuestion =
    "Conexão com o banco de dados perdida, verifique sua rede/internet. Tentar reconectar?";

// The catalogue keeps initial parameters as text, so the type is chosen here: "-1" is bound as the
// integer -1, "abc" as text. Text made only of digits therefore loses its leading zeros: "007"
// becomes 7.
db::Value initialValue(const char *text)
{
    const QString s = QString::fromUtf8(text);
    bool ok = false;
    const long long n = s.toLongLong(&ok);
    return ok ? db::Value(n) : db::Value(s);
}

// Without an application object there is no event loop to post a question to, so that case counts
// as the main thread and the prompt is called directly.
bool onMainThread()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Declared ahead because build() needs the list; the definition is further down, in the same
// unnamed namespace.
const QStringList &historicos();

} // namespace

TDM::TDM(const MachineSettings &settings, bool connectNow, QObject *parent)
    : QObject(parent), settings_(settings)
{
    // Both connections start from this one set of parameters. Only Socios may be connected here;
    // SociosT just holds its copy, which prepareWorkerConnection() replaces with whatever Socios
    // uses by then.
    db::ConnectionParams p;
    p.host = settings_.defaultServer;
    p.otherHosts = settings_.otherServerList();
    p.user = settings_.dbUser;
    p.password = settings_.dbPassword;
    p.database = QStringLiteral("SOCIOS2");
    p.unixSocket = settings_.dbSocket;
    p.tls = settings_.dbTls;
    p.tlsCa = settings_.dbTlsCa;
    Socios.setParams(p);
    SociosT.setParams(p);
    auto recover = [this](db::Connection &c, const db::Error &e) { return SociosRecover(c, e); };
    Socios.setRecoverHandler(recover);
    SociosT.setRecoverHandler(recover);
    // build() binds each query to one of the two connections by reference, and needs no open
    // connection for it. Connecting comes last, when the recovery handlers, the queries and DM are
    // all in place.
    build();
    DM = this;
    if (connectNow)
        Socios.connect();
}

TDM::~TDM()
{
    // A module built later takes DM over, so destroying an earlier one must not clear the pointer
    // to the newer.
    if (DM == this)
        DM = nullptr;
}

void TDM::build()
{
    // Each definition becomes one query, on SociosT when it is marked for the worker and on Socios
    // otherwise. A worker query must not be moved to Socios lightly, as the two connections are
    // what keeps the worker's statements apart from the forms'.
    for (const QueryDef &def : queryCatalogue()) {
        const QString name = QString::fromLatin1(def.name);
        auto *q = new db::Query(def.worker ? SociosT : Socios, name, QString::fromUtf8(def.sql), this);
        for (const InitialParam &ip : def.initial)
            q->setParam(QString::fromLatin1(ip.name), initialValue(ip.value));
        // Keys are stored in lower case because query() lowers the name it is given. If two
        // definitions shared a name, the later would win the lookup while order_ would keep both.
        byName_[name.toLower()] = q;
        order_.push_back(q);
        // One definition can name several data sources separated by spaces: "dtsA dtsB" gives two
        // models over the same query, so both follow the same rows.
        for (const QString &ds : QString::fromLatin1(def.dataSources).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            sources_[ds.toLower()] = new db::DataSetModel(*q, this);
    }
    qryGeral = query(QStringLiteral("qryGeral"));
    qryGeral2 = query(QStringLiteral("qryGeral2"));
    qryGeral3 = query(QStringLiteral("qryGeral3"));
    // A history missing from the catalogue is passed over, but relLog below is used without a
    // test, so the catalogue must define it.
    for (const QString &name : historicos())
        if (db::Query *q = query(name))
            q->setPagina(kPaginaHistorico);
    qryLog = query(QStringLiteral("qryLog"));
    relLog = query(QStringLiteral("relLog"));
    relLog->setPagina(kPaginaHistorico);

    using db::ColumnType;
    // The two product tables share this layout but not their rows: each MemTable is built from the
    // list separately.
    const std::vector<db::MemTable::FieldDef> produtos = {
        {QStringLiteral("quantidade"), ColumnType::Int, 0},
        {QStringLiteral("valor"), ColumnType::Decimal, 0},
        {QStringLiteral("idRubrica"), ColumnType::Int, 0},
        {QStringLiteral("descricao"), ColumnType::Text, 50},
        {QStringLiteral("adicional"), ColumnType::Text, 50},
        {QStringLiteral("idEmpresa"), ColumnType::Int, 0},
        {QStringLiteral("dContabil"), ColumnType::Text, 20},
    };
    mtProdutosS = new db::MemTable(QStringLiteral("mtProdutosS"), produtos, this);
    mtProdutosE = new db::MemTable(QStringLiteral("mtProdutosE"), produtos, this);
    // These keys are typed in lower case by hand, since memTable() and dataSource() lower the name
    // before they search. A key with a capital letter would never be found.
    memTables_[QStringLiteral("mtprodutoss")] = mtProdutosS;
    memTables_[QStringLiteral("mtprodutose")] = mtProdutosE;
    sources_[QStringLiteral("dtsmtprodutoss")] = new db::DataSetModel(*mtProdutosS, this);
    sources_[QStringLiteral("dtsmtprodutose")] = new db::DataSetModel(*mtProdutosE, this);
}

db::Query *TDM::query(const QString &name) const
{
    const auto it = byName_.find(name.toLower());
    return it == byName_.end() ? nullptr : it->second;
}

// The named source only serves to find the data set; each call makes a new model over it, so a
// caller should keep the one it got.
db::DataSetModel *TDM::view(const QString &name, QObject *owner) const
{
    const db::DataSetModel *source = dataSource(name);
    return source ? new db::DataSetModel(source->dataSet(), owner) : nullptr;
}

db::DataSetModel *TDM::dataSource(const QString &name) const
{
    const auto it = sources_.find(name.toLower());
    return it == sources_.end() ? nullptr : it->second;
}

db::MemTable *TDM::memTable(const QString &name) const
{
    const auto it = memTables_.find(name.toLower());
    return it == memTables_.end() ? nullptr : it->second;
}

void TDM::repoint(const QString &server, const QString &port, const QString &database)
{
    db::ConnectionParams p = Socios.params();
    p.host = server;
    // Text that is empty, not a number or "0" converts to 0 and falls back to 3306, MySQL's
    // standard port; "3307" is used as it is.
    p.port = port.toUInt() ? port.toUInt() : 3306;
    p.database = database;
    // A local socket only serves the default server it was set up for, and
    // the other servers stand in for the default one only.
    if (server != settings_.defaultServer) {
        p.unixSocket.clear();
        p.otherHosts.clear();
    } else {
        p.otherHosts = settings_.otherServerList();
    }
    Socios.setParams(p);
    Socios.connect();
}

void TDM::prepareWorkerConnection()
{
    // Only copies the parameters and opens nothing. It must run after repoint(), or the worker
    // would go to the server used before it.
    SociosT.setParams(Socios.params());
}

namespace {

// The open member's details, opened for no member.
const QStringList &detalhesDoSocio()
{
    // This list has two uses: ordemAbertura() puts it first, and abreConsultas() tests membership
    // in it to decide which parameters get -1. Adding a name here changes both.
    static const QStringList names = {
        QStringLiteral("qryPropriedades"), QStringLiteral("qryOcupacao"), QStringLiteral("qryDependentes"),
        QStringLiteral("qryPosses"), QStringLiteral("qryCriacoes"), QStringLiteral("qryDados"),
        QStringLiteral("qryAnexosF"), QStringLiteral("qryFinanceiro")};
    return names;
}

} // namespace

QStringList TDM::ordemAbertura()
{
    return detalhesDoSocio() + QStringList{
        // The union's shared lists.
        QStringLiteral("qryConsulta3"), QStringLiteral("qryConsulta2"), QStringLiteral("qryConsulta"),
        QStringLiteral("qryPessoasConsulta"), QStringLiteral("qryPessoasSTR"), QStringLiteral("qrySociosConsulta"),
        QStringLiteral("qryEmpresasConsulta"), QStringLiteral("qryContasEntrada"), QStringLiteral("qryContasSaida"),
        QStringLiteral("qryConta"), QStringLiteral("qryPessoas"), QStringLiteral("qryEmpresas"),
        QStringLiteral("qryProdutosS"), QStringLiteral("qryProdutosE"), QStringLiteral("qryProdutosN"),
        QStringLiteral("qryRecibosS"), QStringLiteral("qryRecibosE"), QStringLiteral("qryRecibosA"),
        QStringLiteral("qryNotas"), QStringLiteral("qryNotasA"), QStringLiteral("qryFolha"),
        QStringLiteral("qrySalarios"), QStringLiteral("qryAdiantamentos"), QStringLiteral("Fluxo"),
        QStringLiteral("qryExclui"), QStringLiteral("qryUsuarios"), QStringLiteral("qryVCaixa"),
        QStringLiteral("qryAdicional"), QStringLiteral("qryMovimentaT"), QStringLiteral("qryMovimentaE"),
        QStringLiteral("qryPedidosS"), QStringLiteral("qryPedidos"), QStringLiteral("qryEspecies"),
        QStringLiteral("qryControle"), QStringLiteral("qryFunc"), QStringLiteral("qryServicos"),
        QStringLiteral("qryHistoricoDelete"), QStringLiteral("qryHistoricoDeleteMensa"),
        QStringLiteral("qryTipoServicos"),
    };
}

namespace {

// The receipt histories: each page that shows one reads it, a page of rows
// at a time, when it is shown.
const QStringList &historicos()
{
    static const QStringList names = {
        QStringLiteral("qryRecibosS"), QStringLiteral("qryRecibosE"), QStringLiteral("qryRecibosA"),
        QStringLiteral("qryHistoricoDelete"), QStringLiteral("qryHistoricoDeleteMensa")};
    return names;
}

// The lists whose pages read their own copy when shown (the cash book's,
// the agreements', the member record's sub-pages): the data module's is set
// for the union and read only by whoever asks for it.
const QStringList &lidasPelasPaginas()
{
    static const QStringList names = {
        QStringLiteral("qryPropriedades"), QStringLiteral("qryOcupacao"), QStringLiteral("qryPosses"),
        QStringLiteral("qryCriacoes"), QStringLiteral("qryAnexosF"),
        QStringLiteral("qryPessoasConsulta"), QStringLiteral("qryPessoasSTR"), QStringLiteral("qrySociosConsulta"),
        QStringLiteral("qryEmpresasConsulta"), QStringLiteral("qryContasSaida"), QStringLiteral("qryConta"),
        QStringLiteral("qryPessoas"), QStringLiteral("qryEmpresas"), QStringLiteral("qryProdutosS"),
        QStringLiteral("qryProdutosE"), QStringLiteral("qryProdutosN"), QStringLiteral("qryNotas"),
        QStringLiteral("qryNotasA"), QStringLiteral("qryFolha"), QStringLiteral("qrySalarios"),
        QStringLiteral("qryAdiantamentos"), QStringLiteral("Fluxo"), QStringLiteral("qryAdicional"),
        QStringLiteral("qryMovimentaT"), QStringLiteral("qryMovimentaE"), QStringLiteral("qryPedidosS"),
        QStringLiteral("qryPedidos"), QStringLiteral("qryEspecies"),
        // Read where they are first used: the dues page's and the reports
        // page's member lists on entering them, the balance history by the
        // first showing, the counter row by every showing, the users and
        // the services by their dialogs.
        QStringLiteral("qryConsulta2"), QStringLiteral("qryConsulta3"), QStringLiteral("qryVCaixa"),
        QStringLiteral("qryControle"), QStringLiteral("qryUsuarios"), QStringLiteral("qryServicos"),
        QStringLiteral("qryTipoServicos")};
    return names;
}

} // namespace

QStringList TDM::lidasAoMostrar()
{
    // The two lists are kept apart because build() gives a page size to the histories alone.
    // qryLog and relLog are in neither; abreSessao() closes them and sets their union.
    return historicos() + lidasPelasPaginas();
}

void TDM::abreConsultas()
{
    // Needs the session already stored, since the union code comes from sessao_. For example,
    // qryDependentes is bound to member -1 and opened at once, while qryPropriedades gets the same
    // -1 but is only closed and left for its page to read.
    for (const QString &name : ordemAbertura()) {
        db::Query *q = query(name);
        if (!q || !q->hasStatement())
            continue;
        const bool lidaAoMostrar = lidasAoMostrar().contains(name);
        if (lidaAoMostrar)
            q->close(); // a new session's rows are read when shown
        const bool detalhe = detalhesDoSocio().contains(name);
        // The union code is tested first, so a member-detail query still gets the real union and
        // -1 only in its other parameters. In the remaining lists a parameter that is not "codstr"
        // keeps the value it had, apart from those of qryServicos.
        for (const QString &p : q->paramNames()) {
            if (p == QLatin1String("codstr"))
                q->setParam(p, sessao_.codStr);
            else if (detalhe)
                q->setParam(p, -1); // an id no member has
            else if (name == QLatin1String("qryServicos"))
                q->setParam(p, 0); // the services of no member
        }
        if (!lidaAoMostrar)
            q->open();
    }
}

void TDM::gravaLog(const QString &codstr, int user, const QString &acao, const QString &modulo,
                   const QString &dados)
{
    // The app:: prefix is required: inside the class the plain name finds this method, which hides
    // the free function. The row goes through Socios, so it belongs to any transaction open there.
    app::gravaLog(Socios, codstr, user, acao, modulo, dados);
}

void TDM::abreSessao(const Sessao &s)
{
    // The session is copied before anything is read, and codStr below refers to that copy, not to
    // the argument.
    sessao_ = s;
    const QString &codStr = sessao_.codStr;
    db::Query *config = query(QStringLiteral("qryConfig"));
    // Closed before the parameter changes and opened again, so the settings rows are those of the
    // new union and not of the previous login.
    config->close();
    config->setParam(QStringLiteral("codstr"), codStr);
    config->open();
    // The log and its view are set on the union, and read when shown.
    for (db::Query *q : {qryLog, relLog}) {
        q->close();
        q->setParam(QStringLiteral("codstr"), codStr);
    }
    // Both connections are told the union, because statements run on the worker's connection as
    // well as on the main one.
    Socios.alteracoes().setUniao(codStr);
    SociosT.alteracoes().setUniao(codStr);
}

void TDM::setServidor(const QString &servidor, const QString &porta, const QString &base)
{
    // Only records the values for servidor(), porta() and base(); moving the connection is the
    // work of repoint().
    servidor_ = servidor;
    porta_ = porta;
    base_ = base;
}

bool TDM::SociosRecover(db::Connection &, const db::Error &)
{
    const QString question = QString::fromUtf8(kRecoverQuestion);
    if (onMainThread()) {
        const bool yes = prompt().ask(question, QStringLiteral("Confirma"), Buttons::YesNo) == Answer::Yes;
        // The action may not have been set, and calling an empty std::function throws. The "no" is
        // returned after the action has run.
        if (!yes && terminate_)
            terminate_();
        return yes;
    }
    // Worker thread: the main thread asks while this thread waits. A stop
    // request (the program closing) ends the wait with "no".
    struct Shared {
        std::promise<bool> answer;
        std::atomic<bool> abandoned{false};
    };
    // Held by shared_ptr because the worker may give up and return while the queued call has yet
    // to run; the promise and the flag must outlive this stack frame.
    auto shared = std::make_shared<Shared>();
    std::future<bool> result = shared->answer.get_future();
    QMetaObject::invokeMethod(
        this,
        [this, shared, question] {
            bool yes = false;
            // Read when the main thread gets to the call, so a question whose worker has already
            // left is not shown, and the terminate action is not run for it.
            if (!shared->abandoned) {
                yes = prompt().ask(question, QStringLiteral("Confirma"), Buttons::YesNo) == Answer::Yes;
                if (!yes && terminate_)
                    terminate_();
            }
            // Set on every normal path, even when abandoned, because a waiting worker leaves its
            // loop only on this answer or on the stop flag.
            shared->answer.set_value(yes);
        },
        Qt::QueuedConnection);
    // Waits in slices of 100 ms instead of blocking in get(), so a stop request is noticed within
    // about a tenth of a second while the question is still on screen.
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (workerStop_ && workerStop_->load()) {
            shared->abandoned = true;
            return false;
        }
    }
    return result.get();
}

} // namespace qrv::app
