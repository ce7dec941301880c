/*
 * Drives an attachment dialog over widgets and a query that a derived class hands to liga(), which
 * has to run before the other methods because they use those parts unchecked. The query's current
 * row is the selection: a click moves the query there, anexoAtual() copies the row, and
 * copiaLocal() supplies the file to preview or open. Attaching and deleting go through anexa() and
 * excluiAnexo(), after which the query is refreshed. `ativo` remembers the previewed name between
 * clicks, and the progress bar doubles as a sign that an upload is under way.
 */
#include "members/dialogo_anexos.h"

#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "db/dataset_model.h"
#include "db/query.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace qrv::members {

DialogoAnexos::DialogoAnexos(QWidget *parent) : QDialog(parent)
{
    pastaAnexos = members::pastaAnexos();
}

DialogoAnexos::~DialogoAnexos() = default;

// A null `consulta` leaves the grid without a model; anexoAtual() then finds nothing, so the
// preview, open and delete actions return at once.
void DialogoAnexos::liga(const Partes &p, DonoAnexo dono, db::Query *consulta)
{
    p_ = p;
    dono_ = dono;
    consulta_ = consulta;
    documento_ = new QPdfDocument(this);
    visor_ = new QPdfView(p_.pdf);
    visor_->setDocument(documento_);
    visor_->setPageMode(QPdfView::PageMode::MultiPage);
    auto *l = new QVBoxLayout(p_.pdf);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(visor_);
    p_.pdf->setMinimumSize(520, 520);
    if (consulta_) {
        modelo_ = new db::DataSetModel(*consulta_, this);
        modelo_->setColumns({{QStringLiteral("descricao"), QStringLiteral("Descrição"), {}}});
        p_.DBGrid1->setModel(modelo_);
        p_.DBGrid1->horizontalHeader()->setStretchLastSection(true);
        connect(p_.DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
            // The query has its own cursor, apart from the view's selection. It must move first,
            // because the handler reads the query's current row.
            consulta_->moveTo(i.row());
            DBGrid1CellClick();
        });
        connect(p_.DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
            consulta_->moveTo(i.row());
            DBGrid1DblClick();
        });
    }
    connect(p_.BitBtn18, &QPushButton::clicked, this, &DialogoAnexos::BitBtn18Click);
    connect(p_.BitBtn1, &QPushButton::clicked, this, &DialogoAnexos::BitBtn1Click);
    // limpaPrevia() hides Geral as well, so the panel is shown after it; previa() gives "geral"
    // until a row is clicked.
    limpaPrevia();
    p_.Geral->show();
}

// Creates the cache folder each time the dialog is shown; mkpath also succeeds when the folder is
// already there.
void DialogoAnexos::showEvent(QShowEvent *e)
{
    QDir().mkpath(pastaAnexos);
    QDialog::showEvent(e);
}

// Replaces the client; the former one is destroyed together with its progress connection.
void DialogoAnexos::setPortal(const net::PortalConfig &c)
{
    portal_ = std::make_unique<net::PortalClient>(c);
    connect(portal_.get(), &net::PortalClient::progresso, this, [this](qint64 feito, qint64 total) {
        // The maximum goes first because QProgressBar ignores a value outside its range. Both
        // numbers are capped at INT_MAX, as the bar counts in int: 3,000,000,000 bytes becomes
        // 2,147,483,647.
        p_.ProgressBar1->setMaximum(int(qMin<qint64>(total, INT_MAX)));
        p_.ProgressBar1->setValue(int(qMin<qint64>(feito, INT_MAX)));
    });
}

// Builds the client on first use, so a setPortal() call made earlier keeps its configuration.
// Without app::DM a default configuration is used.
net::PortalClient &DialogoAnexos::portal()
{
    if (!portal_)
        setPortal(app::DM ? net::PortalConfig::from(app::DM->settings()) : net::PortalConfig{});
    return *portal_;
}

// An upload counts as running while the client is busy or the bar stands strictly between 0 and
// its maximum: 40 of 100 is running, 0 or 100 of 100 is not.
bool DialogoAnexos::enviando() const
{
    const int v = p_.ProgressBar1->value();
    return (portal_ && portal_->ocupado()) || (v > 0 && v < p_.ProgressBar1->maximum());
}

QString DialogoAnexos::escolheArquivo()
{
    if (escolheArquivo_)
        return escolheArquivo_();
    // The filter only helps the user choose; anexa() decides by extension and refuses the rest.
    return QFileDialog::getOpenFileName(this, QStringLiteral("Anexar Documento"), QString(),
                                        QStringLiteral("Pdf (*.Pdf *.pdf *.PDF);;Jpg (*.Jpg *.jpg *.JPG);;doc (*.doc);;"
                                                       "docx (*.docx);;xls (*.xls);;xlsx (*.xlsx);;kml (*.kml)"));
}

void DialogoAnexos::reabre(int idDono)
{
    // Kept even without a query, because anexaArquivo() attaches to this owner.
    idDono_ = idDono;
    if (!consulta_)
        return;
    consulta_->close();
    consulta_->setParam(dono_ == DonoAnexo::Socio ? QStringLiteral("idSocio") : QStringLiteral("idFunc"), idDono);
    consulta_->open();
}

void DialogoAnexos::abrePara(int idDono, const QString &nome, bool modal)
{
    setWindowTitle(QStringLiteral("Controle de Anexos de ") + nome);
    reabre(idDono);
    if (modal)
        exec();
    else
        show();
}

