#pragma once
// The union's entry counter (table CONTROLE): one row per union with the
// moment of the last start of the main window, of the last orderly exit,
// the number of entries and the program version of the last entry.
#include "app/engine/sessao.h"

#include <QString>

namespace qrv::db {
class Connection;
}

namespace qrv::app {

// One entry: creates the union's row with vezes 1 or adds 1 to it (a NULL
// counts 0), with entrada now and versao the program's version. One
// statement, so two workstations starting at once both count.
void registraEntrada(db::Connection &c, const QString &codstr, int versao);
// The orderly exit: saida now.
void registraSaida(db::Connection &c, const QString &codstr);
// The end of the session: the exit and its log row, together or not at all;
// then the union's week-old traces of actions done once (app/engine/gravacao.h).
void encerraSessao(db::Connection &c, const Sessao &s);

} // namespace qrv::app
