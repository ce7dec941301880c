#pragma once
// Deleting a dues receipt and the history of deleted receipts. A receipt's
// rows share idSocio and agrupador; deleting it marks them all, takes its
// cash back out of the balance (dated on its own payment date), recomputes
// the member's good-standing flag and keeps the reason, as one transaction.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace qrv::members {

// The union's deleted dues receipts (:codstr, :tipo) with the member's name,
// restricted to the members matching :socio ("%" all, an id one, "0" none).
inline constexpr char textoHistoricoDeleteMensa[] =
    "SELECT DISTINCT h.*, DADOS.nome FROM HistoricoDelete h "
    "LEFT JOIN FINANCEIRO ON FINANCEIRO.agrupador = h.recibo "
    "LEFT JOIN DADOS ON DADOS.id = FINANCEIRO.idSocio "
    "WHERE h.CodStr = :codstr AND h.tipo = :tipo AND FINANCEIRO.idSocio LIKE :socio "
    "AND DADOS.cod = :codstr AND FINANCEIRO.deletado = 1 ORDER BY h.data DESC, h.id DESC";
inline QString sqlHistoricoDeleteMensa() { return QString::fromUtf8(textoHistoricoDeleteMensa); }

// The live receipt that paid the member's month, and how many live rows it has.
struct ReciboDoMes {
    int recibo = 0;
    int linhas = 0;
};
std::optional<ReciboDoMes> reciboDoMes(db::Connection &c, std::uint64_t idSocio, int ano, int mes);

// "Este mês foi pago em um recibo com mais meses selecionados. ..."
QString perguntaVariosMeses();

// Deletes the member's live receipt `recibo` with the reason (at most 100
// characters) at `momento`. Refused when the receipt is no longer live.
Resultado<> excluiReciboMensalidade(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, int recibo,
                                    const QString &motivo, const QDateTime &momento);

} // namespace qrv::members
