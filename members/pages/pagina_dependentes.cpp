/*
 * Lists a member's dependants in a grid and adds, changes or removes them through a panel.
 * carregaDependentes sets the member, empties the panel and fills the shared query; mostraAtual
 * then paints the card button and photo of the query's current row. Selecting another row clears
 * the panel, while a double click copies the row into it for editing. A successful save and a
 * confirmed removal both end by reading the list again. The caption of BitBtn17 and carregado_
 * together tell a new dependant from a stored one, so they must change together.
 */
#include "members/pages/pagina_dependentes.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "app/funcoes/textos_gravaveis.h"
#include "core/alterado.h"
#include "core/dates.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "members/pages/campos.h"
#include "ui_pagDependentes.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace qrv::members {

using app::DM;

namespace {

QString primeiroSocio() { return QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!"); }

// The delivered card's picture, built in.
QIcon cartaoEntregue()
{
    QPixmap p(48, 30);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(40, 120, 60));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(1, 1, 46, 28), 4, 4);
    g.setPen(QPen(Qt::white, 3));
    g.drawLine(QPointF(14, 15), QPointF(21, 22));
    g.drawLine(QPointF(21, 22), QPointF(34, 8));
    return QIcon(p);
}

} // namespace

// Empty bytes and bytes that do not decode as JPEG both clear the label, so the previous picture
// cannot stay on view. Scaling uses the label's minimum size, not its present size.
void mostraJpeg(QLabel &l, const QByteArray &jpeg)
{
    QImage img;
    if (jpeg.isEmpty() || !img.loadFromData(jpeg, "JPEG")) {
        l.clear();
        return;
    }
    l.setPixmap(QPixmap::fromImage(img).scaled(l.minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

PaginaDependentes::PaginaDependentes(QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaDependentes), qry_(*DM->query(QStringLiteral("qryDependentes")))
{
    ui->setupUi(this);
    app::emMaiusculas(ui->edNomeDep);
    ui->cbParentescoDep->lineEdit()->setMaxLength(11);
    app::emMaiusculas(ui->cbParentescoDep->lineEdit());
    ui->cbParentescoDep->setCurrentIndex(-1);
    modelo_ = new db::DataSetModel(qry_, this);
    modelo_->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                         {QStringLiteral("parentesco"), QStringLiteral("Parentesco"), {}},
                         {QStringLiteral("ci"), QStringLiteral("CI"), {}},
                         {QStringLiteral("cpf"), QStringLiteral("CPF"), {}},
                         {QStringLiteral("nascimento"), QStringLiteral("Nascimento"), {}},
                         {QStringLiteral("sex"), QStringLiteral("Sexo"), {}}});
    ui->DBGrid10->setModel(modelo_);
    // The row check tells a user's move from the grid following the query: when the query already
    // stands on that row, card and photo are not read again.
    connect(ui->DBGrid10->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid() && i.row() != qry_.recNo()) {
                    qry_.moveTo(i.row());
                    app::protegido([&] { dtsDependentesDataChange(); });
                }
            });
    connect(ui->DBGrid10, &QTableView::doubleClicked, this, [this] { app::protegido([&] { DBGrid10DblClick(); }); });
    connect(ui->BitBtn17, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn17Click(); }); });
    connect(ui->BitBtn18, &QPushButton::clicked, this, [this] { app::protegido([&] { BitBtn18Click(); }); });
    ui->Image6->installEventFilter(this);
    ui->Image7->installEventFilter(this);
}

PaginaDependentes::~PaginaDependentes() { delete ui; }

