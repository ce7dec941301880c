/*
 * Runs the employee form: a grid over the employee query, an entry form with photo, and buttons to
 * save, delete, request a card and open attachments. Moving to another row clears the form and
 * shows that row's card state and stored photo; a double click loads the row for editing. Saving
 * gathers the form into a Colaborador and hands it to the engine, then refreshes the query. The
 * query's current row drives the deletion, the card and the attachments, while the save goes by
 * the id loaded into the form.
 */
#include "members/frmColabora.h"

#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/maiusculas.h"
#include "capture/frmFoto.h"
#include "core/alterado.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "members/frmAnexosFunc.h"

#include "ui_frmColabora.h"

#include <QBuffer>
#include <QEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QMouseEvent>

namespace qrv::members {
namespace {

// A masked date edit's text as a date; invalid when blank or impossible.
QDate dataDe(const QLineEdit *e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

bool dataEmBranco(const QLineEdit *e)
{
    // The mask leaves its slashes and spaces behind, so an untouched field is not an empty string.
    // With them removed it counts as blank, while a half-typed 12/  / leaves 12 and does not.
    QString t = e->text();
    t.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    return t.isEmpty();
}

QByteArray emJpeg(const QImage &img)
{
    // A missing photo gives an empty array, and that is what the save receives.
    QByteArray out;
    if (img.isNull())
        return out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return out;
}

// Clicks on a picture label.
class Clique : public QObject {
public:
    // Owned by the parent passed in, because installing an event filter does not transfer
    // ownership.
    Clique(QObject *parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            f_();
        // Returning false lets the label handle the event as well.
        return false;
    }
private:
    std::function<void()> f_;
};

} // namespace

TfColabora::TfColabora(QWidget *parent) : QDialog(parent), ui(new Ui::TfColabora)
{
    ui->setupUi(this);
    for (QLineEdit *e : {ui->e1, ui->e3, ui->e4, ui->e10, ui->e12})
        app::emMaiusculas(e);
    app::emMaiusculas(ui->e5->lineEdit());
    ui->e5->lineEdit()->setMaxLength(80);
    ui->e6->lineEdit()->setMaxLength(20);
    ui->e9->lineEdit()->setMaxLength(20);
    // textEdited is not emitted by setText, so the handler does not call itself. setText moves the
    // cursor to the end, hence the saved position; without it, typing in the middle of an address
    // would jump.
    connect(ui->e13, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = ui->e13->cursorPosition();
        ui->e13->setText(t.toLower());
        ui->e13->setCursorPosition(pos);
    });
    // A blank date is accepted; an impossible one such as 31/02/2024 is reported and gets the
    // focus back.
    for (QLineEdit *d : {ui->e7, ui->e8})
        connect(d, &QLineEdit::editingFinished, this, [d] {
            if (!dataEmBranco(d) && !dataDe(d).isValid()) {
                prompt().message(QStringLiteral("Data inválida: ") + d->text());
                d->setFocus();
            }
        });
    ui->Image1->installEventFilter(new Clique(this, [this] { Image1Click(); }));
    ui->Image7->installEventFilter(new Clique(this, [this] { Image1Click(); }));
    connect(ui->BitBtn17, &QPushButton::clicked, this, &TfColabora::BitBtn17Click);
    connect(ui->btNovo, &QPushButton::clicked, this, &TfColabora::limpaForm);
    connect(ui->BitBtn18, &QPushButton::clicked, this, &TfColabora::BitBtn18Click);
    connect(ui->BitBtn77, &QPushButton::clicked, this, &TfColabora::BitBtn77Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfColabora::BitBtn2Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->DBGrid10, &QAbstractItemView::doubleClicked, this, [this] { DBGrid10DblClick(); });
    // Comes last, as it fills widgets and connects to a grid that must be set up already.
    FormCreate();
}

TfColabora::~TfColabora() { delete ui; }

void TfColabora::FormCreate()
{
    // 0 lets changes of the query redraw the form; the save sets it to 1 while it works.
    estouAtualizandoFunc = 0;
    if (!app::DM)
        return;
    // The list of unions that the login dialog left in the scratch query.
    if (app::DM->qryGeral && app::DM->qryGeral->isActive() && app::DM->qryGeral->hasField(QStringLiteral("str")))
        Funcoes::encheCombo(*ui->e5, *app::DM->qryGeral, QStringLiteral("str"), QStringLiteral("1"));
    qryFunc_ = app::DM->query(QStringLiteral("qryFunc"));
    if (!qryFunc_)
        return;
    modelo_ = new db::DataSetModel(*qryFunc_, this);
    modelo_->setColumns({{QStringLiteral("Nome"), QStringLiteral("Nome"), {}},
                         {QStringLiteral("RG"), QStringLiteral("RG"), {}},
                         {QStringLiteral("CPF"), QStringLiteral("CPF"), {}},
                         {QStringLiteral("Email"), QStringLiteral("Email"), {}},
                         {QStringLiteral("Telefone"), QStringLiteral("Telefone"), {}}});
    ui->DBGrid10->setModel(modelo_);
    // Grid and query follow each other's current row. Both handlers compare rows first, so a move
    // made by one is not sent back by the other in an endless loop.
    connect(ui->DBGrid10->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid() && i.row() != qryFunc_->recNo())
                    qryFunc_->moveTo(i.row());
            });
    connect(modelo_, &db::DataSetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && ui->DBGrid10->currentIndex().row() != row)
            ui->DBGrid10->setCurrentIndex(modelo_->index(row, 0));
    });
    connect(qryFunc_, &db::DataSet::changed, this, [this](db::DataSet::Change) { dtsColaboraDataChange(); });
}

