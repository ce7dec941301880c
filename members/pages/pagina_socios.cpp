/*
 * Shows one member's record, lets the user edit it and saves it. The open member's id lives in the
 * shared context as text, with "0" for none, and the methods here read it from there. Loading a
 * record first blanks the page, then fills the widgets and remembers the CPF and edition as read;
 * saving collects the widgets back into a Socio and passes those two remembered values along with
 * it. Dependants, land, photo, attachments and deletion belong to others and are reached through
 * optional callbacks in ganchos, each tested before it is called.
 */
#include "members/pages/pagina_socios.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/engine/sindicatos.h"
#include "app/funcoes/documentos.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "core/alterado.h"
#include "core/dates.h"
#include "core/prompt.h"
#include "db/query.h"
#include "members/engine/inadimplencia.h"
#include "members/pages/busca_socios.h"
#include "members/pages/campos.h"
#include "members/pages/consultas.h"
#include "members/pages/pagina_dependentes.h"
#include "ui_pagSocios.h"

#include <QBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace qrv::members {

namespace {

// The position is the value stored in Socio::civil, so 2 means "Viuvo(a)". Reordering these
// entries would change the meaning of saved records; new ones belong at the end.
const char *const estadosCivis[] = {"Casado(a)",    "Solteiro(a)",   "Viuvo(a)", "Separado(a)",
                                    "Divorciado(a)", "União Estável", "Outros"};
// The position serves three times: as the row in CheckListBox4, as the index into
// Socio::atividades and as the option number of rgAtividade. The list must hold at least
// numAtividades entries, because the loops that show and read the ticks use item(i) without
// testing it.
const char *const atividades[] = {"Assalariado(a)", "Aposentado(a)", "Proprietário rural", "Regime Economia Familiar",
                                  "Parceiro, Arrendatário, Posseiro", "Outros"};

// The height a push button of `linha` takes with a caption of two lines.
int alturaDeDuasLinhas(const QPushButton &linha)
{
    // A button that is never shown, made just to be measured. Its size hint depends on font and
    // style, so both are taken from the real button first.
    QPushButton molde(QStringLiteral("X\nX"));
    molde.setFont(linha.font());
    molde.setStyle(linha.style());
    return molde.sizeHint().height();
}

} // namespace

using app::DM;

