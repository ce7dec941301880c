#pragma once
// What the dues receipt prints: its data read by key (the member by id, the
// union's settings row, the federation's logo from its own row), the 32-column
// text lines of a receipt printer and the texts of the report's objects.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "db/connection.h"
#include "db/lote.h"
#include "members/engine/pagamento.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace qrv::members {

struct DadosRecibo : ImpressaoDoRecibo {
    // The member.
    std::uint64_t idSocio = 0;
    // The receipt.
    int recibo = 0;
    std::uint64_t ultimoId = 0;
    Money total;
    QString listaMeses, formaCurta;
    QDate data;
    QString usuario;
};

// The receipt of a payment: what the payment read for its printing when it
// did (PagamentoGravado::impressao), otherwise the union's row and the
// member's read in one trip.
DadosRecibo leDadosRecibo(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, const PagamentoGravado &g,
                          const QDate &data);
// The reads of the printing as statements of a block (the indexes of their
// le() in `uniao` and `socio`), and their answer.
void leImpressaoDoRecibo(db::Lote &l, const QString &codStr, std::uint64_t idSocio, int &uniao, int &socio);
ImpressaoDoRecibo impressaoDoRecibo(const db::ResultSet &uniao, const db::ResultSet &socio);

// Copies of the text receipt for a print choice: 1, 2, 2 or 0.
int copiasTexto(Vias vias);
// The twelve lines of copy `via` (1 or 2), before centring.
QStringList linhasRecibo(const DadosRecibo &d, int via, const QDateTime &agora);

// The report's memos by name, for the three copies.
std::vector<std::pair<QString, QString>> textosRpRecibo(const DadosRecibo &d);
// The report's pictures that take the logo.
QStringList figurasRpRecibo();
// The bands of copies 2 and 3 and whether each prints.
std::vector<std::pair<QString, bool>> bandasRpRecibo(Vias vias);
// The memos that carry data, which shrink to fit their boxes.
QStringList memosAjustaveis();

} // namespace qrv::members
