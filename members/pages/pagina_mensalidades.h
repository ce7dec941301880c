#pragma once
// The 'Mensalidades' page: the member search, the dues value with the
// member's discount, the month marks or the interval, the payment with its
// edit and reprint, the grid of paid months and the dues receipt's printing.
#include "app/abas/aba.h"
#include "app/funcoes/impressao_recibo.h"
#include "members/engine/pagamento.h"
#include "report/prepared_report.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Ui {
class PaginaMensalidades;
}
class QTableWidget;
namespace qrv::app {
class Contexto;
}
namespace qrv::db {
class Connection;
class Query;
struct ResultSet;
} // namespace qrv::db

namespace qrv::members {

class BuscaSocios;

// What the later pages fill in and where the receipt goes. An empty hook
// does nothing; the printing hooks default to the default printer and the
// report preview.
struct GanchosMensalidades {
    std::function<void(std::uint64_t)> historicoExcluidos;        // the deleted receipts' sheet of a member
    std::function<Funcoes::DestinoImpressao *()> destinoTexto;     // the receipt printer's page
    std::function<void(const report::PreparedReport &)> mostraRecibo; // rpRecibo, prepared
};

class PaginaMensalidades : public QWidget {
    Q_OBJECT
public:
    // Works on the data module's connection and its member list qryConsulta2.
    explicit PaginaMensalidades(app::Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaMensalidades() override;

    app::Aba registro();

    // Entering the tab: the entry mode from the union's settings, the
    // accounts, the member list refreshed.
    void entraNaAba();
    void chamaFinanceiro();
    void limpaFin();
    void verificaSocial();
    void montaFinanceiro();
    // The same with the member's rows already read (the payment's).
    void montaFinanceiro(const db::ResultSet &linhas);
    static void limpaGrade(QTableWidget &grade);
    void btnCadastraPagamentoClick();
    void sgDblClick();
    // A month's mark clicked (1 to 12).
    void marcaMes(int mes);
    void CheckBox1Click();
    void CheckBox26Click();
    // The dues value of the settings screen, shown at once.
    void copiaMensalidade(Money valor);
    // 'Atualizar o saldo do Caixa' from the settings, at every showing.
    void atualizaSaldoMensalidades();
    // Enlarging or restoring: the grid's cells grow or shrink by delta.
    void ajustaGradeMensalidades(int delta);

    // The member chosen on the page; "0" for none (kept in the context).
    QString idSocioFin() const;
    int editandoFin = 0;
    int recibo = 0;
    int selCol = 0, selRow = 0;
    QStringList memoImp;
    GanchosMensalidades ganchos;
    Ui::PaginaMensalidades *ui;

private:
    void montaFinanceiro(const db::ResultSet *lidas);
    PedidoPagamento pedido() const;
    void imprime(const PagamentoGravado &g, const PedidoPagamento &p);
    void imprimeRelatorio(const struct DadosRecibo &d, Vias vias);
    void ajustaModo();
    void ajustaCheckBox26();
    int marcados() const;
    void desmarcaTodos();
    Vias vias() const;

    app::Contexto &ctx_;
    db::Connection &conn_;
    db::Query &consulta_;
    BuscaSocios *busca_;
    ConfigMensalidade config_;
    int linhasCarregadas_ = 0;
    bool salvando_ = false;
    bool marcando_ = false;
};

} // namespace qrv::members
