#pragma once
// A member's dependants (soft removal: status 1), the dependants' photos
// (AnexosG, one photo row each) and the member's photo (ANEXOS, foto 1, one
// row per member). Photos are JPEG bytes; an empty array means "no picture".
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"
#include "members/engine/ficha.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace qrv::members {

// The live dependants of :idSocio with the sex's name (`sex`).
inline constexpr char textoDependentes[] =
    "SELECT DEPENDENTES.*, CASE sexo WHEN 0 THEN 'MASCULINO' WHEN 1 THEN 'FEMININO' END AS sex "
    "FROM DEPENDENTES WHERE idSocio = :idSocio AND status = 0 ORDER BY nome, id";
inline QString sqlDependentes() { return QString::fromUtf8(textoDependentes); }

// What the panel holds.
// The birth dates a dependant may have.
inline const QDate nascimentoMinimo{1950, 1, 1};
inline const QDate nascimentoMaximo{2070, 1, 1};

struct Dependente {
    std::uint64_t id = 0;  // the row loaded by the double click; 0 for a new one
    QString nome, parentesco, ci, cpf;
    int sexo = -1;         // -1 none chosen, 0 male, 1 female
    QDate nascimento;
    unsigned edicao = 0;   // the row's `edicao` as it was loaded
};

// Stores a dependant of member `idSocio` (0: none open) with its photo when
// `foto` is given (empty bytes clear it), and the audit row, as one
// transaction. A loaded dependant is written only while it is still live
// and as it was loaded (refused with textoCadastroAlterado() when another
// workstation saved it meanwhile: the page loads it again). The member must
// be of the session's union. Returns its id.
Resultado<std::uint64_t> gravaDependente(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio,
                                         const Dependente &d, const std::optional<QByteArray> &foto);

// Marks the dependant removed (while live) and writes the audit row.
Resultado<> excluiDependente(db::Connection &c, const app::Sessao &s, std::uint64_t idDep);

// Deletes the member's spouse row (CONJUGE) by its id; the spouse's
// dependant row stays. Refused when the row is already gone.
Resultado<> removeConjuge(db::Connection &c, const app::Sessao &s, std::uint64_t idConjuge);

// The photo rules: a picture is stored by one upsert; no picture sets an
// existing row's blob to NULL and writes nothing else. Refused for a
// dependant no longer live and for a member of another union.
Resultado<> gravaFotoDependente(db::Connection &c, const app::Sessao &s, std::uint64_t idDep, const QByteArray &jpeg);
Resultado<> gravaFotoSocio(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const QByteArray &jpeg);
// The stored photo, empty when none (the member's: fotoSocio of ficha.h).
QByteArray fotoDependente(db::Connection &c, std::uint64_t idDep);

// The caption of the dependant's card button from its latest card row:
// "Pedir Cartão" without one (or at 0), an empty text for a delivered card
// (status 4, shown as a picture).
QString legendaCartaoDependente(db::Connection &c, std::uint64_t idDep);
// The status of the latest card row; 0 without one.
int statusCartaoDependente(db::Connection &c, std::uint64_t idDep);
// The caption of legendaCartaoDependente for a status.
QString legendaDoCartaoDependente(int status);

// What the 'Dependentes' sub-page shows of its current dependant: the
// status of the latest card row (0 without one) and the photo; one trip.
struct CartaoEFoto {
    int status = 0;
    QByteArray foto;
};
CartaoEFoto cartaoEFotoDependente(db::Connection &c, std::uint64_t idDep);

// The member's live dependants (textoDependentes's rows) and, in the same
// trip, the first one's card and photo (`primeiro` its id, 0 for none).
struct ListaDependentes {
    db::ResultSet lista;
    std::uint64_t primeiro = 0;
    CartaoEFoto doPrimeiro;
};
ListaDependentes leDependentes(db::Connection &c, std::uint64_t idSocio);

} // namespace qrv::members
