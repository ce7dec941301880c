/*
 * Asks for the reason and date of a member's removal and carries it out through excluiSocio. The
 * opener fills idSocio, nome and the label; choosing a reason enables BitBtn2, which removes the
 * member, refreshes the open member lists and closes the dialog. Both buttons clear the reason
 * before closing, so that the next opening starts without one.
 */
#include "members/frmExclusao.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/protegido.h"
#include "core/dates.h"
#include "core/prompt.h"
#include "db/query.h"
#include "members/engine/exclusao.h"
#include "ui_frmExclusao.h"

#include <QButtonGroup>
#include <QDate>

namespace qrv::members {

using app::DM;

TfExclusao::TfExclusao(QWidget *parent) : QDialog(parent), ui(new Ui::TfExclusao)
{
    ui->setupUi(this);
    for (QRadioButton *b : {ui->RadioGroup10, ui->RadioGroup11, ui->RadioGroup12, ui->RadioGroup13})
        connect(b, &QRadioButton::toggled, this, [this] { ui->BitBtn2->setEnabled(motivo() >= 0); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn2Click(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TfExclusao::~TfExclusao() { delete ui; }

void TfExclusao::setLabel(const QString &texto) { ui->Label1->setText(texto); }

int TfExclusao::motivo() const
{
    // The position in this array is the reason passed to excluiSocio, for example 2 for
    // RadioGroup12, so the order must not change.
    const QRadioButton *botoes[] = {ui->RadioGroup10, ui->RadioGroup11, ui->RadioGroup12, ui->RadioGroup13};
    for (int i = 0; i < 4; ++i)
        if (botoes[i]->isChecked())
            return i;
    return -1;
}

void TfExclusao::showEvent(QShowEvent *e)
{
    // Set on every showing, so a reused dialog doesn't offer an old date.
    ui->edExclusao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QDialog::showEvent(e);
}

void TfExclusao::limpaMotivo()
{
    for (QRadioButton *b : {ui->RadioGroup10, ui->RadioGroup11, ui->RadioGroup12, ui->RadioGroup13}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    ui->BitBtn2->setEnabled(false);
}

void TfExclusao::BitBtn1Click()
{
    limpaMotivo();
    reject();
}

void TfExclusao::BitBtn2Click()
{
    const QDate data = QDate::fromString(ui->edExclusao->text(), QStringLiteral("dd/MM/yyyy"));
    const auto r = excluiSocio(DM->Socios, DM->sessao(), idSocio.toULongLong(), motivo(),
                               data.isValid() ? data : nullDate(), nome);
    // After a refusal the dialog stays open if the date was bad; with a good date it goes on to
    // refresh the lists and close, but skips aposExcluir.
    if (!r) {
        prompt().message(r.mensagem());
        if (!data.isValid())
            return;  // the user mends the date
    }
    // The member lists no longer hold the member.
    for (const char *nomeConsulta : {"qryConsulta", "qryConsulta2", "qryConsulta3", "qryDados", "qryExclui"})
        if (db::Query *q = DM->query(QLatin1String(nomeConsulta)); q && q->hasStatement() && q->isActive())
            q->refresh();
    limpaMotivo();
    if (r && aposExcluir)
        aposExcluir();
    accept();
}

} // namespace qrv::members
