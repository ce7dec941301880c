#pragma once
// An action that must never be done twice: a receipt, a dues payment, a
// bill, a settlement, a pay run... anything that takes a number or moves
// money.
//
//   return app::gravaUmaVez<ReciboEmitido>(c, s, QStringLiteral("Recibo"),
//       [&]() -> Resultado<ReciboEmitido> { ...its own db::Transaction... },
//       [](const ReciboEmitido &r) { return QStringLiteral("O recibo Nº %1 foi salvo.").arg(r.numero); });
//
// The action runs inside db::acao (a lost lock conflict runs it again) and
// inside one transaction that also writes the action's trace: a random
// token of this run in `Gravacoes`. When the link falls while the COMMIT is
// being confirmed (db::ErrorKind::CommitUnknown), the token is looked for on
// the new session:
// - found: the action stands, once; its value is returned with the notice
//   `foiSalvo(valor)` (Resultado::aviso) for the page to show;
// - not found: nothing of it stands; a refusal that says so
//   (nadaFoiGravado()), so the user may press again without a double.
// When even the look-up cannot be made, the CommitUnknown error passes.
// An action found stored is announced then (db/alteracoes.h), as its commit
// would have been.
// A refusal of the action rolls everything back and writes no trace.
//
// An action that sends its writes as one db::Lote takes the trace into that
// block instead of a statement of its own: its function takes a
// `gravacao::Marca &` and calls `marca.poe(lote)` on its last block. A run
// that did not put it gets the trace written after it as before.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/acao.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/lote.h"
#include "db/transaction.h"

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace qrv::app {

// The refusal after an unknown outcome whose action did not stand.
QString nadaFoiGravado();

namespace gravacao {

// A new random token (32 hex digits).
QString novoToken();
// Writes the trace row of the running action (inside its transaction).
void marca(db::Connection &c, const QString &codStr, const QString &token, const QString &acao);
// The trace row as a statement of the action's block.
void marca(db::Lote &l, const QString &codStr, const QString &token, const QString &acao);

// The trace of one run of an action, for the action to put into its block.
class Marca {
public:
    Marca() = default; // inside a caller's action: nothing to put
    Marca(QString codStr, QString token, QString acao)
        : codStr_(std::move(codStr)), token_(std::move(token)), acao_(std::move(acao)), ativa_(true)
    {
    }
    // Adds the trace row to `l` (the run's last block, inside its
    // transaction); once per run.
    void poe(db::Lote &l)
    {
        if (!ativa_ || posta_)
            return;
        marca(l, codStr_, token_, acao_);
        posta_ = true;
    }
    bool posta() const { return posta_; }

private:
    QString codStr_, token_, acao_;
    bool ativa_ = false;
    bool posta_ = false;
};

// Whether the action of `token` stands. Waits for the lock of a trace row
// still held by the fallen session, so the answer is final; throws
// db::Error when the server cannot be asked.
bool gravado(db::Connection &c, const QString &token);
// Clears the union's traces older than a week (a statement of its own, run
// when a session ends; a failure is of no matter).
void limpaAntigas(db::Connection &c, const QString &codStr);

} // namespace gravacao

template <class T, class F>
Resultado<T> gravaUmaVez(db::Connection &c, const Sessao &s, const QString &acao, F &&f,
                         const std::function<QString(const T &)> &foiSalvo)
{
    constexpr bool comMarca = std::is_invocable_v<F &, gravacao::Marca &>;
    // Inside a caller's transaction, the caller's action is the one traced.
    if (c.inTransaction()) {
        if constexpr (comMarca) {
            gravacao::Marca nenhuma;
            return f(nenhuma);
        } else {
            return f();
        }
    }
    const QString token = gravacao::novoToken();
    std::optional<Resultado<T>> confirmando;
    QStringList escritas; // what the action wrote, for the pages to hear of
    try {
        return db::acao(c, [&]() -> Resultado<T> {
            confirmando.reset();
            db::Transaction tx(c);
            gravacao::Marca marca(s.codStr, token, acao);
            Resultado<T> feito = [&] {
                if constexpr (comMarca)
                    return f(marca);
                else
                    return f();
            }();
            if (!feito)
                return feito; // rolled back with everything else
            if (!marca.posta())
                gravacao::marca(c, s.codStr, token, acao);
            confirmando = feito;
            escritas = c.alteracoes().pendentes();
            tx.commit();
            return feito;
        });
    } catch (const db::Error &e) {
        if (e.kind() != db::ErrorKind::CommitUnknown || !confirmando)
            throw;
        bool ficou = false;
        try {
            ficou = gravacao::gravado(c, token);
        } catch (const db::Error &) {
            throw e;
        }
        if (!ficou)
            return recusa(nadaFoiGravado());
        // The lost answer announced nothing: the pages hear of it now.
        c.alteracoes().anunciaGravadas(escritas);
        Resultado<T> r = std::move(*confirmando);
        if (foiSalvo)
            r.avisa(foiSalvo(r.valor()));
        return r;
    }
}

} // namespace qrv::app
