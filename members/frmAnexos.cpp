/*
 * Lists a member's attachments and adds new ones, either the consent term or a document with a
 * typed description. The constructor hands the widgets to the base dialog, abre chooses the
 * member, and the upload button checks the input before the base class takes the file. The term
 * check relies on the id that abre sets.
 */
#include "members/frmAnexos.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "core/prompt.h"

#include "ui_frmAnexos.h"

namespace qrv::members {

TfAnexos::TfAnexos(QWidget *parent) : DialogoAnexos(parent), ui(new Ui::TfAnexos)
{
    ui->setupUi(this);
    liga({ui->Image1, ui->pdf, ui->Geral, ui->DBGrid1, ui->BitBtn18, ui->BitBtn2, ui->BitBtn1, ui->ProgressBar1},
         DonoAnexo::Socio, app::DM ? app::DM->query(QStringLiteral("qryAnexos")) : nullptr);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfAnexos::BitBtn2Click);
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TfAnexos::CheckBox1Click);
}

TfAnexos::~TfAnexos() { delete ui; }

void TfAnexos::abre(int id, const QString &nome, bool modal)
{
    // Set before abrePara, since a modal dialog may not return until it closes and the upload
    // button needs the id meanwhile.
    idSocio = id;
    abrePara(id, nome, modal);
}

void TfAnexos::CheckBox1Click()
{
    ui->Edit1->setEnabled(!ui->CheckBox1->isChecked());
}

void TfAnexos::BitBtn2Click()
{
    if (recusaSeEnviando())
        return;
    const bool termo = ui->CheckBox1->isChecked();
    if (termo) {
        if (temTermo(app::DM->Socios, idSocio)) {
            prompt().message(kTermoJaAnexado);
            return;
        }
    } else if (ui->Edit1->text().trimmed().isEmpty()) {
        prompt().message(QStringLiteral("Primeiro informe uma descrição do anexo!"));
        return;
    } else if (!Funcoes::textosGravaveis(*ui->Edit1->parentWidget())) {
        return;
    }
    NovoAnexo novo;
    novo.dono = DonoAnexo::Socio;
    novo.termo = termo;
    novo.descricao = ui->Edit1->text();
    // Unticking the box fires toggled, which enables the description field again.
    anexaArquivo(novo, [this] {
        ui->Edit1->clear();
        ui->CheckBox1->setChecked(false);
        ui->ProgressBar1->setValue(0);
    });
}

} // namespace qrv::members
