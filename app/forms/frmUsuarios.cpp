/*
 * Lists the union's users in a grid and lets the operator add one, change the restrictions of the
 * current one or delete it. The query's position and the grid's selection follow each other, and
 * every move ends in mostraLinha, which copies the row into mostrado_ and the boxes. Saving and
 * deleting work on that copy, while the rules and the storing belong to contas. After a change the
 * list is read again through atualizaLista.
 */
#include "app/forms/frmUsuarios.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/engine/contas.h"
#include "app/forms/frmPrincipal.h"
#include "app/programa.h"
#include "core/prompt.h"
#include "app/funcoes/protegido.h"
#include "ui_frmUsuarios.h"

#include <QItemSelectionModel>

namespace qrv::app {

namespace {

// Null both when there is no data module and when it has no such query.
db::Query *usuarios() { return DM ? DM->query(QStringLiteral("qryUsuarios")) : nullptr; }

// An open query keeps its parameter and is only refreshed; a closed one needs the session's union
// code before it opens.
void atualizaLista()
{
    db::Query *q = usuarios();
    if (q->isActive()) {
        q->refresh();
        return;
    }
    q->setParam(QStringLiteral("codStr"), DM->sessao().codStr);
    q->open();
}

} // namespace

TfUsuarios::TfUsuarios(QWidget *parent) : QDialog(parent), ui(new Ui::TfUsuarios)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Must follow setupUi, which gives the dialog the size that is frozen here.
    setFixedSize(size());
    // 'Convênios' is not offered here: new users get 0, the shown value is carried.
    ui->CheckBox8->setChecked(false);
    // Hidden boxes are still read: CheckBox8 stays unticked for new users, while CheckBox13 takes
    // p5 from the row and hands it back unchanged on saving.
    ui->CheckBox8->hide();
    ui->CheckBox13->hide();
    connect(ui->incPessoa, &QPushButton::clicked, this, &TfUsuarios::incPessoaClick);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfUsuarios::BitBtn2Click);
    connect(ui->BitBtn41, &QPushButton::clicked, this, &TfUsuarios::BitBtn41Click);
    ligaGrade();
}

TfUsuarios::~TfUsuarios() { delete ui; }

// Runs from the constructor and again at each showing, because the data module or its view may not
// exist at first. ligada_ turns true only once all is connected, so the signals are never
// connected twice.
void TfUsuarios::ligaGrade()
{
    if (ligada_ || !DM)
        return;
    db::DataSetModel *fonte = DM->view(QStringLiteral("dtsUsuarios"), this);
    if (!fonte)
        return;
    fonte->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), {}}});
    // setModel gives the grid a new selection model, so the connection to it has to come
    // afterwards.
    ui->DBGrid1->setModel(fonte);
    // The boxes follow the current row however it is reached: click, keys,
    // a refresh, the first row on opening.
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // The current index is invalid when the grid loses its row, for instance on a
                // model reset.
                if (!atual.isValid())
                    return;
                usuarios()->moveTo(atual.row());
                mostraLinha();
            });
    connect(fonte, &db::DataSetModel::currentRowChanged, this, &TfUsuarios::seguePosicao);
    ligada_ = true;
}

void TfUsuarios::seguePosicao(int linha)
{
    QAbstractItemModel *modelo = ui->DBGrid1->model();
    // The last test ends the echo between grid and query. With the grid on row 0 and linha 2, the
    // selection moves to 2 and moves the query there; a further call with 2 finds them equal and
    // selects nothing.
    if (modelo && linha >= 0 && linha < modelo->rowCount() && ui->DBGrid1->currentIndex().row() != linha)
        ui->DBGrid1->selectionModel()->setCurrentIndex(modelo->index(linha, 0), QItemSelectionModel::ClearAndSelect
                                                                                     | QItemSelectionModel::Rows);
    mostraLinha();
}

void TfUsuarios::mostraLinha()
{
    db::Query *q = usuarios();
    // Without a query an empty user is shown, so no earlier user stays behind in mostrado_.
    mostrado_ = q ? contas::usuarioDaLinha(*q) : contas::Usuario();
    const contas::Restricoes &r = mostrado_.restricoes;
    ui->CheckBox9->setChecked(r.p1);
    ui->CheckBox10->setChecked(r.p2);
    ui->CheckBox11->setChecked(r.p3);
    ui->CheckBox12->setChecked(r.p4);
    ui->CheckBox13->setChecked(r.p5);
}

void TfUsuarios::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ligaGrade();
    db::Query *q = usuarios();
    if (!q)
        return;
    protegido([&] {
        if (!q->isActive()) {
            q->setParam(QStringLiteral("codStr"), DM->sessao().codStr);
            q->open();
        }
    });
    // Done by hand because opening the dialog on an already open query need not announce any row
    // change.
    seguePosicao(q->recNo());
    if (fPrincipal && fPrincipal->isVisible())
        move(fPrincipal->frameGeometry().center() - rect().center());
}

void TfUsuarios::abre()
{
    if (!DM)
        return;
    if (DM->sessao().p4) {
        prompt().message(contas::semPermissao());
        return;
    }
    exec();
}

void TfUsuarios::incPessoaClick()
{
    if (!DM || !Funcoes::textosGravaveis(*ui->Edit8->parentWidget()))
        return;
    // Filled by position, so the order of the boxes must match the order of the fields in
    // Restricoes.
    const contas::Restricoes marcadas{ui->CheckBox2->isChecked(), ui->CheckBox3->isChecked(),
                                      ui->CheckBox4->isChecked(), ui->CheckBox7->isChecked(),
                                      ui->CheckBox8->isChecked()};
    protegido([&] {
        // The texts are cleared only after acceptance; a refused user stays typed in for
        // correction.
        if (aceito(contas::criaUsuario(DM->Socios, DM->sessao(), DM->settings().passwordKey, ui->Edit8->text(),
                                       ui->Edit9->text(), ui->Edit10->text(), marcadas))) {
            atualizaLista();
            ui->Edit8->clear();
            ui->Edit9->clear();
            ui->Edit10->clear();
        }
    });
}

void TfUsuarios::BitBtn2Click()
{
    if (!DM)
        return;
    // Taken before the list is read again, because that can move the row and rewrite these boxes.
    const contas::Restricoes marcadas{ui->CheckBox9->isChecked(), ui->CheckBox10->isChecked(),
                                      ui->CheckBox11->isChecked(), ui->CheckBox12->isChecked(),
                                      ui->CheckBox13->isChecked()};
    protegido([&] {
        const auto r = contas::salvaRestricoes(DM->Socios, DM->sessao(), mostrado_, marcadas);
        // The list is read again whatever the result, so the boxes return to the stored values
        // after a refusal too.
        atualizaLista();
        aceito(r);
    });
}

void TfUsuarios::BitBtn41Click()
{
    if (!DM)
        return;
    // Asked before the question, so nobody confirms a deletion that would then be refused.
    if (!aceito(contas::podeExcluir(DM->sessao(), mostrado_)))
        return;
    if (!prompt().confirm(QStringLiteral("Você deseja excluir o usuário ") + mostrado_.nome + QLatin1Char('?'),
                          QStringLiteral("Pergunta!")))
        return;
    protegido([&] {
        const auto r = contas::excluiUsuario(DM->Socios, DM->sessao(), mostrado_);
        atualizaLista();
        aceito(r);
    });
}

} // namespace qrv::app
