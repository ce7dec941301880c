#pragma once
// 'Controle de Anexos' of a union employee: consent terms and work record book.
#include "members/dialogo_anexos.h"

namespace Ui {
class TfAnexosFunc;
}

namespace qrv::members {

class TfAnexosFunc : public DialogoAnexos {
    Q_OBJECT
public:
    explicit TfAnexosFunc(QWidget *parent = nullptr);
    ~TfAnexosFunc() override;

    // Caption and list of the employee; every upload goes to this id.
    void abre(int idFunc, const QString &nome, bool modal = true);
    void BitBtn2Click();
    int idFunc() const { return idDono_; }

private:
    Ui::TfAnexosFunc *ui;
};

} // namespace qrv::members
