/*
 * Fills the settings page from one row of the union's settings and writes it back in separate
 * saves: the union's data with its logo, the values with the receipt counters, the printer and the
 * style. Each load also remembers the editions and counters it showed, and the first two saves
 * hand these back so that a change made at another workstation is noticed. After a save the
 * remembered state moves forward, otherwise the page's own change would look like someone else's.
 * Most slots ask a restriction flag first and do their database work inside protegido().
 */
#include "app/pages/pagina_configuracoes.h"

#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "app/funcoes/textos_gravaveis.h"
#include "app/funcoes/estilos.h"
#include "app/funcoes/maiusculas.h"
#include "app/funcoes/protegido.h"
#include "app/engine/contas.h"
#include "core/alterado.h"
#include "ui_pagConfiguracoes.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace qrv::app {

namespace {

const char *const kContadorAtualizado =
    "A numeração dos recibos foi alterada em outro computador. A tela mostra agora a numeração atual.";
const char *const kNumeroInvalido = "A numeração atual do recibo deve ser um número inteiro!";
const char *const kValorInvalido = "Informe um valor válido para a mensalidade (de R$ 0,00 a R$ 999,99)!";
const char *const kLogoInvalido = "Não foi possível abrir a imagem do logotipo!";

constexpr qint64 kMaiorNumero = 4294967295LL; // the counters' column
const Money kMaiorMensalidade = Money::fromCents(99999);

// The one query behind the page: a refresh in any method is seen by the others. DM must exist by
// the time this is called.
db::Query &config() { return *DM->query(QStringLiteral("qryConfig")); }

// Spaces around the number are ignored; empty text, other characters and values outside 0 to
// kMaiorNumero give none. Parsing in 64 bits lets 4294967296 be read and then refused by the range
// test.
std::optional<qint64> numero(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > kMaiorNumero)
        return std::nullopt;
    return n;
}

// The lookups show the chart's `conta` and keep its `id`.
int colunaConta(const db::DataSetModel &m)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.fieldOfColumn(c).compare(QLatin1String("conta"), Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

// Clears the choice first, so a null key, a key no longer in the chart or a combo without its
// model ends with nothing chosen rather than with the previous row.
void escolheChave(QComboBox *combo, const QVariant &chave)
{
    combo->setCurrentIndex(-1);
    auto *m = qobject_cast<db::DataSetModel *>(combo->model());
    if (!m || !chave.isValid())
        return;
    combo->setModelColumn(colunaConta(*m));
    const db::DataSet &ds = m->dataSet();
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.fieldAt(r, QStringLiteral("id")).asInt64() == chave.toLongLong()) {
            // The combo shows the data set's model directly, so the record number is also the
            // combo's index.
            combo->setCurrentIndex(r);
            return;
        }
}

// The way back from escolheChave(): the chosen row gives its `id`. The index is checked against
// the record count because it is used to address the data set; no choice gives none, which is not
// the same as key 0.
std::optional<qint64> chaveEscolhida(const QComboBox *combo)
{
    auto *m = qobject_cast<db::DataSetModel *>(combo->model());
    const int r = combo->currentIndex();
    if (!m || r < 0 || r >= m->dataSet().recordCount())
        return std::nullopt;
    return m->dataSet().fieldAt(r, QStringLiteral("id")).asInt64();
}

} // namespace

PaginaConfiguracoes::PaginaConfiguracoes(Contexto &ctx, QWidget *parent)
    : QWidget(parent), ctx_(ctx), ui(new Ui::PaginaConfiguracoes)
{
    ui->setupUi(this);
    preparaEstilos();
    preparaRubricas(ui->DBLookupComboBox1);
    preparaRubricas(ui->DBLookupComboBox2);
    connect(ui->BitBtn11, &QPushButton::clicked, this, &PaginaConfiguracoes::BitBtn11Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &PaginaConfiguracoes::BitBtn2Click);
    connect(ui->BitBtn80, &QPushButton::clicked, this, &PaginaConfiguracoes::BitBtn80Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &PaginaConfiguracoes::BitBtn3Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &PaginaConfiguracoes::BitBtn1Click);
    connect(ui->imp1, &QRadioButton::clicked, this, &PaginaConfiguracoes::imp1Click);
    connect(ui->imp2, &QRadioButton::clicked, this, &PaginaConfiguracoes::imp2Click);
    connect(ui->salvaAparencia, &QPushButton::clicked, this, &PaginaConfiguracoes::salvaAparenciaClick);
    // The logo panel's clicks arrive through eventFilter(), which calls Image2Click().
    ui->Image2->installEventFilter(this);
    preparaCamposConfig();
}

