#pragma once
// The general list rpLista and the removed members' list rpListaExcluidos,
// filled from the engine's rows and the letterhead.
#include "members/engine/ficha.h"
#include "members/engine/listas.h"
#include "report/report.h"

namespace qrv::members {

struct OpcoesImpressao {
    bool total = true;    // 'Mostrar total de sócios no final da listagem'
    bool data = true;     // 'Mostrar Data do Relatório'
    bool paginas = true;  // 'Mostrar Número de Páginas'
};

// The letterhead's texts and logo into Memo50, Memo53, Memo54 and Picture2.
void poeTimbre(report::Report &rp, const Timbre &t);

// The rows of a list as the report's data set.
report::ReportDataSet dadosRelatorio(const std::vector<QString> &campos, const std::vector<std::vector<QVariant>> &linhas);

// rpLista laid out for the chosen columns; the footer counts members.
report::Report relatorioLista(const Lista &l, const EscolhaLista &e, const Timbre &t, const OpcoesImpressao &o);

// rpListaC over the card list's rows: the card column only for 'Listar
// todos' (opcao 2), the term column when asked.
report::Report relatorioListaCartoes(const db::ResultSet &r, int opcao, bool termo);

// rpListaExcluidos over the removed members' rows.
report::Report relatorioExcluidos(const db::ResultSet &r, const Timbre &t);

} // namespace qrv::members