// qryConsulta is dereferenced here, so it must exist in the data module before the page is built.
// qryDados is kept as a pointer and may be null, which abreDados tests for.
PaginaSocios::PaginaSocios(app::Contexto &ctx, QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaSocios), ctx_(ctx), conn_(DM->Socios),
      consulta_(*DM->query(QStringLiteral("qryConsulta"))), dados_(DM->query(QStringLiteral("qryDados")))
{
    ui->setupUi(this);
    connect(&ctx_, &app::Contexto::totalCadastros, this,
            [this](int n) { ui->Label16->setText(QString::number(n)); });
    busca_ = new BuscaSocios(consulta_, {ui->RadioGroup10, ui->RadioGroup11, ui->RadioGroup12}, *ui->Label1, *ui->Edit1,
                             *ui->DBGrid1, this);
    // The id comes from the query's current row, so a choice made on an empty result is ignored.
    connect(busca_, &BuscaSocios::escolhido, this, [this] {
        if (!consulta_.isEmpty())
            app::protegido([&] { editaSocio(consulta_.field(QStringLiteral("id")).asString()); });
    });
    for (const char *e : estadosCivis)
        ui->cbCivil->addItem(QString::fromUtf8(e));
    for (const char *a : atividades) {
        auto *item = new QListWidgetItem(QString::fromUtf8(a), ui->CheckListBox4);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Ticking row 3 also marks option 3 as the main activity; removing a tick leaves the main
    // activity alone. Connected after the rows are filled, so the initial states do not reach it.
    connect(ui->CheckListBox4, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item->checkState() == Qt::Checked)
            grupo(*this, QStringLiteral("rgAtividade"), 6).marca(ui->CheckListBox4->row(item));
    });
    // The two combos must stay editable in the form: lineEdit() is null for a combo that is not,
    // and the length limits below go through it as well.
    for (QLineEdit *e : {ui->edNome, ui->edEndereco, ui->edCI, ui->edApelido, ui->edPai, ui->edMae, ui->edConjuge,
                         ui->edCProfissao, ui->Edit1, ui->edLocalidade->lineEdit(), ui->cbMunicipio->lineEdit()})
        app::emMaiusculas(e);
    emMinusculas(*ui->edEmail);
    ui->edLocalidade->lineEdit()->setMaxLength(45);
    ui->cbMunicipio->lineEdit()->setMaxLength(30);
    limitaMemo(*ui->edObs, 300);
    ui->edLocalidade->setInsertPolicy(QComboBox::InsertAlphabetically);
    connect(ui->btSalva, &QPushButton::clicked, this, [this] { app::protegido([&] { btSalvaClick(); }); });
    connect(ui->btNovo, &QPushButton::clicked, this, [this] { app::protegido([&] { btNovoClick(); }); });
    connect(ui->edCPF, &QLineEdit::editingFinished, this, [this] { app::protegido([&] { edCPFExit(); }); });
    // A sub-page's lists are read when its tab comes to the front, not when the member is opened.
    connect(ui->PageControl2, &QTabWidget::currentChanged, this, [this] { app::protegido([&] { carregaAdicionais(); }); });
    connect(ui->BitBtn87, &QPushButton::clicked, this, [this] {
        if (ganchos.removeConjuge)
            app::protegido([&] { ganchos.removeConjuge(); });
    });
    // The page deletes nothing itself. It hands over the id and the question to ask, with the name
    // as it stands in the field, even if not yet saved.
    connect(ui->btExclui, &QPushButton::clicked, this, [this] {
        if (idSocio() != QLatin1String("0") && ganchos.exclui)
            ganchos.exclui(idSocio().toULongLong(), QString::fromUtf8("Excluir o Sócio ") + ui->edNome->text());
    });
    // Attachments and services need an open member; the consent term and
    // the card request decide for themselves (they get 0 for none).
    const struct {
        QPushButton *botao;
        // A pointer to the member, not a copy of the callback: the callbacks may be assigned after
        // this constructor has run, and a copy taken now would stay empty.
        std::function<void(std::uint64_t)> GanchosSocios::*gancho;
        bool precisaSocio;
    } botoes[] = {{ui->BitBtn62, &GanchosSocios::anexos, true},
                  {ui->BitBtn64, &GanchosSocios::servicos, true},
                  {ui->BitBtn19, &GanchosSocios::termo, false},
                  {ui->BitBtn77, &GanchosSocios::pedeCartao, false}};
    // The callback pointer and the flag are captured by value because botoes is gone by the time a
    // button is clicked.
    for (const auto &b : botoes)
        connect(b.botao, &QPushButton::clicked, this, [this, g = b.gancho, precisa = b.precisaSocio] {
            // semSocio has already told the user why nothing happens.
            if (precisa && semSocio())
                return;
            if (ganchos.*g)
                (ganchos.*g)(idSocio().toULongLong());
        });
    ajustaLinhaDeBotoes();
    ui->Image1->installEventFilter(this);
    ui->Label4->installEventFilter(this);
    // Must follow the filling of the check list, whose rows it addresses one by one. With false,
    // no new registration number is requested at startup.
    novoSocio(false);
    encheMunicipios();
}

PaginaSocios::~PaginaSocios() { delete ui; }

CamposDoTermo PaginaSocios::camposDoTermo() const
{
    return {idSocio(), ui->edCPF->text(), ui->edNome->text(), ui->edMatricula->text(), ui->edEndereco->text(),
            ui->cbMunicipio->currentText()};
}

// The callbacks capture this page, so the tab must not be used after the page is destroyed.
app::Aba PaginaSocios::registro()
{
    app::Aba a;
    a.pagina = this;
    a.titulo = QString::fromUtf8("Sócios");
    a.restricao = &app::Sessao::p1;
    a.entra = [this] { entraSocios(); };
    a.exibe = [this] { preparaTarefaInicial(); };
    return a;
}

QString PaginaSocios::idSocio() const { return ctx_.idSocio(); }
void PaginaSocios::setIdSocio(const QString &id) { ctx_.setIdSocio(id); }

void PaginaSocios::entraSocios()
{
    if (idSocio() != QLatin1String("0"))
        editaSocio();
    atualizaSeAberta("qryConsulta");
}

// The union and the tolerance, taken at the showing, before the task starts.
void PaginaSocios::preparaTarefaInicial()
{
    // Worked out before the lock is taken, so a task waiting for the mutex does not also wait for
    // the database.
    const int tolerancia = toleranciaMeses(conn_, DM->sessao().codStr);
    const std::lock_guard<std::mutex> trava(tarefa_->m);
    tarefa_->codStr = DM->sessao().codStr;
    tarefa_->tolerancia = tolerancia;
}

