#pragma once
// The page 'Adiantamentos': advances paid out to a person, member or
// company, the list of open advances per party and their repayments.
#include "app/engine/sessao.h"
#include "cashbook/engine/emissao.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;

namespace Ui {
class PaginaAdiantamentos;
}

namespace qrv::cashbook {

class PaginaAdiantamentos : public QWidget {
    Q_OBJECT
public:
    PaginaAdiantamentos(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaAdiantamentos() override;

    // The rubric lookups of the charts' page.
    std::function<void(QComboBox &)> encheRubricaSaida;
    std::function<void(QComboBox &)> encheRubricaEntrada;
    // Prints a stored receipt on the side's report ("Z" on the expense
    // side, "F" on the income side).
    std::function<void(Lado lado, const ReciboEmitido &feito, const QString &nome, int idNome, const QString &tipo, bool duasVias)>
        imprime;
    // Shows the party's receipts (TfAdiantamentosD) modally.
    std::function<void(int idNome, const QString &letra, db::Query &detalhes)> mostraDetalhes;

    void RadioGroup24Click();
    void ComboBox25Enter();
    void BitBtn51Click();       // pay out the advance
    void BitBtn52Click();       // record a repayment
    void JvDBGrid3DblClick();
    void dtsAdiantamentosDataChange();
    // A change of page of 'Fluxo de Caixa': the dates when empty.
    void completaDatas();
    void atualiza();


private:
    void novoReciboAdiantamento();

    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::PaginaAdiantamentos> ui;
    QButtonGroup *parte_ = nullptr;
    QButtonGroup *pagamento_ = nullptr;
    QButtonGroup *pagamentoQuitacao_ = nullptr;
    db::Query lista_;
    db::Query detalhes_;
    db::Query pessoas_, socios_, empresas_;
};

} // namespace qrv::cashbook