bool DialogoAnexos::recusaSeEnviando()
{
    if (!enviando())
        return false;
    prompt().message(QStringLiteral("Ainda tem anexo sendo enviado pro sistema. Por favor aguarde o término!"));
    return true;
}

// Copies the current row into a value, so callers can go on using it after the query moves or is
// refreshed. The type column is called foto for members and tipo for employees, and termo is read
// for members only.
std::optional<Anexo> DialogoAnexos::anexoAtual() const
{
    if (!consulta_ || !consulta_->isActive() || consulta_->isEmpty())
        return std::nullopt;
    Anexo a;
    a.id = consulta_->field(QStringLiteral("id")).asInt();
    a.tipo = consulta_->field(dono_ == DonoAnexo::Socio ? QStringLiteral("foto") : QStringLiteral("tipo")).asInt();
    a.termo = dono_ == DonoAnexo::Socio && consulta_->field(QStringLiteral("termo")).asInt() == 1;
    a.descricao = consulta_->field(QStringLiteral("descricao")).asString();
    a.arquivo = consulta_->field(QStringLiteral("arquivo")).asString();
    return a;
}

// Fills in the owner, file and moment over whatever `base` holds. The form's fields are cleared
// after a cancelled choice or a success, but not after a refusal, so the user can try again
// without retyping.
void DialogoAnexos::anexaArquivo(const NovoAnexo &base, const std::function<void()> &limpaCampos)
{
    const QString arquivo = escolheArquivo();
    if (arquivo.isEmpty()) {
        limpaCampos();
        return;
    }
    NovoAnexo novo = base;
    novo.idDono = idDono_;
    novo.arquivoEscolhido = arquivo;
    novo.momento = relogio_ ? relogio_() : QDateTime::currentDateTime();
    // Blocks input to the dialog while anexa() runs; it is enabled again before the result is
    // looked at, so a refusal does not leave it locked.
    setEnabled(false);
    const auto r = anexa(app::DM->Socios, app::DM->sessao(), portal(), pastaAnexos, novo);
    setEnabled(true);
    if (!r) {
        // A bar stopped midway would keep enviando() true.
        p_.ProgressBar1->setValue(0);
        prompt().message(r.mensagem());
        return;
    }
    consulta_->refresh();
    limpaCampos();
}

void DialogoAnexos::limpaPrevia()
{
    visor_->hide();
    p_.pdf->hide();
    documento_->close();
    p_.Geral->hide();
    imagem_ = QImage();
    p_.Image1->clear();
    p_.Image1->hide();
}

void DialogoAnexos::DBGrid1CellClick()
{
    const auto a = anexoAtual();
    // Another click on the row already previewed does not load it again.
    if (!a || a->arquivo == ativo)
        return;
    ativo = a->arquivo;
    limpaPrevia();
    const auto caminho = copiaLocal(portal(), pastaAnexos, a->arquivo);
    if (!caminho) {
        prompt().message(caminho.mensagem());
        return;
    }
    // The numbers are those that tipoAnexo() gives: 2 for jpg, 3 for pdf, 4 to 6 for the types
    // without a preview. Another number leaves the preview empty.
    switch (a->tipo) {
    case 2:
        imagem_ = QImage(*caminho);
        // Scales to the 520 by 520 minimum set in liga(), keeping proportions: 1040 by 520 is
        // shown as 520 by 260. imagem_ keeps the full size.
        p_.Image1->setPixmap(QPixmap::fromImage(imagem_).scaled(p_.pdf->minimumSize(), Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
        p_.Image1->show();
        break;
    case 3:
        documento_->load(*caminho);
        p_.pdf->show();
        visor_->show();
        break;
    case 4:
    case 5:
    case 6: p_.Geral->show(); break;
    default: break;
    }
}

void DialogoAnexos::DBGrid1DblClick()
{
    const auto a = anexoAtual();
    if (!a)
        return;
    const auto caminho = copiaLocal(portal(), pastaAnexos, a->arquivo);
    if (!caminho) {
        prompt().message(caminho.mensagem());
        return;
    }
    if (abreArquivo_)
        abreArquivo_(*caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(*caminho));
}

void DialogoAnexos::BitBtn18Click()
{
    const auto a = anexoAtual();
    if (!a)
        return;
    if (!prompt().confirm(QStringLiteral("Deseja excluir o anexo ") + a->descricao + QStringLiteral("?")))
        return;
    const auto r = excluiAnexo(app::DM->Socios, app::DM->sessao(), dono_, *a, pastaAnexos);
    if (!r)
        prompt().message(r.mensagem());
    // A refusal can mean that the list is out of date, so it is read again, as after a deletion. A
    // false result means that no row was deleted, and the list stays as it is. Testing !r first
    // keeps *r from being read on a refusal.
    if (!r || *r)
        consulta_->refresh();
}

void DialogoAnexos::BitBtn1Click()
{
    limpaPrevia();
    // Without this, clicking the same attachment after reopening would be taken as already
    // previewed and show nothing.
    ativo.clear();
    close();
}

// isVisibleTo(this) ignores whether the dialog itself is on screen, so the answer also holds
// before it is shown.
QString DialogoAnexos::previa() const
{
    if (p_.Image1->isVisibleTo(this))
        return QStringLiteral("imagem");
    if (p_.pdf->isVisibleTo(this))
        return QStringLiteral("pdf");
    if (p_.Geral->isVisibleTo(this))
        return QStringLiteral("geral");
    return QString();
}

QImage DialogoAnexos::imagemMostrada() const { return imagem_; }

int DialogoAnexos::paginasPdf() const { return documento_->status() == QPdfDocument::Status::Ready ? documento_->pageCount() : 0; }

} // namespace qrv::members
