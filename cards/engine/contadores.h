#pragma once
// Card counters, the detailed card list and the provisional card's texts.
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace qrv::spreadsheet {
class SheetWriter;
}

namespace qrv::cards {

// Requested, at the printer, dispatched and delivered cards: members
// (ss, sc, sa, se) then employees (cs, cc, ca, ce).
using Contadores = std::array<qlonglong, 8>;

// Both tables counted in one statement: live members' and active
// employees' requests of the union, by status 1 to 4.
Contadores contaCartoes(db::Connection &c, const QString &codStr);

// The message of the 'Pedir Cartão' buttons.
QString mensagemPedirCartao(const QString &host);

enum class OrdemRelacao { Nome, Situacao, Tipo };

struct RelacaoCartoes {
    std::vector<QString> campos;   // Situacao, Tipo, data, nome, matricula, cpf
    std::vector<std::vector<QVariant>> linhas;
};

// The statement of the detailed list (parameter :codstr).
QString comandoRelacao(OrdemRelacao o);
RelacaoCartoes relacaoCartoes(db::Connection &c, const QString &codStr, OrdemRelacao o);

// Header in bold, each row as text ("dd/MM/yyyy hh:mm:ss" for the date),
// each column fitted.
void exportaRelacao(spreadsheet::SheetWriter &sheet, const RelacaoCartoes &r);

// The provisional card's validity: two calendar months on, as the month's
// Portuguese name and the year ("fevereiro 2025").
QString validadeProvisorio(const QDate &hoje);

} // namespace qrv::cards