void TfColabora::setFoto(const QImage &img)
{
    // foto_ is the form's picture and the one that gets saved; foto7_ below is the stored picture
    // of the current row.
    foto_ = img;
    ui->Image1->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

void TfColabora::mostraImagem7(const QImage &img)
{
    foto7_ = img;
    ui->Image7->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

void TfColabora::limpaForm()
{
    for (QLineEdit *e : {ui->e1, ui->e2, ui->e3, ui->e4, ui->e7, ui->e8, ui->e10, ui->e11, ui->e12, ui->e13})
        e->clear();
    for (QComboBox *c : {ui->e5, ui->e6, ui->e9}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // A radio button in an exclusive group cannot be unchecked while it is the chosen one, so
    // exclusivity is lifted for the moment of clearing.
    for (QRadioButton *r : {ui->rbMasculino, ui->rbFeminino}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    ui->ckAss->setChecked(false);
    // The caption is also the form's mode: with Incluir showing, doFormulario gives id 0 and the
    // save adds a new employee.
    ui->BitBtn17->setText(QStringLiteral("Incluir"));
    idCarregado_ = 0;
    setFoto(QImage());
    mostraImagem7(QImage());
    mostraBotaoCartao({});
}

int TfColabora::idAtual() const
{
    // 0 stands for no current row, whether the query is missing, closed or empty; the callers test
    // for it before acting.
    return qryFunc_ && qryFunc_->isActive() && !qryFunc_->isEmpty() ? qryFunc_->field(QStringLiteral("id")).asInt() : 0;
}

void TfColabora::mostraBotaoCartao(const BotaoCartao &b)
{
    ui->BitBtn77->setText(b.legenda);
    QIcon icone;
    if (b.figura) {
        // The path is relative to the working directory. If the picture cannot be read, the button
        // shows its caption without an icon.
        const QImage cartao(QStringLiteral("./Cartao.bmp"));
        if (!cartao.isNull())
            icone = QIcon(QPixmap::fromImage(cartao));
    }
    ui->BitBtn77->setIcon(icone);
}

void TfColabora::dtsColaboraDataChange()
{
    // During a save the refresh also signals a change; without this return it would clear the form
    // while the save is still in progress.
    if (estouAtualizandoFunc != 0)
        return;
    // Selecting another row discards what was typed and returns to adding; the row's values enter
    // the form by double click.
    limpaForm();
    const int id = idAtual();
    if (id == 0)
        return;
    mostraBotaoCartao(botaoCartao(cartaoDoColaborador(app::DM->Socios, id)));
    const auto foto = qryFunc_->field(QStringLiteral("Foto"));
    if (!foto.isNull())
        mostraImagem7(QImage::fromData(foto.asBytes(), "JPG"));
}

void TfColabora::DBGrid10DblClick()
{
    if (idAtual() == 0)
        return;
    ui->BitBtn17->setText(QStringLiteral("Atualizar"));
    idCarregado_ = idAtual();
    const auto f = [this](const char *n) { return qryFunc_->field(QLatin1String(n)); };
    // The edition read with the values goes back with the save, so a change made meanwhile at
    // another workstation can be noticed.
    edicaoCarregada_ = unsigned(f("edicao").asInt64());
    ui->e1->setText(f("Nome").asString());
    ui->e2->setText(f("CPF").asString());
    ui->e3->setText(f("RG").asString());
    ui->e4->setText(f("Endereco").asString());
    ui->e5->setEditText(f("Municipio").asString());
    ui->e6->setEditText(f("Escolaridade").asString());
    ui->e9->setEditText(f("Civil").asString());
    ui->e10->setText(f("Profissional").asString());
    ui->e11->setText(f("Telefone").asString());
    ui->e12->setText(f("Funcao").asString());
    ui->e13->setText(f("Email").asString());
    const auto data = [](const db::Field &d) { return d.isNull() ? QString() : d.asDate().toString(QStringLiteral("dd/MM/yyyy")); };
    ui->e7->setText(data(f("Nascimento")));
    ui->e8->setText(data(f("Admissao")));
    // A null becomes -1, the same value doFormulario gives when neither button is checked.
    const int sexo = f("Sexo").isNull() ? -1 : f("Sexo").asInt();
    ui->rbMasculino->setChecked(sexo == 0);
    ui->rbFeminino->setChecked(sexo == 1);
    ui->ckAss->setChecked(f("assessor").asInt() == 1);
    if (!f("Foto").isNull())
        setFoto(QImage::fromData(f("Foto").asBytes(), "JPG"));
}

Colaborador TfColabora::doFormulario() const
{
    Colaborador c;
    // The loaded id counts only in update mode.
    c.id = ui->BitBtn17->text() == QLatin1String("Atualizar") ? idCarregado_ : 0;
    c.nome = ui->e1->text();
    c.cpf = ui->e2->text();
    c.rg = ui->e3->text();
    c.nascimento = dataDe(ui->e7);
    c.sexo = ui->rbMasculino->isChecked() ? 0 : ui->rbFeminino->isChecked() ? 1 : -1;
    c.civil = ui->e9->currentText();
    c.endereco = ui->e4->text();
    c.municipio = ui->e5->currentText();
    c.telefone = ui->e11->text();
    c.email = ui->e13->text();
    c.escolaridade = ui->e6->currentText();
    c.profissional = ui->e10->text();
    c.admissao = dataDe(ui->e8);
    c.funcao = ui->e12->text();
    c.assessor = ui->ckAss->isChecked();
    c.edicao = edicaoCarregada_;
    return c;
}

void TfColabora::BitBtn17Click()
{
    // Raises the flag for as long as it lives and lowers it in the destructor, so an exception
    // from the save cannot leave the form deaf to row changes.
    struct Ocupado {
        int &m;
        explicit Ocupado(int &x) : m(x) { m = 1; }
        ~Ocupado() { m = 0; }
    };
    if (!Funcoes::textosGravaveis(*this))
        return;
    // Starts as a refusal with no text, because the result must outlive the inner block that sets
    // the flag.
    Resultado<int> r = recusa(QString());
    {
        Ocupado marca(estouAtualizandoFunc);
        r = gravaColaborador(app::DM->Socios, app::DM->sessao(), doFormulario(), emJpeg(foto_));
        if (r)
            qryFunc_->refresh();
    }
    if (!r) {
        prompt().message(r.mensagem());
        if (r.mensagem() == textoCadastroAlterado()) {
            // Saved at another workstation meanwhile: the form shows it now.
            const int id = idCarregado_;
            qryFunc_->refresh();
            // Loads the other workstation's values and its new edition over what was typed here,
            // so the next save starts from the current record.
            if (qryFunc_->locate(QStringLiteral("id"), id))
                DBGrid10DblClick();
        }
        return;
    }
    limpaForm();
    // Called by hand because the change signalled by the refresh above was ignored while the flag
    // was up.
    dtsColaboraDataChange();
}

void TfColabora::BitBtn18Click()
{
    const int id = idAtual();
    if (id == 0)
        return;
    if (!prompt().confirm(QStringLiteral("Deseja excluir o colaborador: ") + qryFunc_->field(QStringLiteral("Nome")).asString() +
                          QStringLiteral("?")))
        return;
    const auto r = excluiColaborador(app::DM->Socios, app::DM->sessao(), id);
    if (!r)
        prompt().message(r.mensagem());
    // Refreshed after a refusal too, so the grid shows the rows as they are now.
    qryFunc_->refresh();
    if (ganchos_.atualizaInfoCartao)
        ganchos_.atualizaInfoCartao();
}

void TfColabora::BitBtn77Click()
{
    // Works on a copy, so the default question is not left behind in ganchos_.
    PedidoCartao g = ganchos_;
    if (!g.confirmaCartao)
        g.confirmaCartao = [] { return prompt().confirm(QStringLiteral("O cartão escolhido foi COLABORADOR")); };
    // The engine says what to ask; the answers choose the step it does.
    const PlanoCartao plano = planoCartao(app::DM->Socios, idAtual(), !foto7_.isNull());
    if (!plano.aviso.isEmpty())
        prompt().message(plano.aviso);
    // With no yes the plan's own step stands. The first yes decides and ends the questions: yes to
    // the second of three means the third is not asked.
    PassoCartao passo = plano.semSim;
    for (const PerguntaCartao &q : plano.perguntas)
        if (prompt().confirm(q.texto)) {
            passo = q.seSim;
            break;
        }
    // A request needs one more confirmation; if it is declined, the step becomes Nada.
    if (passo == PassoCartao::Solicita && !(g.confirmaCartao && g.confirmaCartao()))
        passo = PassoCartao::Nada;
    // Called for Nada as well, since its result carries the button's new state.
    const FeitoCartao f = fazCartao(app::DM->Socios, app::DM->sessao(), plano, passo);
    if (!f.mensagem.isEmpty())
        prompt().message(f.mensagem);
    if (f.provisorio && g.imprimeProvisorio)
        g.imprimeProvisorio();
    if (f.recontar && g.atualizaInfoCartao)
        g.atualizaInfoCartao();
    mostraBotaoCartao(f.botao);
}

void TfColabora::BitBtn2Click()
{
    const int id = idAtual();
    // Does nothing without a current employee or until an attachments dialog has been supplied.
    if (id == 0 || !anexos_)
        return;
    anexos_->abre(id, qryFunc_->field(QStringLiteral("Nome")).asString());
}

void TfColabora::Image1Click()
{
    if (fFoto_) {
        // Any answer other than a JPEG or an explicit no image leaves the current photo untouched.
        fFoto_->escolhe(foto_, 2, [this](const capture::RespostaImagem &r) {
            if (r.tipo == capture::RespostaImagem::Tipo::Jpeg)
                setFoto(QImage::fromData(r.jpeg, "JPG"));
            else if (r.tipo == capture::RespostaImagem::Tipo::SemImagem)
                setFoto(QImage());
        });
        return;
    }
    // A supplied chooser takes the place of the file dialog; an empty name from either means
    // cancelled.
    const QString arquivo = escolheFoto_ ? escolheFoto_()
                                         : QFileDialog::getOpenFileName(this, QStringLiteral("Foto do Colaborador"), QString(),
                                                                        QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
    if (arquivo.isEmpty())
        return;
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the file, without which photos taken with a turned camera
    // would appear sideways.
    leitor.setAutoTransform(true);
    const QImage img = leitor.read();
    // An unreadable file is reported and the photo already in the form stays.
    if (img.isNull())
        prompt().message(QStringLiteral("Não foi possível abrir a imagem!"));
    else
        setFoto(img);
}

} // namespace qrv::members
