#pragma once
// "Controle de Usuários": the union's users, new users with their
// restrictions, the restrictions of the user shown, and deletion.
#include "app/engine/contas.h"

#include <QDialog>

namespace Ui {
class TfUsuarios;
}

namespace qrv::app {

class TfUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TfUsuarios(QWidget *parent = nullptr);
    ~TfUsuarios() override;

    // 'Editar Usuários' of the settings page: a user restricted from the
    // settings is told so; anyone else gets the dialog, modally.
    void abre();

    void incPessoaClick(); // 'Incluir novo usuário'
    void BitBtn2Click();   // 'Salvar' of the restrictions
    void BitBtn41Click();  // 'Excluir'

    // The user whose restrictions the boxes show.
    const contas::Usuario &mostrado() const { return mostrado_; }

    Ui::TfUsuarios *ui;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ligaGrade();
    void seguePosicao(int linha);
    void mostraLinha();

    contas::Usuario mostrado_;
    bool ligada_ = false;
};

} // namespace qrv::app