PaginaConfiguracoes::~PaginaConfiguracoes() { delete ui; }

// Both callbacks reload the page, so numbers moved elsewhere show up on entering as well as on
// showing it. They hold `this`, so the page must outlive the Aba.
Aba PaginaConfiguracoes::registro()
{
    Aba a;
    a.pagina = this;
    a.titulo = QStringLiteral("Configurações");
    a.entra = [this] { carregaConfig(); };
    a.exibe = [this] { carregaConfig(); };
    return a;
}

// Returns its argument, so a caller can tell the user and leave in one test: true means stop.
bool PaginaConfiguracoes::semPermissao(bool restrito)
{
    if (restrito)
        prompt().message(contas::semPermissao());
    return restrito;
}

void PaginaConfiguracoes::preparaEstilos()
{
    estilos_ = new QButtonGroup(this);
    auto *grade = qobject_cast<QGridLayout *>(ui->RadioGroup11->layout());
    const QStringList legendas = legendasEstilos();
    // Rounds up: 7 captions give (7 + 2) / 3 = 3 rows, and caption 4 lands in row 4 % 3 = 1,
    // column 4 / 3 = 1.
    const int linhas = (int(legendas.size()) + 2) / 3; // three columns, filled down
    for (int i = 0; i < legendas.size(); ++i) {
        auto *b = new QRadioButton(legendas.at(i), ui->RadioGroup11);
        b->setObjectName(QStringLiteral("RadioGroup11_%1").arg(i));
        // The button's id is the style's index, the number that carregaConfig() looks up and
        // salvaAparenciaClick() stores.
        estilos_->addButton(b, i);
        grade->addWidget(b, i % linhas, i / linhas);
    }
}

void PaginaConfiguracoes::preparaRubricas(QComboBox *combo)
{
    // Without a data module the combo keeps no such model; escolheChave() and chaveEscolhida()
    // then treat it as having no choice.
    if (!DM)
        return;
    if (db::DataSetModel *m = DM->view(QStringLiteral("dtsContasEntrada"), combo)) {
        combo->setModel(m);
        // No rubric is taken as chosen until the user picks one.
        combo->setPlaceholderText(QStringLiteral("Selecione a rubrica"));
        combo->setCurrentIndex(-1);
    }
}

void PaginaConfiguracoes::preparaCamposConfig()
{
    for (QLineEdit *e : {ui->Edit6, ui->Edit5, ui->Edit7})
        emMaiusculas(e);
    // Typing stops at nine digits, so 999999999 is the largest number that can be typed, below
    // kMaiorNumero. Empty text passes here and is refused by numero() when saving.
    const QRegularExpression digitos(QStringLiteral("\\d{0,9}"));
    for (QLineEdit *e : {ui->Edit13, ui->Edit22, ui->Edit23})
        e->setValidator(new QRegularExpressionValidator(digitos, e));
    // A starting amount for a union without a settings row, since carregaConfig() leaves this
    // field alone in that case.
    ui->JvValidateEdit3->setText(Money().toDisplay());
    for (QLineEdit *e : {ui->Edit8, ui->Edit9, ui->Edit10})
        e->setMaxLength(contas::kTamanhoSenha);
}