// The returned task holds the shared tarefa_ and not the page. It reads the union and the
// tolerance when it runs, so values set by preparaTarefaInicial after this call still count.
TarefaDaPartida PaginaSocios::tarefaInicial() const
{
        return [p = tarefa_](db::Connection &c, const std::atomic<bool> &parar) {
        QString codStr;
        int tolerancia = 0;
        {
            // Held just long enough to copy the two values; the long work below runs without the
            // lock.
            const std::lock_guard<std::mutex> trava(p->m);
            codStr = p->codStr;
            tolerancia = p->tolerancia;
        }
        tarefaDaPartida(codStr, tolerancia)(c, parar);
    };
}

void PaginaSocios::encheMunicipios()
{
    // The unions, the same list as the login's, on the connection as the
    // data module was created.
    if (!DM->Socios.isConnected())
        return;
    app::protegido([this] {
        db::Query &q = *DM->qryGeral;
        q.setSql(app::login::sqlSindicatos());
        q.open();
        Funcoes::encheCombo(*ui->cbMunicipio, q, QStringLiteral("str"), QStringLiteral("1"));
        q.close(); // the combo holds the list; the scratch query is free again
    });
}

// The card's caption takes one line or two; the row of buttons keeps the
// height of two at the page's font, so the record below stays in place when
// the caption changes.
void PaginaSocios::ajustaLinhaDeBotoes()
{
    const int altura = alturaDeDuasLinhas(*ui->BitBtn77);
    for (QPushButton *b : {ui->btSalva, ui->btNovo, ui->btExclui, ui->BitBtn19, ui->BitBtn62, ui->BitBtn64, ui->BitBtn77})
        b->setFixedHeight(altura);
}

// The buttons have a fixed height, which does not follow a new font or style by itself, so it is
// measured again here.
void PaginaSocios::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        ajustaLinhaDeBotoes();
}

// The event is passed on in each case, so the labels still handle their own mouse release.
bool PaginaSocios::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == ui->Image1 && ganchos.abreFoto)
            ganchos.abreFoto();
        if (o == ui->Label4)
            prompt().message(conn_.params().database);
    }
    return QWidget::eventFilter(o, e);
}

// Returns true when no member is open, after showing the message, so a caller needs nothing more
// than to return.
bool PaginaSocios::semSocio()
{
    if (idSocio() != QLatin1String("0"))
        return false;
    prompt().message(QString::fromUtf8("Selecione um Sócio ou salve os dados primeiro!"));
    return true;
}

// The value reads opposite to its name: 1 is a member in good standing, shown green as
// "Adimplente", while 0 or another number is shown red as "Inadimplente".
void PaginaSocios::mostraSituacao(int inadimplente)
{
    ui->Panel48->setText(inadimplente == 1 ? QStringLiteral("Adimplente") : QStringLiteral("Inadimplente"));
    pintaPainel(*ui->Panel48, inadimplente == 1 ? QColor(207, 226, 207) : QColor(255, 191, 191));
}

// Blanks the page, both for a new member and as the first step of loading one. The remembered CPF
// and edition are reset with the id, or the next save would carry those of the previous member.
// The dependants and land callbacks receive 0, meaning no member.
void PaginaSocios::novoSocio(bool comMatricula)
{
    ui->Panel48->clear();
    pintaPainel(*ui->Panel48, QColor(228, 241, 228));
    setIdSocio(QStringLiteral("0"));
    cpfGuardado_.clear();
    edicao_ = 0;
    mostraSocio(Socio{});
    // Comes after mostraSocio, which has just written an empty number into this field.
    ui->edMatricula->setText(comMatricula ? proxMatricula(conn_, ctx_.sessao().codStr) : QString());
    ui->Image1->clear();
    ui->BitBtn77->setText(QString::fromUtf8("Pedir Cartão"));
    if (ganchos.carregaPosses)
        ganchos.carregaPosses(0);
    if (ganchos.carregaDependentes)
        ganchos.carregaDependentes(0);
}

void PaginaSocios::btNovoClick()
{
    novoSocio(true);
    ui->edCPF->setFocus();
}

