#pragma once
// Removal of a member: DADOS.status from "A" to the reason's letter and the
// removal date in DADOS.modificacao; nothing else of the member changes.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace qrv::members {

// 'Falecimento', 'Mudança de Sindicato', 'Desligou-se do Movimento
// Sindical', 'Outros' by item index: "F", "M", "X", "O"; empty otherwise.
QString letraExclusao(int motivo);

// Removes the live member `idSocio` of the session's union with the reason's item index and the
// date at 00:00:00, and writes the audit row with `nome` trimmed, as one
// transaction.
Resultado<> excluiSocio(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, int motivo,
                        const QDate &data, const QString &nome);

} // namespace qrv::members
