#pragma once
// The data module: both database connections, every named query, data
// source and memory table the forms use, the session of the logged-in user,
// the audit log and the lost-connection question.
#include "app/engine/sessao.h"
#include "db/connection.h"
#include "db/dataset_model.h"
#include "core/machine_settings.h"
#include "db/memtable.h"
#include "db/query.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qrv::app {

class TDM : public QObject {
    Q_OBJECT
public:
    // Creates the connections (Socios connects at once with the stored
    // parameters, as the program starts) and every query.
    explicit TDM(const MachineSettings &settings, bool connectNow = true, QObject *parent = nullptr);
    ~TDM() override;

    const MachineSettings &settings() const { return settings_; }

    // Connections.
    db::Connection Socios{QStringLiteral("Socios")};
    db::Connection SociosT{QStringLiteral("SociosT")};

    // Points Socios at another server, port and database (the login does
    // this with the session's settings) and reconnects.
    void repoint(const QString &server, const QString &port, const QString &database);
    // Gives SociosT the server, port, database and account that Socios uses
    // now; the worker calls it when it starts.
    void prepareWorkerConnection();

    // The logged-in user's session, as the engines take it.
    const Sessao &sessao() const { return sessao_; }
    // Takes the session of a good login: its union's settings are opened
    // for it, its log and log view set on it (read when shown).
    void abreSessao(const Sessao &s);
    // Changes the session's value alone, opening nothing (tests set up their
    // session with it).
    void mudaSessao(const Sessao &s) { sessao_ = s; }
    // The server the session works on, as the registry keeps it.
    const QString &servidor() const { return servidor_; }
    const QString &porta() const { return porta_; }
    const QString &base() const { return base_; }
    void setServidor(const QString &servidor, const QString &porta, const QString &base);
    // The program's version, and the look the user chose at the login.
    int ver() const { return ver_; }
    void setVer(int ver) { ver_ = ver; }
    int aparencia() const { return aparencia_; }
    void setAparencia(int aparencia) { aparencia_ = aparencia; }

    // Every named query, by name (nullptr for an unknown name).
    db::Query *query(const QString &name) const;
    // The catalogue in its order.
    const std::vector<db::Query *> &queries() const { return order_; }
    // A data source by name ("dtsUsuarios"), nullptr if none.
    db::DataSetModel *dataSource(const QString &name) const;
    // A model of its own over a data source's data set for one view (grid,
    // lookup), owned by `owner`: views on one data source share its rows
    // and current row but each shows its own columns. nullptr if none.
    db::DataSetModel *view(const QString &name, QObject *owner) const;
    db::MemTable *memTable(const QString &name) const;

    // Scratch queries and the queries this module's own code uses.
    db::Query *qryGeral = nullptr;
    db::Query *qryGeral2 = nullptr;
    db::Query *qryGeral3 = nullptr;
    db::Query *qryLog = nullptr;
    db::Query *relLog = nullptr;
    db::MemTable *mtProdutosS = nullptr;
    db::MemTable *mtProdutosE = nullptr;

    // Opens the member-detail queries for no member and the union's shared
    // lists for codStr, in the start-up order. Queries whose statements
    // have not been written are skipped; the histories (lidasAoMostrar) get
    // their parameters and are read by the page that shows them.
    void abreConsultas();
    // The start-up order of abreConsultas(), for tests.
    static QStringList ordemAbertura();
    // The histories read when shown, a page of rows at a time (the log view
    // relLog too).
    static QStringList lidasAoMostrar();
    static constexpr int kPaginaHistorico = 200;

    // Appends one audit row; dados is cut to its column's 100 characters.
    // Errors reach the caller. The log view (relLog) is read again only
    // when it is shown.
    void gravaLog(const QString &codstr, int user, const QString &acao, const QString &modulo,
                  const QString &dados);

    // The recovery event of both connections: asks whether to reconnect.
    // From a worker thread the question is asked on the main thread while
    // the worker waits. "Não" runs the terminate action (closing the main
    // window), and the interrupted statement fails.
    bool SociosRecover(db::Connection &c, const db::Error &e);
    void setTerminateAction(std::function<void()> f) { terminate_ = std::move(f); }
    // A worker that is asked to stop gives up a pending question.
    void setWorkerStopFlag(const std::atomic<bool> *flag) { workerStop_ = flag; }

private:
    void build();
    MachineSettings settings_;
    Sessao sessao_;
    QString servidor_, porta_, base_;
    int ver_ = 0;
    int aparencia_ = 0;
    std::map<QString, db::Query *> byName_;
    std::vector<db::Query *> order_;
    std::map<QString, db::DataSetModel *> sources_;
    std::map<QString, db::MemTable *> memTables_;
    std::function<void()> terminate_;
    const std::atomic<bool> *workerStop_ = nullptr;
};

// The one data module of the program (set while it exists).
extern TDM *DM;

} // namespace qrv::app