// Opens qryDados for the context's member, so the id must be set before the call. Rows already
// fetched can be passed in lidas and spare a second read; with null the query goes to the
// database.
void PaginaSocios::abreDados(const db::ResultSet *lidas)
{
    if (!dados_)
        return;
    dados_->close();
    dados_->setParam(QStringLiteral("idSocio"), idSocio().toLongLong());
    if (lidas)
        dados_->abreCom(*lidas);
    else
        dados_->open();
}

// An empty id, "0" or a record that is not found leaves the page blank with no member open. The
// argument must not refer to the context's own string, since novoSocio sets that to "0" before id
// is read.
void PaginaSocios::editaSocio(const QString &id)
{
    novoSocio(false);
    if (id.isEmpty() || id == QLatin1String("0"))
        return;
    // The record, its card and photo in one trip; the shown sub-page reads
    // its own lists in one more.
    const auto f = abreSocio(conn_, id.toULongLong());
    if (!f)
        return;
    // Set before abreDados and carregaAdicionais, which both take the member from the context.
    setIdSocio(id);
    abreDados(&f->dados);
    mostraSituacao(f->socio.inadimplente);
    ui->BitBtn77->setText(f->legendaCartao);
    // Everything the save writes is shown now, whatever sub-page is open,
    // so a save from any sub-page keeps it.
    mostraSocio(f->socio);
    // The CPF and the edition as read, not as typed later. btSalvaClick hands both to salvaSocio
    // next to the page's values.
    cpfGuardado_ = f->socio.cpf;
    edicao_ = f->socio.edicao;
    mostraFoto(f->foto);
    carregaAdicionais();
}

