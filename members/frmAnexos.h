#pragma once
// 'Controle de Anexos' of a member: its consent term and other documents.
#include "members/dialogo_anexos.h"

namespace Ui {
class TfAnexos;
}

namespace qrv::members {

class TfAnexos : public DialogoAnexos {
    Q_OBJECT
public:
    explicit TfAnexos(QWidget *parent = nullptr);
    ~TfAnexos() override;

    // The member whose attachments are shown.
    int idSocio = 0;

    // Caption, member and list; shows the dialog modally unless `modal` is false.
    void abre(int idSocio, const QString &nome, bool modal = true);
    void BitBtn2Click();
    void CheckBox1Click();

private:
    Ui::TfAnexos *ui;
};

} // namespace qrv::members