void PaginaConfiguracoes::carregaConfig()
{
    // Read anew: another workstation may have moved a counter meanwhile.
    db::Query &cfg = config();
    cfg.setParam(QStringLiteral("codstr"), DM->sessao().codStr);
    if (cfg.isActive())
        cfg.refresh();
    else
        cfg.open();
    // The group has a button for each style index; an index outside the list finds none and leaves
    // the choice as it was.
    if (QAbstractButton *b = estilos_->button(DM->aparencia()))
        b->setChecked(true);
    if (cfg.isEmpty()) {
        // The three together say that no row exists, and the saves pass that on. The counters
        // start at 1; the other fields keep their contents.
        carregado_.reset();
        edicaoDados_.reset();
        edicaoValores_ = 0;
        for (QLineEdit *e : {ui->Edit13, ui->Edit22, ui->Edit23})
            e->setText(QStringLiteral("1"));
        return;
    }
    auto texto = [&](const char *col) { return cfg.field(QString::fromLatin1(col)).asString(); };
    ui->Edit6->setText(texto("nome"));
    ui->Edit5->setText(texto("endereco"));
    ui->Edit7->setText(texto("municipio"));
    ui->MaskEdit2->setText(texto("cep"));
    ui->MaskEdit3->setText(texto("cnpj"));
    ui->MaskEdit4->setText(texto("fone"));
    ui->Edit16->setText(texto("rubricaCaixa"));
    ui->Edit13->setText(texto("recibo"));
    ui->JvValidateEdit3->setText(cfg.field(QStringLiteral("social")).asMoney().toDisplay());
    ui->SpinEdit2->setValue(cfg.field(QStringLiteral("meses")).asInt());
    ui->Edit22->setText(texto("reciboS"));
    escolheChave(ui->DBLookupComboBox2, cfg.field(QStringLiteral("codContabil")).value());
    ui->Edit23->setText(texto("reciboE"));
    ui->CheckBox18->setChecked(cfg.field(QStringLiteral("mesmo")).asBool());
    ui->CheckBox28->setChecked(cfg.field(QStringLiteral("PagManual")).asBool());
    ui->CheckBox2->setChecked(cfg.field(QStringLiteral("usaTarvenna")).asBool());
    escolheChave(ui->DBLookupComboBox1, cfg.field(QStringLiteral("rubricaMensa")).value());
    (cfg.field(QStringLiteral("impressora")).asInt() != 0 ? ui->imp2 : ui->imp1)->setChecked(true);
    // Taken from the same read that filled the edits, so a later save compares against exactly
    // what the user was shown.
    carregado_ = contadoresDe(cfg);
    edicaoDados_ = edicaoDadosDe(cfg);
    edicaoValores_ = edicaoValoresDe(cfg);
    // Without a stored logo the panel keeps what it shows.
    if (!cfg.field(QStringLiteral("logo")).isNull()) {
        const QImage img = QImage::fromData(cfg.field(QStringLiteral("logo")).asBytes(), "JPEG");
        if (img.isNull()) {
            prompt().message(QString::fromUtf8(kLogoInvalido));
        } else {
            logo_ = img;
            logoJpeg_ = cfg.field(QStringLiteral("logo")).asBytes();
            ui->Image2->setPixmap(QPixmap::fromImage(logo_));
        }
    }
}

void PaginaConfiguracoes::BitBtn11Click()
{
    // The permission comes first, so a restricted user sees one message and his text is not
    // checked. The text check covers the whole group around Edit6.
    if (semPermissao(DM->sessao().p4) || !Funcoes::textosGravaveis(*ui->Edit6->parentWidget()))
        return;
    DadosSindicato d;
    d.nome = ui->Edit6->text();
    d.endereco = ui->Edit5->text();
    d.municipio = ui->Edit7->text();
    d.cep = ui->MaskEdit2->displayText();
    d.cnpj = ui->MaskEdit3->displayText();
    d.fone = ui->MaskEdit4->displayText();
    d.usaTarvenna = ui->CheckBox2->isChecked();
    // With the federation's logo in use the union's own stays as it is.
    // The logo's bytes are stored as the logo dialog gave them (or as they
    // were read), so saving again leaves them equal.
    if (!d.usaTarvenna)
        d.logo = logoJpeg_;
    d.edicao = edicaoDados_;
    protegido([&] {
        const Resultado<unsigned> r = gravaDadosSindicato(DM->Socios, DM->sessao(), d);
        // The reload comes before the message, so the page behind the box already shows the stored
        // row; text typed since the last load is replaced by it.
        if (!r) {
            // Saved at another workstation meanwhile: the page shows it.
            carregaConfig();
            prompt().message(r.mensagem());
            return;
        }
        // The next save from this page must present the edition just written, or its own change
        // would count as someone else's.
        edicaoDados_ = *r;
        if (!carregado_)
            edicaoValores_ = 0; // the row exists now
        // With a row already known, only the query is read again, so counters typed but not yet
        // saved stay in their edits. Without one, the page's numbers were only defaults: if the
        // row holds 57 where the edit says 1, the edit changes to 57 and the user is told.
        if (carregado_) {
            config().refresh();
        } else if (lembraContadores()) {
            // The row was created just now, or by another workstation
            // meanwhile: the page shows its numbers.
            prompt().message(QString::fromUtf8(kContadorAtualizado));
        }
    });
}

