#pragma once
// The 'Relatórios e Consultas' page of the 'Fluxo de Caixa' tab: the
// cash-flow report, the accountant code, the rubric statement, the cheque
// lookup and the history of the daily cash balances.
#include "report/prepared_report.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QDateEdit;

namespace Ui {
class PaginaRelatoriosConsultas;
}

namespace qrv::cashbook {

class PaginaRelatoriosConsultas : public QWidget {
    Q_OBJECT
public:
    explicit PaginaRelatoriosConsultas(QWidget *parent = nullptr);
    ~PaginaRelatoriosConsultas() override;

    // Where a prepared report goes: the preview unless replaced (tests).
    using Mostra = std::function<void(const report::PreparedReport &, const QString &titulo)>;
    void setMostraRelatorio(Mostra m) { mostra_ = std::move(m); }

    // When the page is shown: the union's accounts into the cheque lookup's
    // combo and the balances into the history grid.
    void entra();
    // The monthly report's month and year at the given day's.
    void atualizaPeriodoFluxo(const QDate &hoje = QDate::currentDate());

    void BitBtn46Click();   // the cash-flow report
    void BitBtn47Click();   // the day back
    void BitBtn48Click();   // the day forward
    void BitBtn83Click();   // the accountant code
    void TipoClick(int item);
    void BitBtn45Click();   // the rubric statement
    void BitBtn50Click();   // the cheque lookup
    void JvDBGrid15KeyPress(int key);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void encheRubricas();
    Ui::PaginaRelatoriosConsultas *ui;
    Mostra mostra_;
    int tipo_ = -1;
};

// A date edit that may stay empty ("  /  /    "): the null date is its
// lowest value.
void preparaData(QDateEdit &ed, const QDate &inicial = QDate());
QDate dataDe(const QDateEdit &ed);

// The cash panel's double click: the dialog for the day the panel shows
// (today's balance, or the day it was last corrected to), not the day picked
// meanwhile in the balance history; after saving, `painel` gets the stored
// balance's text and the history stays on that day.
void Panel22DblClick(QWidget *parent, const std::function<void(const QString &)> &painel);

} // namespace qrv::cashbook
