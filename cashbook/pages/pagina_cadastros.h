#pragma once
// The registers of 'Cadastros' (PageControl4): persons, companies and bank
// accounts, with their inserts, warnings, soft deletions and grids whose
// cells are stored by id when edited.
#include "app/engine/sessao.h"
#include "cashbook/engine/cadastros.h"
#include "db/connection.h"
#include "db/query.h"

#include <QWidget>
#include <memory>

class QTableView;

namespace Ui {
class TfCadastros;
}

namespace qrv::cashbook {

class PaginaCadastros : public QWidget {
    Q_OBJECT
public:
    PaginaCadastros(db::Connection &conn, const app::Sessao &sessao, QWidget *parent = nullptr);
    ~PaginaCadastros() override;

    void incPessoaClick();
    void incEmpresaClick();
    void BitBtn22Click();
    void BitBtn28Click();
    void BitBtn26Click();
    void BitBtn23Click();
    void MaskEdit1Exit();
    void MaskEdit5Exit();
    db::Query &lista(Cadastro c);

signals:
    // A register changed: the name and account lookups are out of date.
    void cadastrosMudaram();

private:
    void exclui(Cadastro c, const QString &pergunta, const QString &campo);
    void grade(Cadastro c, QTableView *view, std::vector<std::pair<QString, QString>> colunas);

    db::Connection &conn_;
    const app::Sessao &sessao_;
    std::unique_ptr<Ui::TfCadastros> ui;
    db::Query pessoas_, empresas_, contas_;
};

} // namespace qrv::cashbook