bool PaginaConfiguracoes::lembraContadores()
{
    db::Query &cfg = config();
    cfg.refresh();
    // The row is gone: the page forgets its counters but leaves the edits as they are, and there
    // is no other number to announce.
    if (cfg.isEmpty()) {
        carregado_.reset();
        return false;
    }
    // A stored number that differs from the one the page loaded is shown:
    // the next save compares against what the user sees. A number the user
    // changed and nobody moved keeps the user's text.
    const Contadores agora = contadoresDe(cfg);
    // A stored counter is not negative, so with nothing loaded before, -1 makes all three count as
    // moved.
    const Contadores antes = carregado_.value_or(Contadores{-1, -1, -1});
    const std::pair<QLineEdit *, qint64 Contadores::*> campos[] = {
        {ui->Edit13, &Contadores::recibo}, {ui->Edit22, &Contadores::reciboS}, {ui->Edit23, &Contadores::reciboE}};
    bool outroValor = false;
    // Say 10 was loaded and the user typed 50. Stored still 10: skipped, 50 stays. Stored 12: the
    // edit shows 12 and the result is true. Stored 50, as after the user's own save: the number is
    // the same, so nothing is announced.
    for (const auto &[edit, valor] : campos) {
        if (agora.*valor == antes.*valor)
            continue;
        if (numero(edit->text()) != agora.*valor)
            outroValor = true;
        edit->setText(QString::number(agora.*valor));
    }
    // Becomes the new base of comparison even when no edit changed.
    carregado_ = agora;
    return outroValor;
}

void PaginaConfiguracoes::BitBtn2Click()
{
    if (semPermissao(DM->sessao().p4))
        return;
    // All three numbers and the amount are checked before anything is sent, so a refusal here
    // leaves both the database and the edits untouched.
    const auto recibo = numero(ui->Edit13->text());
    const auto reciboS = numero(ui->Edit22->text());
    const auto reciboE = numero(ui->Edit23->text());
    if (!recibo || !reciboS || !reciboE) {
        prompt().message(QString::fromUtf8(kNumeroInvalido));
        return;
    }
    const auto social = Money::parseUserText(ui->JvValidateEdit3->text());
    // Both ends are allowed: 0,00 and 999,99 pass, 1.000,00 does not.
    if (!social || social->isNegative() || *social > kMaiorMensalidade) {
        prompt().message(QString::fromUtf8(kValorInvalido));
        return;
    }
    ValoresConfig v;
    v.contadores = {*recibo, *reciboS, *reciboE};
    v.social = *social;
    v.meses = ui->SpinEdit2->value();
    v.rubricaCaixa = ui->Edit16->text();
    v.mesmo = ui->CheckBox18->isChecked();
    v.pagManual = ui->CheckBox28->isChecked();
    v.codContabil = chaveEscolhida(ui->DBLookupComboBox2);
    v.rubricaMensa = chaveEscolhida(ui->DBLookupComboBox1);
    v.edicao = edicaoValores_;
    protegido([&] {
        // Besides the edition, the counters as loaded go along, so the save can tell a number the
        // user changed from one he left alone.
        const Resultado<unsigned> r = gravaValores(DM->Socios, DM->sessao(), v, carregado_);
        if (!r) {
            // The two refusals are told apart by the message text, so gravaValores() must return
            // textoCadastroAlterado() unchanged for an outdated edition. That case reloads the
            // whole page; any other refusal refreshes moved counters and keeps the rest of what
            // the user typed.
            if (r.mensagem() == textoCadastroAlterado())
                carregaConfig(); // saved at another workstation: the page shows it
            else
                lembraContadores();
            prompt().message(r.mensagem());
            return;
        }
        edicaoValores_ = *r;
        // An empty edition stands for a missing row. Left empty after this save, it would make the
        // next save of the union's data claim that there is still no row.
        if (!edicaoDados_)
            edicaoDados_ = 0u; // the row exists now
        // A number left alone may have moved on another workstation
        // meanwhile: shown now, so the next save does not take it back.
        const bool moveu = lembraContadores();
        // Shows the amount in display form, whatever way it was typed, and passes it on before a
        // message box can hold things up.
        ui->JvValidateEdit3->setText(v.social.toDisplay());
        ctx_.anunciaValoresGravados(v.social);
        if (moveu)
            prompt().message(QString::fromUtf8(kContadorAtualizado));
    });
}

