#pragma once
// 'Relação detalhada de solicitações de cartões': the union's member card
// requests in the chosen order, and their export to a spreadsheet.
#include "cards/engine/contadores.h"

#include <QDialog>
#include <functional>

class QStandardItemModel;
class QButtonGroup;

namespace Ui {
class TfRelacaoCartao;
}

namespace qrv::cards {

class TfRelacaoCartao : public QDialog {
    Q_OBJECT
public:
    // The connection and the union read at each showing; by default the
    // data module's and its session's.
    using Fonte = std::function<std::pair<db::Connection *, QString>()>;
    explicit TfRelacaoCartao(QWidget *parent = nullptr, Fonte fonte = {});
    ~TfRelacaoCartao() override;

    // Reads the list again in the chosen order.
    void Atualiza();
    const RelacaoCartoes &relacao() const { return relacao_; }
    // 'Exportar planilha': the list into a new sheet, the message, then closes.
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Fonte fonte_;
    RelacaoCartoes relacao_;
    QStandardItemModel *modelo_;
    QButtonGroup *ordem_;
    Ui::TfRelacaoCartao *ui;
};

} // namespace qrv::cards
