#pragma once
// The payroll: the standing list of directors and employees with their two
// salary amounts, the runs that pay the selected rows, and the deletion of a
// payment. A run is one transaction.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <vector>

namespace qrv::cashbook {

// Puts a person of the union's staff on the payroll list.
Resultado<> incluiNaFolha(db::Connection &c, const app::Sessao &s, int pessoa, const QString &nome, Money salario1,
                          Money salario2);
// Takes a row of the union's list off it; payments already made stay.
// Refused when the row is gone.
Resultado<> excluiDaFolha(db::Connection &c, const app::Sessao &s, int idFolha);

struct PagamentoFolha {
    std::vector<int> linhas;  // Folha ids of the selected rows
    bool salario2 = false;    // 'Salário 2' chosen
    int mes = 1;
    int ano = 0;
    QDate data;
    QString pagamento;        // D, C or T
    int idConta = 0;
    QString numeroCheque;
    int rubrica = 0;
};

// Pays the selected rows in one transaction: one cheque row for a cheque
// run, one Salarios row per person, the cash posting of a cash run. An
// empty amount pays 0,00. The number of payments written.
Resultado<int> pagaFolha(db::Connection &c, const app::Sessao &s, const PagamentoFolha &f);

// Deletes one payment, giving a cash payment's amount back from its date.
Resultado<> excluiSalario(db::Connection &c, const app::Sessao &s, int idSalario);

} // namespace qrv::cashbook
