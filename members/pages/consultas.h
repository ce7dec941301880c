#pragma once
// Refreshes a named query of the data module when it is open.
#include "app/dm/frmDM.h"

namespace qrv::members {

inline void atualizaSeAberta(const char *nome)
{
    if (db::Query *q = app::DM->query(QString::fromLatin1(nome)); q && q->isActive())
        q->refresh();
}

} // namespace qrv::members
