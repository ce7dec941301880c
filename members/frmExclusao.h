#pragma once
// 'Confirmação de Exclusão': the reason and the date of a member's removal.
#include <QDialog>
#include <functional>

namespace Ui {
class TfExclusao;
}

namespace qrv::members {

class TfExclusao : public QDialog {
    Q_OBJECT
public:
    explicit TfExclusao(QWidget *parent = nullptr);
    ~TfExclusao() override;

    // Set by the opener: the member, the caption of Label1 and the name for
    // the audit row.
    QString idSocio = QStringLiteral("0");
    QString nome;
    void setLabel(const QString &texto);
    // Run after a removal (the card counters, 'Novo Cadastro').
    std::function<void()> aposExcluir;

    void BitBtn2Click();
    void BitBtn1Click();
    // The reason's item index, -1 for none.
    int motivo() const;

    Ui::TfExclusao *ui;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void limpaMotivo();
};

} // namespace qrv::members
