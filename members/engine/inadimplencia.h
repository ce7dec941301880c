#pragma once
// The members' good-standing flag DADOS.inadimplente (1 in good standing,
// 0 delinquent): the rule, the moments at which it is recomputed and stored,
// and the recomputations themselves. Screens and lists read the stored flag.
#include "db/connection.h"
#include "db/lote.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

namespace qrv::members {

// When the flag is recomputed.
enum class Momento {
    SalvaSocio,        // an existing member saved on the 'Sócios' page
    NovoSocio,         // a new member stored
    TarefaInicial,     // the start-up task, every live member of the union
    ListasSituacao,    // before the 'Inadimplentes' and 'Em Dia' lists
    AposPagamento,     // after a dues payment is stored
    AposExclusao,      // after a dues receipt is deleted
};

// How a moment treats member types and members without dues rows.
struct Variante {
    Momento momento;
    // Types 'Convênio' (1) and 'Assalariado' (2): written as 1 without
    // computing (isentaComoUm), or left as they are (pulaIsentos).
    bool isentaComoUm;
    bool pulaIsentos;
    // Type 1 alone set to 1 after the computation (the lists' moment).
    bool convenioFicaUm;
    // A member with no live dues row gets 0 without comparing.
    bool semLinhasDaZero;
};

// The table of moments.
const Variante &variante(Momento m);

// The rule: good standing when paid + tolerance >= expected.
inline int regra(std::int64_t pagos, std::int64_t esperados, int tolerancia)
{
    return pagos + tolerancia >= esperados ? 1 : 0;
}
// The rule under a moment's variant (exemptions by type aside).
int regra(const Variante &v, std::int64_t pagos, std::int64_t esperados, int tolerancia);

// The union's tolerance in months (Config.meses; 2 when the union has no row).
int toleranciaMeses(db::Connection &c, const QString &codStr);

// The member query: live dues rows (tot) and ePraTer (etot) of one member.
struct Contagem {
    std::int64_t tot = 0;
    std::int64_t etot = 0;
};
Contagem contaMensalidades(db::Connection &c, std::uint64_t idSocio);

// The flag a member gets at `m` (SalvaSocio, NovoSocio, AposPagamento,
// AposExclusao) without storing it. A type-1 or type-2 member at a moment
// that exempts it runs no query.
int flagDoSocio(db::Connection &c, Momento m, std::uint64_t idSocio, int tipoSocio, int tolerancia);

// One-member recomputation after a payment or a deletion: one statement that
// counts, compares and stores. Returns the stored flag.
int recalculaSocio(db::Connection &c, Momento m, std::uint64_t idSocio, int tolerancia);

// The same as statements of an action's block (inside its transaction),
// counting the rows the block has written before them.
void recalculaSocio(db::Lote &l, Momento m, std::uint64_t idSocio, int tolerancia);

// Every member row of the union, whatever its status, in one transaction:
// computed by the rule, members without live rows at 0, every type-1 member
// at 1. The dues are read without locking and only the flags that change
// are written, each by the member's key, so a payment beside it never
// deadlocks with it. A failure leaves every flag as it was.
void atualizaInadimplentes(db::Connection &c, const QString &codStr, int tolerancia);

// The start-up recomputation of every live member of types other than 1 and
// 2, in batches of members by id: each batch reads its members' dues
// without locking, then writes each flag that changed by the member's key,
// a single statement on one member row (never a lock a payment waits for
// across members). Stops between batches when `parar` is set. A batch cut
// off by a lost link (after the user chose to reconnect) or by a lock
// conflict is run again; a batch that fails otherwise keeps its flags, the
// walk goes on with the rest of the union and the first failure then
// reaches the caller. A link the user gave up ends the walk at once.
// Returns the number of batches run.
int recalculaNaPartida(db::Connection &c, const QString &codStr, int tolerancia,
                       const std::atomic<bool> &parar, int tamanhoLote = 500);

// The start-up task's job over its own connection, with the union and the
// tolerance taken before the task starts. It shows nothing and writes no
// log row; a refused statement is reported to the task's runner (which
// records it) after the walk has gone through the rest of the union. A lost
// link is the data module's question: "Sim" runs the cut-off batch again,
// "Não" ends the job (and the data module closes the window).
std::function<void(db::Connection &, const std::atomic<bool> &)> tarefaDaPartida(QString codStr, int tolerancia);

// The same in one statement, for comparison (benchmark and tests).
void recalculaNaPartidaDeUmaVez(db::Connection &c, const QString &codStr, int tolerancia);

} // namespace qrv::members