void PaginaConfiguracoes::BitBtn80Click()
{
    if (semPermissao(DM->sessao().p4))
        return;
    // The dialog comes from outside the page; while no call is set, a permitted click does
    // nothing.
    if (abreDiretoria)
        abreDiretoria();
}

void PaginaConfiguracoes::BitBtn3Click()
{
    if (semPermissao(DM->sessao().p4))
        return;
    if (abreUsuarios)
        abreUsuarios();
}

// Asks no restriction flag, so a restricted user can still change his own password.
void PaginaConfiguracoes::BitBtn1Click()
{
    // No message on success; the edits keep their text.
    protegido([this] {
        aceito(contas::alteraSenha(DM->Socios, DM->sessao(), DM->settings().passwordKey, ui->Edit8->text(),
                                   ui->Edit9->text(), ui->Edit10->text()));
    });
}

bool PaginaConfiguracoes::eventFilter(QObject *obj, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for mouse events. A left
    // release is used up here; everything else takes the normal path.
    if (obj == ui->Image2 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image2Click();
        return true;
    }
    return QWidget::eventFilter(obj, event);
}

void PaginaConfiguracoes::Image2Click()
{
    // The logo has a flag of its own, p5; the union's data save asks p4.
    if (semPermissao(DM->sessao().p5))
        return;
    // The picture reaches the database with the union's data save.
    if (abreLogo)
        abreLogo(logo_, [this](const capture::RespostaImagem &r) { recebeLogo(r); });
}

// The picture and its bytes change together, so the panel shows what the next save will store. An
// answer that is neither case, or a JPEG that cannot be decoded, leaves both as they were.
void PaginaConfiguracoes::recebeLogo(const capture::RespostaImagem &r)
{
    using Tipo = capture::RespostaImagem::Tipo;
    if (r.tipo == Tipo::SemImagem) {
        logo_ = QImage();
        logoJpeg_.clear();
        ui->Image2->clear();
    } else if (r.tipo == Tipo::Jpeg) {
        const QImage img = QImage::fromData(r.jpeg, "JPEG");
        if (img.isNull())
            return;
        logo_ = img;
        logoJpeg_ = r.jpeg;
        ui->Image2->setPixmap(QPixmap::fromImage(logo_));
    }
}

void PaginaConfiguracoes::gravaTipoImpressora(int impressora)
{
    protegido([&] {
        const Resultado<> r = gravaImpressora(DM->Socios, DM->sessao(), impressora);
        if (r)
            return;
        // Without the union's settings row there is nowhere to keep it.
        (impressora != 0 ? ui->imp1 : ui->imp2)->setChecked(true);
        prompt().message(r.mensagem());
    });
}

void PaginaConfiguracoes::imp1Click()
{
    if (ui->imp1->isChecked())
        gravaTipoImpressora(0);
}

void PaginaConfiguracoes::imp2Click()
{
    if (ui->imp2->isChecked())
        gravaTipoImpressora(1);
}

void PaginaConfiguracoes::salvaAparenciaClick()
{
    // -1 when no style is marked.
    const int indice = estilos_->checkedId();
    if (indice < 0)
        return;
    // The style is applied before it is stored, so it stays on screen even if storing it fails.
    aplicaEstilo(indice);
    // The session keeps the login's index; the stored one counts from the
    // next login.
    protegido([&] {
        aceito(gravaAparencia(DM->Socios, DM->sessao(), indice));
    });
}

} // namespace qrv::app
