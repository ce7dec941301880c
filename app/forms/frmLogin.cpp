/*
 * Prepares the connection before anyone can log in, then turns an accepted login into the session
 * and appearance held by DM. The constructor runs the preparation when DM exists: server link if
 * needed, database, schema, version, list of unions, last choice. A step that rules out a login
 * sets `fechar` or `versao`, and showEvent turns either into a rejection. Otherwise Button1Click
 * checks the user and accepts the dialog. Accepting and rejecting both pass through done(), which
 * closes the server link.
 */
#include "app/forms/frmLogin.h"

#include "app/engine/acesso.h"
#include "app/engine/esquema.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/estilos.h"
#include "app/dm/frmDM.h"
#include "app/engine/sindicatos.h"
#include "core/prompt.h"
#include "core/registry.h"
#include "net/server_link.h"
#include "app/shell/texto_versao.h"
#include "ui_frmLogin.h"

#include <QDesktopServices>
#include <QEvent>
#include <QInputDialog>

namespace qrv::app {

namespace {

const char *const kChaveRegistro = "\\Software\\QRV3\\";

QString semModuloServidor()
{
    return QStringLiteral("Não foi possível se conectar ao módulo Servidor! Verifique o Servidor e tente novamente.");
}

QString moduloServidorFechado()
{
    return QStringLiteral("Não foi possível se conectar ao módulo Servidor! Verifique o Servidor!");
}

} // namespace

TfLogin::TfLogin(QWidget *parent, quint16 portaServidor)
    : QDialog(parent), ui(new Ui::TfLogin), portaServidor_(portaServidor)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(width(), kAlturaNormal);
    ui->Image1->installEventFilter(this);
    connect(ui->Edit1, &QLineEdit::returnPressed, ui->Edit2, [this] { ui->Edit2->setFocus(); });
    connect(ui->Edit2, &QLineEdit::returnPressed, this, &TfLogin::Button1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TfLogin::Button1Click);
    // A cancelled box gives nullopt, which stays distinct from an empty text that was confirmed.
    pedeTexto_ = [this](const QString &titulo, const QString &rotulo) -> std::optional<QString> {
        bool ok = false;
        const QString texto = QInputDialog::getText(this, titulo, rotulo, QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(texto) : std::nullopt;
    };
    if (DM)
        FormCreate();
}

TfLogin::~TfLogin()
{
    fechaLink();
    delete ui;
}

void TfLogin::FormCreate()
{
    fechar = false;
    // Set before the steps that can fail, so Button1Click still answers when the connection
    // attempt below throws.
    criado_ = true;
    // When the link to a non-default server fails, the method stops before the database is
    // contacted or the registry read.
    if (DM->servidor() != DM->settings().defaultServer) {
        abreLinkServidor();
        if (fechar)
            return;
    }
    versao = 0;
    try {
        DM->repoint(DM->servidor(), DM->porta(), DM->base());
        // A server without what this version relies on opens no page: the
        // dialog closes as it opens, after naming what is missing.
        if (const Resultado<> esquema = verificaEsquema(DM->Socios); !esquema) {
            prompt().message(esquema.mensagem());
            fechar = true;
            return;
        }
        const int versaoBanco = login::versaoBanco(DM->Socios);
        verstr = textoVersao(DM->ver());
        setWindowTitle(QStringLiteral("Acesso ao Sistema V.") + verstr);
        ui->Edit3->setText(DM->servidor());
        // Any difference counts, in either direction: program 12 against database 11 asks just as
        // 11 against 12 does. The answer only decides whether the download page opens; versao
        // becomes 1 after Yes and No alike, so the dialog closes.
        if (versaoBanco != DM->ver()) {
            if (prompt().ask(login::perguntaNovaVersao(versaoBanco), QStringLiteral("Confirma"), Buttons::YesNo,
                             Severity::Question)
                == Answer::Yes) {
                const QUrl pagina = login::paginaDownload(DM->settings().siteHost);
                if (pagina.isValid())
                    QDesktopServices::openUrl(pagina);
            }
            versao = 1;
        }
        DM->qryGeral->setSql(login::sqlSindicatos());
        DM->qryGeral->open();
        Funcoes::encheCombo(*ui->cbMunicipio, *DM->qryGeral, QStringLiteral("str"), QStringLiteral("1"));
        // Only the visible text changes; the item data, which Button1Click reads as the union's
        // number, is left alone.
        for (int i = 0; i < ui->cbMunicipio->count(); ++i)
            ui->cbMunicipio->setItemText(i, ui->cbMunicipio->itemText(i).toUpper());
        ui->cbMunicipio->setCurrentIndex(-1); // a filled combo box would select its first item
    } catch (const db::Error &e) {
        // `fechar` stays false on a database error, so the error alone does not close the dialog.
        prompt().message(e.userMessage());
    }
    leRegistro();
}

// Failure is reported through `fechar`, which FormCreate tests at once and showEvent later. An
// open link is kept in link_ so that a server closing it while the dialog is up is announced.
void TfLogin::abreLinkServidor()
{
    link_ = std::make_unique<net::ServerLink>();
    connect(link_.get(), &net::ServerLink::serverClosed, this, [] { prompt().message(moduloServidorFechado()); });
    if (!link_->open(DM->servidor(), portaServidor_)) {
        link_.reset();
        prompt().message(semModuloServidor());
        fechar = true;
    }
}

// Selects the union of the last login again. The stored value is a position in the combo box, not
// a union code: "3" selects the fourth item. The key stays open in chave_ because Button1Click
// writes the new position through it.
void TfLogin::leRegistro()
{
    reg_ = std::make_unique<Registry>();
    auto chave = reg_->openKey(QString::fromLatin1(kChaveRegistro), true);
    chave_ = std::make_unique<RegistryKey>(std::move(*chave));
    const QString str = chave_->readString(QStringLiteral("STR"));
    if (str.isEmpty())
        return;
    bool ok = false;
    const int indice = str.trimmed().toInt(&ok);
    if (!ok) {
        prompt().message(QStringLiteral("'%1' não é um valor inteiro válido").arg(str));
        return;
    }
    // With five unions, 4 selects the last one, while 5 or -1 leaves nothing selected.
    ui->cbMunicipio->setCurrentIndex(indice >= 0 && indice < ui->cbMunicipio->count() ? indice : -1);
}

// The rejection is queued so that it runs from the event loop, after this show event has finished.
void TfLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A newer version is to be installed, or the server module is away.
    if (versao == 1 || fechar)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TfLogin::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ui->Image1 && e->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfLogin::Image1DblClick()
{
    // The height itself records the mode: 202 is normal, 247 shows the server settings. Leaving
    // the mode asks for no code and keeps the text of Edit3, which Button1Click still reads.
    if (height() != kAlturaNormal) {
        setFixedHeight(kAlturaNormal);
        ui->Edit3->setEnabled(false);
        return;
    }
    const std::optional<QString> texto = pedeTexto_(QStringLiteral("Segurança"), QStringLiteral("Senha"));
    // Without an access code in the settings the mode stays locked.
    const QString codigo = DM ? DM->settings().accessCode : QString();
    // A cancelled box, a missing code and a wrong text all leave the dialog as it was, without a
    // message.
    if (texto && !codigo.isEmpty() && *texto == codigo) {
        setFixedHeight(kAlturaServidor);
        ui->Edit3->setEnabled(true);
    }
}

void TfLogin::Button1Click()
{
    if (!DM || !criado_)
        return;
    try {
        // The server typed in the server-settings mode, for this run only.
        const QString servidor = ui->Edit3->text().trimmed();
        // Reconnects only when the host differs from the current one or the connection is down.
        // The schema check is repeated because the one in FormCreate spoke for the server
        // connected then.
        if (!servidor.isEmpty() && (servidor != DM->Socios.params().host || !DM->Socios.isConnected())) {
            DM->repoint(servidor, DM->porta(), DM->base());
            if (const Resultado<> esquema = verificaEsquema(DM->Socios); !esquema) {
                prompt().message(esquema.mensagem());
                return;
            }
        }
        const int indice = ui->cbMunicipio->currentIndex();
        // No selection travels as nullopt, so login::entra can tell it from a union number.
        std::optional<int> sindicato;
        if (indice >= 0)
            sindicato = ui->cbMunicipio->itemData(indice).toInt();
        const auto r =
            login::entra(DM->Socios, DM->settings().passwordKey, sindicato, ui->Edit1->text(), ui->Edit2->text());
        if (!r) {
            prompt().message(r.mensagem());
            return;
        }
        // Reached only after an accepted login; a refusal returns above and leaves DM's session
        // and the appearance untouched.
        DM->abreSessao(r->sessao);
        DM->setAparencia(r->aparencia);
        aplicaEstilo(r->aparencia);
        // The position is remembered only for a login that succeeded. The key is released before
        // the Registry that opened it, and chave_ is null from then on, hence the test.
        if (chave_) {
            chave_->writeString(QStringLiteral("STR"), QString::number(indice));
            chave_->close();
        }
        chave_.reset();
        reg_.reset();
        // The dialog lives until exit: the password does not stay in it
        // (setText, unlike clear(), also drops the edit's undo history).
        ui->Edit2->setText(QString());
        accept();
    } catch (const db::Error &e) {
        prompt().message(e.userMessage());
    }
}

void TfLogin::done(int r)
{
    fechaLink();
    QDialog::done(r);
}

// May run more than once, as from done() and then the destructor: link_ is null after the first
// call.
void TfLogin::fechaLink()
{
    if (link_) {
        link_->close();
        link_.reset();
    }
}

} // namespace qrv::app
