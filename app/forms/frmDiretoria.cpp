/*
 * Shows the union's eight names each time the dialog opens and stores them on saving. The edition
 * read along with the names goes back with the save, which is how a change made elsewhere in
 * between is noticed. Loading and saving both walk the same list of edits.
 */
#include "app/forms/frmDiretoria.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/engine/diretoria.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "core/prompt.h"
#include "ui_frmDiretoria.h"

#include <QShowEvent>

namespace qrv::app {

TfDiretoria::TfDiretoria(QWidget *parent) : QDialog(parent), ui(new Ui::TfDiretoria)
{
    ui->setupUi(this);
    // A fixed dialog without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(sizeHint().expandedTo(size()));
    for (QLineEdit *e : edits())
        emMaiusculas(e);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { protegido([this] { BitBtn1Click(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfDiretoria::BitBtn2Click);
}

TfDiretoria::~TfDiretoria() { delete ui; }

// The order is the mapping: edit i holds name i of the engine's Diretoria, so d1 is index 0 and f1
// index 4.
std::vector<QLineEdit *> TfDiretoria::edits() const
{
    return {ui->d1, ui->d2, ui->d3, ui->d4, ui->f1, ui->f2, ui->f3, ui->f4};
}

void TfDiretoria::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore by the window system is spontaneous; reloading then would overwrite names being
    // typed.
    if (!event->spontaneous())
        protegido([this] { FormShow(); });
}

void TfDiretoria::FormShow()
{
    const DiretoriaLida d = leDiretoria(DM->Socios, DM->sessao());
    edicao_ = d.edicao;
    const auto campos = edits();
    for (std::size_t i = 0; i < campos.size(); ++i)
        campos[i]->setText(d.nomes[i]);
}

void TfDiretoria::BitBtn1Click()
{
    if (!Funcoes::textosGravaveis(*this))
        return;
    Diretoria d;
    const auto campos = edits();
    for (std::size_t i = 0; i < campos.size(); ++i)
        d[i] = campos[i]->text();
    const Resultado<> r = gravaDiretoria(DM->Socios, DM->sessao(), d, edicao_);
    // FormShow also renews edicao_, so the next save is compared with the edition now on screen;
    // what was typed is replaced.
    if (!r) {
        // Saved at another workstation meanwhile: its names are shown.
        FormShow();
        prompt().message(r.mensagem());
        return;
    }
    FormShow();
    accept();
}

void TfDiretoria::BitBtn2Click() { reject(); }

} // namespace qrv::app
