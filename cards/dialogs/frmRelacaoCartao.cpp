/*
 * Shows the union's card requests in a grid and exports the same list to a spreadsheet. Each
 * showing and each click on an order button runs Atualiza, which asks fonte_ for connection and
 * union, reads relacao_ and rebuilds modelo_ from it. The export writes relacao_ as last read,
 * without a new query, so the sheet holds the rows on screen.
 */
#include "cards/dialogs/frmRelacaoCartao.h"

#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "gui/raise_main_window.h"
#include "spreadsheet/sheet_writer.h"
#include "ui_frmRelacaoCartao.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHeaderView>
#include <QStandardItemModel>
#include <exception>

namespace qrv::cards {

TfRelacaoCartao::TfRelacaoCartao(QWidget *parent, Fonte fonte)
    : QDialog(parent), fonte_(std::move(fonte)), modelo_(new QStandardItemModel(this)), ordem_(new QButtonGroup(this)),
      ui(new Ui::TfRelacaoCartao)
{
    ui->setupUi(this);
    // The default looks up the data module at each call, so a session changed after construction
    // is seen at the next showing.
    if (!fonte_)
        fonte_ = [] {
            using app::DM;
            return std::pair<db::Connection *, QString>(DM ? &DM->Socios : nullptr, DM ? DM->sessao().codStr : QString());
        };
    setFixedSize(size());
    // The button ids are the values of OrdemRelacao: Atualiza casts the checked id straight to it.
    ordem_->addButton(ui->RadioGroup1_0, 0);
    ordem_->addButton(ui->RadioGroup1_1, 1);
    ordem_->addButton(ui->RadioGroup1_2, 2);
    ui->DBGrid10->setModel(modelo_);
    ui->DBGrid10->verticalHeader()->setDefaultSectionSize(20);
    connect(ordem_, &QButtonGroup::idClicked, this, [this] { Atualiza(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfRelacaoCartao::BitBtn2Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TfRelacaoCartao::~TfRelacaoCartao() { delete ui; }

void TfRelacaoCartao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Atualiza(); // the order chosen last time stays
}

void TfRelacaoCartao::Atualiza()
{
    const auto [conn, codStr] = fonte_();
    // Without a connection the grid and relacao_ keep what they held.
    if (!conn)
        return;
    // checkedId() is -1 while no button is checked; the max turns that into 0, the order by name.
    relacao_ = relacaoCartoes(*conn, codStr, static_cast<OrdemRelacao>(std::max(ordem_->checkedId(), 0)));
    // clear() drops the headers too, so they are set again at each reading.
    modelo_->clear();
    // Grid columns: Situacao, Tipo, then name, registration, CPF and date.
    static const int ordemGrade[] = {0, 1, 3, 4, 5, 2};
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Situacao"), QStringLiteral("Tipo"), QStringLiteral("Nome"),
                                        QStringLiteral("Matricula"), QStringLiteral("CPF"),
                                        QStringLiteral("Data do Pedido")});
    for (const auto &linha : relacao_.linhas) {
        QList<QStandardItem *> itens;
        for (int c : ordemGrade) {
            const QVariant &v = linha[static_cast<std::size_t>(c)];
            itens << new QStandardItem(v.metaType().id() == QMetaType::QDateTime
                                           ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                           : v.toString());
        }
        // The model takes ownership of the items.
        modelo_->appendRow(itens);
    }
}

void TfRelacaoCartao::BitBtn2Click()
{
    try {
        auto sheet = spreadsheet::Create(spreadsheet::skExcel, true, false);
        exportaRelacao(*sheet, relacao_);
        sheet->SetKeepAlive(true);
        sheet.reset();
        mostraSobreJanelaPrincipal(spreadsheet::mensagemPlanilhaAberta(), this);
    } catch (const std::exception &e) {
        prompt().message(QString::fromLocal8Bit(e.what()));
    }
    // Reached after a failed export too: the error is shown, then the dialog closes.
    accept();
}

} // namespace qrv::cards
