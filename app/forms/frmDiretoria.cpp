#include "app/forms/frmDiretoria.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "ui_frmDiretoria.h"

#include <QShowEvent>

namespace qrv::app {

namespace {

// The columns of Diretoria in the order of the edits d1..d4, f1..f4.
const char *const kColunas[] = {"Presidente", "Vice", "Tesoureiro", "Secretario",
                                "Fiscal1", "Fiscal2", "Fiscal3", "Fiscal4"};

} // namespace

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

std::vector<QLineEdit *> TfDiretoria::edits() const
{
    return {ui->d1, ui->d2, ui->d3, ui->d4, ui->f1, ui->f2, ui->f3, ui->f4};
}

void TfDiretoria::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        protegido([this] { FormShow(); });
}

void TfDiretoria::FormShow()
{
    db::Query &q = *DM->qryGeral;
    q.setSql(QStringLiteral("SELECT * FROM Diretoria WHERE codstr = :codstr"));
    q.setParam(QStringLiteral("codstr"), DM->codStr);
    q.open();
    temLinha_ = !q.isEmpty();
    const auto campos = edits();
    for (std::size_t i = 0; i < campos.size(); ++i)
        campos[i]->setText(temLinha_ ? q.field(QString::fromLatin1(kColunas[i])).asString() : QString());
}

void TfDiretoria::BitBtn1Click()
{
    db::Params p{{QStringLiteral("codstr"), DM->codStr}};
    QStringList colunas, valores, troca;
    const auto campos = edits();
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const QString col = QString::fromLatin1(kColunas[i]);
        colunas << col;
        valores << QLatin1Char(':') + col;
        troca << QStringLiteral("%1 = VALUES(%1)").arg(col);
        p.set(col, campos[i]->text());
    }
    // One statement whether the union has its row already or not, so that
    // two workstations saving at once cannot both try to create it.
    DM->Socios.exec(QStringLiteral("INSERT INTO Diretoria (codstr, %1) VALUES (:codstr, %2) ON DUPLICATE KEY UPDATE %3")
                        .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
                             troca.join(QStringLiteral(", "))),
                    p);
    FormShow();
    accept();
}

void TfDiretoria::BitBtn2Click() { reject(); }

} // namespace qrv::app
