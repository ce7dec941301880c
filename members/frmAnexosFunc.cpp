/*
 * Runs the attachment dialog of an employee: abre chooses the employee through abrePara, and
 * BitBtn2Click attaches a file under one of two fixed descriptions, picked by radio button.
 */
#include "members/frmAnexosFunc.h"

#include "app/dm/frmDM.h"
#include "core/prompt.h"

#include "ui_frmAnexosFunc.h"

namespace qrv::members {

TfAnexosFunc::TfAnexosFunc(QWidget *parent) : DialogoAnexos(parent), ui(new Ui::TfAnexosFunc)
{
    ui->setupUi(this);
    // Without a data module the list gets no query.
    liga({ui->Image1, ui->pdf, ui->Geral, ui->DBGrid1, ui->BitBtn18, ui->BitBtn2, ui->BitBtn1, ui->ProgressBar1},
         DonoAnexo::Funcionario, app::DM ? app::DM->query(QStringLiteral("qryAnexosFunc")) : nullptr);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfAnexosFunc::BitBtn2Click);
}

TfAnexosFunc::~TfAnexosFunc() { delete ui; }

void TfAnexosFunc::abre(int id, const QString &nome, bool modal)
{
    abrePara(id, nome, modal);
}

void TfAnexosFunc::BitBtn2Click()
{
    if (!ui->RadioButton1->isChecked() && !ui->RadioButton2->isChecked()) {
        prompt().message(QStringLiteral("Você deve escolher um tipo de Anexo!"));
        return;
    }
    if (recusaSeEnviando())
        return;
    NovoAnexo novo;
    novo.dono = DonoAnexo::Funcionario;
    // The check at the top leaves one of the two buttons chosen, so an unchecked RadioButton1 here
    // means RadioButton2.
    novo.descricao = ui->RadioButton1->isChecked() ? kDescricaoTermo : kDescricaoCarteira;
    anexaArquivo(novo, [this] { ui->ProgressBar1->setValue(0); });
}

} // namespace qrv::members
