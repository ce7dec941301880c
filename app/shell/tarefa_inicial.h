#pragma once
// The start-up task of the main window: a job that runs on its own thread
// over the data module's second connection (SociosT), started at the end of
// the window's first showing and stopped when the window closes.
//
// The job gets the connection, already connected, and a stop flag that it
// reads between items (between members, for the delinquency recount). The
// same flag is handed to the data module, so a lost-connection question
// pending for the worker is given up when the program closes. para() asks
// the job to stop and waits for its thread; it runs before the data module
// goes away.
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace qrv::db {
class Connection;
}

namespace qrv::app {

class TDM;

class TarefaInicial {
public:
    using Job = std::function<void(db::Connection &sociosT, const std::atomic<bool> &parar)>;

    TarefaInicial() = default;
    ~TarefaInicial();
    TarefaInicial(const TarefaInicial &) = delete;
    TarefaInicial &operator=(const TarefaInicial &) = delete;

    // The work to run; without one the task starts and ends at once.
    void setJob(Job job) { job_ = std::move(job); }
    // Starts the job on a new thread, over dm's SociosT. Does nothing while
    // an earlier run is still going.
    void inicia(TDM &dm);
    // Asks the job to stop and waits for its thread. Safe to call when
    // nothing runs.
    void para();
    bool emExecucao() const { return rodando_.load(); }
    // The last failure of the job ("" when none), for the log.
    QString ultimoErro() const;

private:
    void executa(TDM &dm);
    Job job_;
    std::thread thread_;
    std::atomic<bool> parar_{false};
    std::atomic<bool> rodando_{false};
    TDM *dm_ = nullptr;
    mutable std::atomic<bool> erroPronto_{false};
    QString erro_;
};

} // namespace qrv::app
