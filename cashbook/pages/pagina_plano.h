#pragma once
// The group 'Plano de Contas': the income and expense charts as read-only
// trees; "+" adds a child, the edits below rename the selected rubric and
// set its accounting reference, 'Excluir' deletes it with its subtree.
#include "app/engine/sessao.h"
#include "cashbook/engine/letras.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace Ui {
class TfPlanoContas;
}

namespace qrv::cashbook {

class PaginaPlano : public QWidget {
    Q_OBJECT
public:
    PaginaPlano(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaPlano() override;

    // "+" on the chart's selected rubric.
    void incluiSubrubrica(Lado lado);
    void BitBtn65Click();   // delete on the income chart
    void BitBtn66Click();   // delete on the expense chart
    void Button1Click();    // the hint
    void atualiza(Lado lado);
    // The chart's query (shared current row with its tree).
    db::Query &contas(Lado lado);

    // The rubric lookups of other pages: the chart's `conta` texts with the
    // rubric ids, no active row left out.
    static void encheRubrica(QComboBox &combo, db::Query &contas);
    void encheRubricaEntrada(QComboBox &combo) { encheRubrica(combo, contas(Lado::Entrada)); }
    void encheRubricaSaida(QComboBox &combo) { encheRubrica(combo, contas(Lado::Saida)); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Lado_;
    Lado_ &de(Lado lado);
    void montaArvore(Lado lado, int selecionar);
    void mostraSelecionada(Lado lado);
    void exclui(Lado lado);
    void guardaTexto(Lado lado, bool descricao);

    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::TfPlanoContas> ui;
    std::unique_ptr<Lado_> entrada_, saida_;
};

} // namespace qrv::cashbook
