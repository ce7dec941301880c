/*
 * Runs one job at a time on a worker thread over SociosT. inicia() prepares the connection and
 * lends the stop flag before the thread starts; executa() connects, runs the job and disconnects;
 * para() raises the flag, cuts the link and joins.
 */
#include "app/shell/tarefa_inicial.h"

#include "db/connection.h"
#include "app/dm/frmDM.h"

#include <QDebug>
#include <exception>

namespace qrv::app {

TarefaInicial::~TarefaInicial() { para(); }

void TarefaInicial::inicia(TDM &dm)
{
    if (rodando_.load())
        return;
    if (thread_.joinable())
        thread_.join(); // an earlier run that has ended
    parar_ = false;
    erroPronto_ = false;
    dm.prepareWorkerConnection();
    dm.setWorkerStopFlag(&parar_);
    dm_ = &dm;
    rodando_ = true;
    thread_ = std::thread([this, &dm] { executa(dm); });
}

void TarefaInicial::executa(TDM &dm)
{
    QString falha;
    try {
        if (!parar_.load()) {
            dm.SociosT.connect();
            if (job_)
                job_(dm.SociosT, parar_);
        }
    } catch (const db::Error &e) {
        falha = e.text();
    } catch (const std::exception &e) {
        falha = QString::fromUtf8(e.what());
    }
    dm.SociosT.disconnect();
    // An error that comes after a stop request is dropped, since cutting the link can itself cause
    // one.
    if (!falha.isEmpty() && !parar_.load()) {
        qWarning().noquote() << "Tarefa de início:" << falha;
        // The text is written before its flag, so ultimoErro() never reads it half written.
        erro_ = falha;
        erroPronto_ = true;
    }
    rodando_ = false;
}

void TarefaInicial::para()
{
    parar_ = true;
    // A statement waiting on a silent server would hold the join: cut it.
    if (dm_ && rodando_.load())
        dm_->SociosT.shutdownLink();
    if (thread_.joinable())
        thread_.join();
    if (dm_ && DM == dm_)
        dm_->setWorkerStopFlag(nullptr);
    dm_ = nullptr;
}

QString TarefaInicial::ultimoErro() const { return erroPronto_.load() ? erro_ : QString(); }

} // namespace qrv::app
