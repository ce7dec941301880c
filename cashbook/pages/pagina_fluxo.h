#pragma once
// The 'Fluxo de Caixa' page: the cash book. The cash balance and the next
// receipt numbers above; the receipts of both sides, the accumulated
// receipts, and the registers with the charts of accounts below, built for
// each logged-in session.
#include "app/abas/aba.h"

#include <QWidget>

namespace Ui {
class PaginaFluxo;
}

namespace qrv::app {
class Contexto;
}

namespace qrv::cashbook {

class PaginaAcumulados;
class PaginaCadastros;
class PaginaMovimentos;
class PaginaFolha;
class PaginaAdiantamentos;
class PaginaNotas;
class PaginaPlano;
class PaginaRecibos;
class PaginaRelatoriosConsultas;

class PaginaFluxo : public QWidget {
    Q_OBJECT
public:
    explicit PaginaFluxo(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaFluxo() override;

    app::Aba registro();

    // The pages of the current session (nullptr before the first showing).
    PaginaRecibos *recibos(bool entrada) const { return entrada ? entrada_ : saida_; }
    PaginaAcumulados *acumulados() const { return acumulados_; }
    PaginaPlano *plano() const { return plano_; }
    PaginaCadastros *cadastros() const { return cadastros_; }
    PaginaMovimentos *movimentos() const { return movimentos_; }
    PaginaFolha *folha() const { return folha_; }
    PaginaAdiantamentos *adiantamentos() const { return adiantamentos_; }
    PaginaNotas *notas() const { return notas_; }
    // Builds the pages for the logged-in session (the first showing's step).
    void montaPaginas();

    // Every change of page of the tab: today's balance in the panel, and
    // today's date and month in the empty fields of the salaries and
    // advances pages, and the movements' fields for their kind.
    void PageControl9Change();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void PageControl5Change(int index);
    void entraFluxo();
    void mostraNumeros();
    void expandeContas();
    void atualizaPeriodoFluxo();

    int idReciboS = 0;
    int idReciboE = 0;
    int idNota = 0;
    app::Sessao sessao_;
    PaginaRecibos *saida_ = nullptr;
    PaginaRecibos *entrada_ = nullptr;
    PaginaAcumulados *acumulados_ = nullptr;
    PaginaPlano *plano_ = nullptr;
    PaginaCadastros *cadastros_ = nullptr;
    PaginaMovimentos *movimentos_ = nullptr;
    PaginaFolha *folha_ = nullptr;
    PaginaAdiantamentos *adiantamentos_ = nullptr;
    PaginaNotas *notas_ = nullptr;
    PaginaRelatoriosConsultas *relatorios_ = nullptr;
    app::Contexto &ctx_;
    Ui::PaginaFluxo *ui;
};

} // namespace qrv::cashbook
