#pragma once
// 'Controle de Gestão do Sócio': the services rendered to a member, their
// period filter (kept for later openings) and their printed statement.
#include "members/engine/servicos.h"

#include <QDialog>
#include <functional>

namespace Ui {
class TfServicos;
}
namespace qrv::db {
class DataSetModel;
}
namespace qrv::report {
class PreparedReport;
}

namespace qrv::members {

class TfServicos : public QDialog {
    Q_OBJECT
public:
    explicit TfServicos(QWidget *parent = nullptr);
    ~TfServicos() override;

    // Set by the opener: the member, its registration number and name.
    int idSocio = 0;
    QString matricula;
    // Fills the member's fields and reopens the list under the kept period.
    void abre(int id, const QString &matricula, const QString &nome);

    void BitBtn3Click();   // the filter
    void btNovoClick();    // 'Cadastrar'
    void BitBtn41Click();  // 'Excluir item selecionado'
    void BitBtn7Click();   // 'Imprimir Serviços'
    report::PreparedReport preparaRpServicos();
    // Where the prepared statement goes (the preview unless set).
    void setMostra(std::function<void(const report::PreparedReport &)> mostra) { mostra_ = std::move(mostra); }

    Ui::TfServicos *ui;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void reabre();
    void encheTipos();
    FiltroServicos filtro_;
    db::DataSetModel *modelo_ = nullptr;
    std::function<void(const report::PreparedReport &)> mostra_;
};

} // namespace qrv::members
