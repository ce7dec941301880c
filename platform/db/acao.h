#pragma once
// An action run again when it lost a lock conflict.
//
//   return db::acao(conn, [&] {
//       db::Transaction tx(conn);
//       ...                      // the action's statements
//       tx.commit();
//       return resultado;
//   });
//
// A deadlock, a lock wait that timed out or a cluster's certification
// failure (ErrorKind::Conflict) undoes the action's transaction; the server
// stored nothing of it, so the whole action runs again, up to three more
// times, before the error reaches the user (whose message then says that
// another workstation held the same rows). Every other error passes at once.
//
// Called while a transaction is already open on the connection, it runs the
// action once: the outermost action is the one that runs again. The action
// must therefore be safe to run from its start: it reads what it needs inside
// its transaction and shows nothing to the user before it returns.
#include "db/connection.h"
#include "db/error.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace qrv::db {

inline constexpr int kAcaoRepeticoes = 3;

namespace detalhe {
inline thread_local int vezesDaUltimaAcao = 0;
}

// How many times this thread's last outermost action ran (1 when it went
// through at once): lets a test tell a conflict shown after its runs again
// from one shown before them.
inline int vezesDaUltimaAcao() { return detalhe::vezesDaUltimaAcao; }

// `repeticoes`: how many more runs at most (three by rule; more where many
// workstations are known to meet on the same first row).
template <typename F>
decltype(auto) acao(Connection &c, F &&f, int repeticoes = kAcaoRepeticoes)
{
    if (c.inTransaction())
        return f();
    for (int vez = 0;; ++vez) {
        detalhe::vezesDaUltimaAcao = vez + 1;
        try {
            return f();
        } catch (const Error &e) {
            if (e.kind() != ErrorKind::Conflict || vez >= repeticoes || c.inTransaction())
                throw;
        }
        // An uneven pause that doubles at each run (up to 25, 50, 100… ms), so
        // the workstations that met spread out instead of meeting again: on a
        // cluster every workstation writing the union's counter or balance at
        // once conflicts with the others.
        thread_local std::minstd_rand sorteio{std::random_device{}()};
        const unsigned janela = 25u << std::min(vez, 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + sorteio() % janela));
    }
}

} // namespace qrv::db
