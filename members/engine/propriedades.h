#pragma once
// What a member owns and grows: possessions (POSSES), livestock (CRIACOES),
// rural properties (PROPRIEDADES) and their crops (CULTURAS). Rows are
// deleted outright; a property goes with its crops. No audit rows.
// Areas are whole hundredths of a hectare (1050 = 10,50 ha).
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QString>
#include <cstdint>

namespace qrv::members {

// The member's rows (:idSocio) and the crops of one property (:idProp).
inline constexpr char textoPosses[] = "SELECT * FROM POSSES WHERE idSocio = :idSocio ORDER BY id";
inline constexpr char textoCriacoes[] = "SELECT * FROM CRIACOES WHERE idSocio = :idSocio ORDER BY id";
inline constexpr char textoPropriedades[] = "SELECT * FROM PROPRIEDADES WHERE idSocio = :idSocio ORDER BY id";
inline constexpr char textoOcupacao[] = "SELECT * FROM CULTURAS WHERE idProp = :idProp ORDER BY id";

struct Posse {
    QString tipo, descricao;
    std::int64_t quantidade = 0;
    unsigned edicao = 0;  // the row's `edicao` as it was loaded (edits only)
};
struct Criacao {
    QString tipo;
    std::int64_t quantidade = 0;
    unsigned edicao = 0;  // the row's `edicao` as it was loaded (edits only)
};
struct Propriedade {
    QString itr, incra, tipo, matricula;  // tipo "PRÓPRIA", "ARRENDADA", "COMODATO"
    std::int64_t centesimos = 0;
    unsigned edicao = 0;  // the row's `edicao` as it was loaded (edits only)
};
struct Cultura {
    QString tipo;
    std::int64_t centesimos = 0;
    int safra = -1;  // -1 none, 0 'Safra', 1 'Safrinha'
    unsigned edicao = 0;  // the row's `edicao` as it was loaded (edits only)
};

// The tenure text of 'Própria', 'Arrendada', 'Comodato' by item index.
QString tipoPropriedade(int indice);

// Adds a row for member `idSocio` (0: none open) of the session's union;
// returns its id. A crop needs a property of such a member.
Resultado<std::uint64_t> incluiPosse(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const Posse &p);
Resultado<std::uint64_t> incluiCriacao(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const Criacao &p);
Resultado<std::uint64_t> incluiPropriedade(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio,
                                           const Propriedade &p);
Resultado<std::uint64_t> incluiCultura(db::Connection &c, const app::Sessao &s, std::uint64_t idProp, const Cultura &p);

// A grid's edited row written back by its id while it is still as it was
// loaded (`edicao`): refused when the row is gone, and with
// textoCadastroAlterado() when another workstation saved it meanwhile.
Resultado<> alteraPosse(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Posse &p);
Resultado<> alteraCriacao(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Criacao &p);
Resultado<> alteraPropriedade(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Propriedade &p);
Resultado<> alteraCultura(db::Connection &c, const app::Sessao &s, std::uint64_t id, const Cultura &p);

enum class Tabela { Posses, Criacoes, Propriedades, Culturas };
// Deletes one row of a member of the session's union (a property with its
// crops, in one transaction).
Resultado<> exclui(db::Connection &c, const app::Sessao &s, Tabela t, std::uint64_t id);

// The four total panels, "15,00" with the system's separator, empty over no row.
struct Totais {
    QString propriedades;  // Panel35
    QString geral;         // Panel36
    QString safra;         // Panel37
    QString safrinha;      // Panel44
};
// The totals of member `idSocio` with the crops of its property `idPropAtual` (0: none), in one trip.
Totais totalizaCulturas(db::Connection &c, std::uint64_t idSocio, std::uint64_t idPropAtual);

// Everything the 'Posses e Culturas' sub-page shows of member `idSocio`, in
// one trip: the rows of its four lists (textoPosses, textoCriacoes,
// textoPropriedades; textoOcupacao of the property at row
// `linhaPropriedade` of its list, the last when there are fewer, whose id
// is `propriedade`, 0 when it has none) and the totals with that property.
struct FichaPosses {
    db::ResultSet posses, criacoes, propriedades, culturas;
    std::uint64_t propriedade = 0;
    Totais totais;
};
FichaPosses lePosses(db::Connection &c, std::uint64_t idSocio, int linhaPropriedade);

// Hundredths of a hectare as the panels and the editors show them ("10,50").
QString textoHectares(std::int64_t centesimos);

} // namespace qrv::members