// An empty or unreadable image leaves the label as it is; editaSocio has cleared it by then, so no
// earlier member's photo remains.
void PaginaSocios::mostraFoto(const QByteArray &jpeg)
{
    QImage img;
    if (!jpeg.isEmpty() && img.loadFromData(jpeg, "JPEG"))
        ui->Image1->setPixmap(QPixmap::fromImage(img).scaled(ui->Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Fills the sub-page in front and no other; the rest wait for their tab to be chosen. Without a
// member there is nothing to do, as novoSocio has already passed 0.
void PaginaSocios::carregaAdicionais()
{
    if (idSocio() == QLatin1String("0"))
        return;
    const QWidget *pagina = ui->PageControl2->currentWidget();
    if (pagina == ui->TabDependentes && ganchos.carregaDependentes)
        ganchos.carregaDependentes(idSocio().toULongLong());
    else if (pagina == ui->TabPosses && ganchos.carregaPosses)
        ganchos.carregaPosses(idSocio().toULongLong());
}

void PaginaSocios::mostraSocio(const Socio &m)
{
    // 'Outro Doc.' takes 11 characters as typed, but its column holds 30: a
    // longer document stored elsewhere is shown, and saved again, whole.
    constexpr qsizetype digitavelCI = 11;
    // The limit is set before the text, because QLineEdit cuts text to its maximum length. A
    // stored document of 14 characters raises it to 14; the next member with 5 brings it back to
    // 11.
    ui->edCI->setMaxLength(static_cast<int>(std::max(digitavelCI, m.ci.size())));
    const std::pair<QLineEdit *, const QString *> textos[] = {
        {ui->edCPF, &m.cpf},         {ui->edNome, &m.nome},         {ui->edMatricula, &m.matricula},
        {ui->edEndereco, &m.endereco}, {ui->edCI, &m.ci},           {ui->edEmail, &m.email},
        {ui->edCT, &m.ct},           {ui->edCEP, &m.cep},           {ui->edFone, &m.fone},
        {ui->edApelido, &m.apelido}, {ui->edPrevidencia, &m.previdencia}, {ui->edCEI, &m.cei},
        {ui->edPai, &m.pai},         {ui->edMae, &m.mae},           {ui->edTP, &m.tp},
        {ui->edTitulo, &m.titulo},   {ui->edConjuge, &m.conjuge.nome}, {ui->edCID, &m.conjuge.ci},
        {ui->edCCPF, &m.conjuge.cpf}, {ui->edCProfissao, &m.conjuge.profissao}};
    for (const auto &[edit, valor] : textos)
        edit->setText(*valor);
    const std::pair<QLineEdit *, const QDate *> datas[] = {{ui->edNascimento, &m.nascimento},
                                                           {ui->edAssociacao, &m.associacao},
                                                           {ui->edDtaEstCivil, &m.dtaEstCivil},
                                                           {ui->edCNascimento, &m.conjuge.nascimento}};
    for (const auto &[edit, d] : datas)
        poeData(*edit, *d);
    // On an editable combo this writes the text even when the list lacks it, so a place not listed
    // is still shown and saved.
    ui->edLocalidade->setCurrentText(m.localidade);
    ui->cbMunicipio->setCurrentText(m.cidade);
    grupo(*this, QStringLiteral("rgTipoSocio"), 3).marca(m.tipoSocio);
    grupo(*this, QStringLiteral("rgSexo"), 2).marca(m.sexo);
    grupo(*this, QStringLiteral("rgAtividade"), 6).marca(m.atividade);
    // With the seven entries above, 0 to 6 select one; a negative value or 7 and over shows no
    // choice.
    ui->cbCivil->setCurrentIndex(m.civil >= 0 && m.civil < ui->cbCivil->count() ? m.civil : -1);
    ui->edRenda->setValue(m.renda);
    // Text that cannot be read as a decimal is shown as a default Money value.
    ui->edDesconto->setText(Money::fromDecimalText(m.perdesc).value_or(Money()).toPlain(QLatin1Char(',')));
    ui->edObs->setPlainText(m.obs);
    // Each tick set here fires the itemChanged handler, which marks that row's option. With rows 0
    // and 3 ticked and 0 stored as the main activity, the loop ends with 3 marked until the call
    // below puts 0 back.
    for (int i = 0; i < numAtividades; ++i)
        ui->CheckListBox4->item(i)->setCheckState(m.atividades[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    // The check list's ticks select activities; the stored main one wins.
    grupo(*this, QStringLiteral("rgAtividade"), 6).marca(m.atividade);
    ui->cbDependente->setChecked(m.conjuge.dependente);
}

// The counterpart of mostraSocio: a field added to one must be added to the other, or saving
// writes its default over the stored value. The edition has no widget and is added by
// btSalvaClick.
Socio PaginaSocios::socioDaPagina() const
{
    Socio m;
    // displayText keeps the mask characters, so an untouched field yields the bare mask, the text
    // edCPFExit compares with.
    m.cpf = ui->edCPF->displayText();
    m.nome = ui->edNome->text();
    m.matricula = ui->edMatricula->text();
    m.endereco = ui->edEndereco->text();
    m.localidade = ui->edLocalidade->currentText();
    m.cidade = ui->cbMunicipio->currentText();
    m.cep = ui->edCEP->displayText();
    m.fone = ui->edFone->displayText();
    m.email = ui->edEmail->text();
    m.ci = ui->edCI->text();
    m.apelido = ui->edApelido->text();
    m.previdencia = ui->edPrevidencia->text();
    m.cei = ui->edCEI->text();
    m.tp = ui->edTP->text();
    m.titulo = ui->edTitulo->text();
    m.ct = ui->edCT->text();
    m.pai = ui->edPai->text();
    m.mae = ui->edMae->text();
    m.obs = ui->edObs->toPlainText();
    m.nascimento = leData(*ui->edNascimento);
    m.associacao = leData(*ui->edAssociacao);
    m.dtaEstCivil = leData(*ui->edDtaEstCivil);
    // No option marked counts as the first one, 0, for the member type; sexo and atividade are
    // passed on as read.
    m.tipoSocio = std::max(0, grupo(*this, QStringLiteral("rgTipoSocio"), 3).marcado());
    m.sexo = grupo(*this, QStringLiteral("rgSexo"), 2).marcado();
    m.atividade = grupo(*this, QStringLiteral("rgAtividade"), 6).marcado();
    m.civil = ui->cbCivil->currentIndex();
    m.renda = ui->edRenda->value();
    m.perdesc = ui->edDesconto->text();
    for (int i = 0; i < numAtividades; ++i)
        m.atividades[std::size_t(i)] = ui->CheckListBox4->item(i)->checkState() == Qt::Checked;
    m.conjuge.nome = ui->edConjuge->text();
    m.conjuge.ci = ui->edCID->text();
    m.conjuge.cpf = ui->edCCPF->displayText();
    m.conjuge.nascimento = leData(*ui->edCNascimento);
    m.conjuge.profissao = ui->edCProfissao->text();
    m.conjuge.dependente = ui->cbDependente->isChecked();
    return m;
}

// An untouched mask is accepted silently and an invalid CPF gets a message but stays in the field.
// For a CPF that belongs to another member, Yes opens that record in place of what was typed and
// No clears the field.
void PaginaSocios::edCPFExit()
{
    const QString cpf = ui->edCPF->displayText();
    if (cpf == mascaraCPF)
        return;
    if (!Funcoes::validaCPF(cpf)) {
        prompt().message(QStringLiteral("Por favor, verifique o CPF!"));
        return;
    }
    // The open member's id goes along so that their own CPF is not taken for a duplicate; it is 0
    // for a new member. A result of 0 means nobody else has it.
    const std::uint64_t outro = socioComCPF(conn_, ctx_.sessao().codStr, cpf, idSocio().toULongLong());
    if (outro == 0)
        return;
    if (prompt().ask(QString::fromUtf8("Este CPF já esta cadastrado, deseja buscar as informações do cadastro?"),
                     QStringLiteral("Pergunta do Sistema"), Buttons::YesNo) == Answer::Yes)
        editaSocio(QString::number(outro));
    else
        ui->edCPF->clear();
}

// The flag turns away a second click that arrives while a save is still running, for instance
// during one of its messages. Without it a new member, whose id is still 0, could be saved twice.
void PaginaSocios::btSalvaClick()
{
    if (salvando_)
        return;
    // The record's own fields; the dependants and the land save by themselves.
    if (!Funcoes::textosGravaveis(*ui->GroupBoxCadastro, {ui->TabDependentes, ui->TabPosses}))
        return;
    Ocupado ocupado(salvando_);
    Socio m = socioDaPagina();
    m.edicao = edicao_;
    // Id 0 stands for a member not yet stored; the id to use from then on comes back in the
    // result.
    const auto r = salvaSocio(conn_, ctx_.sessao(), idSocio().toULongLong(), m, cpfGuardado_);
    // After a failure the typed data stays on the page for another try, except when the record was
    // changed elsewhere: then it is loaded again and the typed changes are dropped.
    if (!r) {
        prompt().message(r.mensagem());
        if (r.mensagem() == textoCadastroAlterado())
            editaSocio(QString(idSocio()));  // saved at another workstation: shown as it is now
        return;
    }
    // The edition returned by this save is the starting point of the next one, so the same record
    // can be saved again without reopening it.
    edicao_ = r->edicao;
    setIdSocio(QString::number(r->id));
    mostraSituacao(r->inadimplente);
    if (r->dependentesMudaram && ganchos.dependentesMudaram)
        ganchos.dependentesMudaram();
    // Comes after the record is saved, because a new member has no id to attach the photo to
    // before that.
    if (ganchos.salvaFoto)
        ganchos.salvaFoto(r->id);
    atualizaSeAberta("qryConsulta");
    atualizaSeAberta("qryConsulta2");
    atualizaSeAberta("qryConsulta3");
    abreDados();
    // Read back from the database, so the next save compares with the CPF as stored and not as
    // typed; a record that cannot be read gives an empty one.
    cpfGuardado_ = carregaSocio(conn_, r->id).value_or(Socio{}).cpf;
    // Last, after the search has been refreshed, so a newly added member can be found in it.
    busca_->localizaId(r->id);
}

// The sub-page goes above what the tab already holds and takes the spare room. A tab whose layout
// is not a box layout is left unchanged.
void PaginaSocios::poeSubPagina(Aba aba, QWidget *subPagina)
{
    QWidget *tab = aba == Aba::Dependentes ? ui->TabDependentes : ui->TabPosses;
    if (auto *l = qobject_cast<QBoxLayout *>(tab->layout()))
        l->insertWidget(0, subPagina, 1);
}

// The picture as displayed, which for one shown by mostraFoto is already scaled to the label and
// not the stored size. It is a null image when no photo is shown.
QImage PaginaSocios::fotoMostrada() const
{
    return ui->Image1->pixmap().toImage();
}

void PaginaSocios::mostraFotoJpeg(const QByteArray &jpeg)
{
    mostraJpeg(*ui->Image1, jpeg);
}

QString PaginaSocios::nomeConjuge() const
{
    return ui->edConjuge->text();
}

// Empties the fields on the page alone; the stored record keeps the spouse until the next save.
void PaginaSocios::limpaConjuge()
{
    for (QLineEdit *e : {ui->edConjuge, ui->edCID, ui->edCProfissao, ui->edCCPF, ui->edCNascimento})
        e->clear();
}

} // namespace qrv::members