bool PaginaDependentes::eventFilter(QObject *o, QEvent *e)
{
    if ((o == ui->Image6 || o == ui->Image7) && e->type() == QEvent::MouseButtonRelease) {
        app::protegido([&] { Image6Click(); });
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Takes the id from the query's current row, not from the panel. A closed or empty list gives 0,
// on which the callers stop.
std::uint64_t PaginaDependentes::atual() const
{
    return qry_.isActive() && !qry_.isEmpty() ? qry_.field(QStringLiteral("id")).asString().toULongLong() : 0;
}

// Raising geracao_ lets a photo dialog opened earlier find out that the panel has changed hands.
// The caption and carregado_ go back together because doPainel relies on both.
void PaginaDependentes::limpaPainel()
{
    ++geracao_;
    ui->edNomeDep->clear();
    ui->cbParentescoDep->setCurrentIndex(-1);
    ui->cbParentescoDep->setEditText(QString());
    ui->edCIDep->clear();
    ui->edCPFDep->clear();
    grupo(*this, QStringLiteral("rgSexoDep"), 2).marca(-1);
    ui->edDtaNascDep->clear();
    ui->BitBtn17->setText(QStringLiteral("Incluir"));
    carregado_ = 0;
    mostraFotoPainel(QByteArray());
}

void PaginaDependentes::mostraFotoPainel(const QByteArray &jpeg)
{
    fotoPainel_ = jpeg;
    mostraJpeg(*ui->Image6, jpeg);
}

void PaginaDependentes::carregaDependentes(std::uint64_t idSocio)
{
    idSocio_ = idSocio;
    limpaPainel();
    // A member not stored yet has no dependants: the list is emptied
    // without asking the server (once it has been read, for its columns).
    if (idSocio == 0 && qry_.isActive()) {
        // The columns are copied before close, so that the empty result given to abreCom still
        // describes the fields the grid shows.
        std::vector<db::Column> colunas = qry_.columns();
        qry_.close();
        qry_.setParam(QStringLiteral("idSocio"), idSocio);
        qry_.abreCom({std::move(colunas), {}});
        mostraAtual(nullptr);
        return;
    }
    const ListaDependentes lida = leDependentes(DM->Socios, idSocio);
    qry_.close();
    qry_.setParam(QStringLiteral("idSocio"), idSocio);
    qry_.abreCom(lida.lista);
    mostraAtual(&lida);
}

void PaginaDependentes::dtsDependentesDataChange() { mostraAtual(nullptr); }

void PaginaDependentes::mostraAtual(const ListaDependentes *lida)
{
    // The flag is up while gravaDependente runs. A repaint then would reach limpaPainel and wipe
    // the entries being saved.
    if (estouAtualizandoDep)
        return;
    ui->BitBtn78->setText(QString::fromUtf8("Pedir Cartão"));
    ui->BitBtn78->setIcon(QIcon());
    ui->Image7->clear();
    limpaPainel();
    const std::uint64_t id = atual();
    if (id == 0)
        return;
    // The first dependant's card and photo came with the list.
    const CartaoEFoto c = lida && lida->primeiro == id ? lida->doPrimeiro : cartaoEFotoDependente(DM->Socios, id);
    if (c.status == 4) {
        ui->BitBtn78->setText(QString());
        ui->BitBtn78->setIcon(cartaoEntregue());
    } else {
        ui->BitBtn78->setText(legendaDoCartaoDependente(c.status));
    }
    mostraJpeg(*ui->Image7, c.foto);
}

void PaginaDependentes::DBGrid10DblClick()
{
    const std::uint64_t id = atual();
    if (id == 0)
        return;
    // limpaPainel has to come first: it resets the caption and carregado_, which the next lines
    // set for this row. The edition read here travels back with the save through doPainel.
    limpaPainel();
    ui->BitBtn17->setText(QStringLiteral("Atualizar"));
    carregado_ = id;
    edicao_ = unsigned(qry_.field(QStringLiteral("edicao")).asInt64());
    ui->edNomeDep->setText(qry_.field(QStringLiteral("nome")).asString());
    ui->cbParentescoDep->setEditText(qry_.field(QStringLiteral("parentesco")).asString());
    ui->edCIDep->setText(qry_.field(QStringLiteral("ci")).asString());
    ui->edCPFDep->setText(qry_.field(QStringLiteral("cpf")).asString());
    const db::Field sexo = qry_.field(QStringLiteral("sexo"));
    // A null sexo leaves both buttons unmarked; otherwise the stored number is the index of the
    // button to mark.
    grupo(*this, QStringLiteral("rgSexoDep"), 2).marca(sexo.isNull() ? -1 : sexo.asInt());
    poeData(*ui->edDtaNascDep, qry_.field(QStringLiteral("nascimento")).asDate());
    mostraFotoPainel(fotoDependente(DM->Socios, id));
}

Dependente PaginaDependentes::doPainel() const
{
    Dependente d;
    // With dependant 7 loaded the caption is 'Atualizar' and the id is 7; after limpaPainel the
    // caption is 'Incluir' and the id is 0, which stands for a new dependant.
    d.id = ui->BitBtn17->text() == QLatin1String("Atualizar") ? carregado_ : 0;
    d.nome = ui->edNomeDep->text();
    d.parentesco = ui->cbParentescoDep->currentText();
    d.ci = ui->edCIDep->text();
    d.cpf = ui->edCPFDep->displayText();
    d.sexo = grupo(*this, QStringLiteral("rgSexoDep"), 2).marcado();
    d.nascimento = leData(*ui->edDtaNascDep);
    d.edicao = edicao_;
    return d;
}

void PaginaDependentes::BitBtn17Click()
{
    if (!Funcoes::textosGravaveis(*this))
        return;
    const Dependente d = doPainel();
    Resultado<std::uint64_t> r = recusa(QString());
    {
        // The block lowers the busy flag before the list is read again; were it still up,
        // mostraAtual would return at once and leave the old card and photo in place.
        Ocupado ocupado(estouAtualizandoDep);
        r = gravaDependente(DM->Socios, DM->sessao(), idSocio_, d, fotoPainel_);
    }
    if (!r) {
        prompt().message(r.mensagem());
        // The refusal is recognised by its text, so both sides must keep using
        // textoCadastroAlterado. A new dependant refused for another reason has id 0 and causes no
        // reload, which keeps the typed values in the panel.
        if (r.mensagem() == textoCadastroAlterado())
            recarregaDependente(d.id);  // saved at another workstation: read again
        else if (d.id != 0 && idSocio_ != 0 && !d.nome.trimmed().isEmpty())
            carregaDependentes(idSocio_);  // the loaded dependant is gone
        return;
    }
    carregaDependentes(idSocio_);
}

void PaginaDependentes::BitBtn18Click()
{
    const std::uint64_t id = atual();
    if (id == 0)
        return;
    if (!prompt().confirm(QString::fromUtf8("Você deseja excluir o dependente ") +
                          qry_.field(QStringLiteral("nome")).asString() + QStringLiteral("?")))
        return;
    const auto r = excluiDependente(DM->Socios, DM->sessao(), id);
    if (!r)
        prompt().message(r.mensagem());
    carregaDependentes(idSocio_);
}

void PaginaDependentes::Image6Click()
{
    if (idSocio_ == 0) {
        prompt().message(primeiroSocio());
        return;
    }
    // A typed name is enough even with nothing loaded: the picture then waits in fotoPainel_ and
    // goes out with the 'Incluir' save.
    if (ui->edNomeDep->text().trimmed().isEmpty()) {
        prompt().message(QStringLiteral("Selecione um dependente ou informe o nome primeiro!"));
        return;
    }
    if (!abreFoto)
        return;
    // The picture belongs to the dependant in the panel now, whatever is
    // shown when the dialog answers.
    const std::uint64_t alvo = carregado_;
    // Example: dependant 7 is loaded at generation 5 and another row is selected before the dialog
    // answers. limpaPainel makes it 6, so the JPEG is still stored for 7 but not shown.
    const int geracao = geracao_;
    QImage atualImg;
    atualImg.loadFromData(fotoPainel_, "JPEG");
    abreFoto(atualImg, 1, [this, alvo, geracao](std::optional<QByteArray> jpeg) {
        if (!jpeg)
            return;
        app::protegido([&] {
            if (alvo != 0)
                if (const auto r = gravaFotoDependente(DM->Socios, DM->sessao(), alvo, *jpeg); !r)
                    return prompt().message(r.mensagem());
            if (geracao != geracao_)
                return;  // another record is in the panel; an unstored picture is dropped
            // An empty array passes through here too and clears both labels.
            mostraFotoPainel(*jpeg);
            mostraJpeg(*ui->Image7, *jpeg);
        });
    });
}

void PaginaDependentes::salvaFotoG()
{
    if (ui->BitBtn17->text() == QLatin1String("Atualizar") && carregado_ != 0)
        if (const auto r = gravaFotoDependente(DM->Socios, DM->sessao(), carregado_, fotoPainel_); !r)
            prompt().message(r.mensagem());
}

void PaginaDependentes::recarregaDependente(std::uint64_t id)
{
    carregaDependentes(idSocio_);
    // If the dependant has left the list the work ends here, with the panel already cleared by the
    // reload.
    if (!qry_.locate(QStringLiteral("id"), QVariant::fromValue(id)))
        return;
    ui->DBGrid10->selectRow(qry_.recNo());
    // locate has already moved the query, so the grid's row signal may find nothing to do and the
    // card and photo are refreshed by hand. The double click step comes last because this call
    // clears the panel it fills.
    dtsDependentesDataChange();
    DBGrid10DblClick();
}

} // namespace qrv::members
