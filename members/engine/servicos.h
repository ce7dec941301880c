#pragma once
// Services rendered to members (Servicos) of the shared kinds (TipoServicos),
// the period filter of their list and the statement's date text.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace qrv::members {

// The period filter: no first date lists every service; a first date alone
// the services of that calendar day; both the services between them. An
// undated service is never listed under a filter.
struct FiltroServicos {
    QDate de, ate;
};
// The member's services (:idSocio, :codstr) with the kind's name (`Servico`).
inline constexpr char textoServicos[] =
    "SELECT Servicos.*, TipoServicos.servico AS Servico FROM Servicos "
    "LEFT JOIN TipoServicos ON TipoServicos.id = Servicos.idServico "
    "WHERE Servicos.idSocio = :idSocio AND Servicos.codStr = :codstr";
inline constexpr char textoTipoServicos[] = "SELECT * FROM TipoServicos WHERE status = 0 ORDER BY servico";
// With the filter's condition and the list's order.
QString sqlServicos(const FiltroServicos &f = {});
// Binds the filter's dates (:de, :ate) when it names them.
void parametrosFiltro(db::Params &p, const FiltroServicos &f);

// Records a service of kind `idServico` (0: none chosen) at `quando` (no
// date: NULL) for the member, who must be of the session's union; returns
// its id.
Resultado<std::uint64_t> cadastraServico(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio,
                                         std::uint64_t idServico, const std::optional<QDateTime> &quando,
                                         const QString &obs);
// Deletes one service of the union.
Resultado<> excluiServico(db::Connection &c, const app::Sessao &s, std::uint64_t id);

// The union's texts and logo for the statement's heading: the federation's
// logo (settings row "9999") when the union's row has usaTarvenna set, else
// its own; both read by their own statement.
struct CabecalhoServicos {
    QString nome, endereco, cnpj;  // "RUA A - CEP 85900-000 - TOLEDO", "CNPJ 12..."
    QByteArray logo;               // empty: no picture
};
CabecalhoServicos leCabecalhoServicos(db::Connection &c, const QString &codStr);

// "05 de março de 2024, às 10:00h", whatever the locale.
QString dataServico(const QDateTime &d);
// "Você deseja excluir o Serviço " + kind + "?"
QString perguntaExcluiServico(const QString &servico);

} // namespace qrv::members
