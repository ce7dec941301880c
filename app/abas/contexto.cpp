/*
 * Holds the member ids the pages share, signals a change once it is stored, and reads the session
 * afresh from the data module.
 */
#include "app/abas/contexto.h"

#include "app/dm/frmDM.h"

namespace qrv::app {

namespace {
Contexto *atual = nullptr;
}

Contexto *contexto() { return atual; }

Contexto::Contexto(QObject *parent) : QObject(parent)
{
    // The first instance stays the shared one while it lives; a second does not displace it.
    if (!atual)
        atual = this;
}

Contexto::~Contexto()
{
    if (atual == this)
        atual = nullptr;
}

void Contexto::setIdSocio(const QString &id)
{
    if (id == idSocio_)
        return;
    idSocio_ = id;
    emit idSocioMudou(id);
}

void Contexto::setIdSocioFin(const QString &id)
{
    if (id == idSocioFin_)
        return;
    idSocioFin_ = id;
    emit idSocioFinMudou(id);
}

Sessao Contexto::sessao() const { return DM ? DM->sessao() : Sessao{}; }

} // namespace qrv::app
