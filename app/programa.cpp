/*
 * Brings the program up in a fixed order and takes it down again: splash, registry values, data
 * module, forms, login, first queries, main window, event loop. The forms come from one table that
 * ties each global pointer to the functions that create and forget its form. Programa owns the
 * forms, while the globals merely point at them, so other code must allow for null. A database
 * error while connecting or after the login ends the run with 1, a login not accepted with 0.
 */
#include "app/programa.h"

#include "app/dm/frmDM.h"
#include "app/forms/frmAbertura.h"
#include "app/forms/frmDiretoria.h"
#include "app/forms/frmLogin.h"
#include "app/forms/frmPrincipal.h"
#include "app/forms/frmUsuarios.h"
#include "app/forms/frmtutoriais.h"
#include "app/shell/ambiente.h"
#include "cashbook/frmAdiantamentosD.h"
#include "members/frmAnexos.h"
#include "members/frmAnexosFunc.h"
#include "members/frmColabora.h"
#include "cards/dialogs/frmConfirmaCartao.h"
#include "cards/dialogs/provisorio.h"
#include "app/pages/pagina_informacoes.h"
#include "ui_frmConfirmaCartao.h"
#include "members/frmExclusao.h"
#include "capture/frmFoto.h"
#include "capture/frmLogo.h"
#include "cards/dialogs/frmRelacaoCartao.h"
#include "members/frmServicos.h"
#include "members/frmSorteio.h"
#include "cashbook/frmVCaixa.h"
#include "capture/frmWebcam.h"
#include "gui/message_box_prompt.h"
#include "gui/safe_application.h"
#include "core/prompt.h"
#include "gui/wait_cursor.h"

#include <QApplication>

namespace qrv::app {

// These own nothing. Each is null until its form's constructor has finished, stays null if that
// constructor throws, and is null again after ~Programa().
TfPrincipal *fPrincipal = nullptr;
capture::TfFoto *fFoto = nullptr;
capture::TfLogo *fLogo = nullptr;
members::TfExclusao *fExclusao = nullptr;
TfUsuarios *fUsuarios = nullptr;
TfLogin *fLogin = nullptr;
cashbook::TfVCaixa *fVCaixa = nullptr;
cashbook::TfAdiantamentosD *fAdiantamentosD = nullptr;
TfDiretoria *fDiretoria = nullptr;
members::TfServicos *fServicos = nullptr;
members::TfAnexos *fAnexos = nullptr;
cards::TfConfirmaCartao *fConfirmaCartao = nullptr;
capture::TfWebcam *fWebcam = nullptr;
members::TfColabora *fColabora = nullptr;
cards::TfRelacaoCartao *fRelacaoCartao = nullptr;
TfTutoriais *fTutoriais = nullptr;
members::TfSorteio *fSorteio = nullptr;
members::TfAnexosFunc *fAnexosFunc = nullptr;

namespace {

// The provisional card of the employee the register lists, with the photo
// it shows.
cards::CartaoProvisorio cartaoDoListado()
{
    db::Query *func = DM->query(QStringLiteral("qryFunc"));
    // The field is read only from an open query with a row; otherwise the card is requested with
    // id 0.
    const bool listado = func && func->isActive() && !func->isEmpty();
    const auto id = listado ? std::uint64_t(func->field(QStringLiteral("id")).asInt()) : 0;
    return cards::leCartaoProvisorio(DM->Socios, DM->sessao().codStr, DM->sessao().codReg, id,
                                     fColabora ? fColabora->imagem7() : QImage());
}

void imprimeProvisorio() { cards::imprimeProvisorioColabora(DM->settings(), cartaoDoListado()); }

// The employees register's card steps: the data confirmation, the
// provisional card and the recount on the 'Informações' page.
members::PedidoCartao ganchosCartao()
{
    members::PedidoCartao g;
    // The hook is set only when the dialog was created, because it dereferences the pointer
    // without asking again.
    if (fConfirmaCartao)
        g.confirmaCartao = [] {
            cards::TfConfirmaCartao &d = *fConfirmaCartao;
            // Read when the user asks, not when the hooks are set. The print call below keeps its
            // own copy of `k`, so it prints the card that was shown for confirmation even if the
            // list moves on.
            const cards::CartaoProvisorio k = cartaoDoListado();
            d.tipo = 2;
            d.ui->Label4->setText(QString::fromUtf8("O cartão escolhido foi COLABORADOR"));
            d.dados = k.dados;
            d.foto = k.foto;
            d.imprimeProvisorio = [k] { cards::imprimeProvisorioColabora(DM->settings(), k); };
            d.exec();
            return d.sn != 0;
        };
    g.imprimeProvisorio = imprimeProvisorio;
    g.atualizaInfoCartao = [] {
        if (PaginaInformacoes *p = fPrincipal ? fPrincipal->pagina<PaginaInformacoes>() : nullptr)
            p->AtualizaInfoCartao();
    };
    return g;
}

// `create` hands over a new form for the caller to own; `forget` clears the global pointer and
// deletes nothing.
struct FormEntry {
    const char *instance;
    std::function<QWidget *()> create;
    std::function<void()> forget;
};

// The lambdas keep a reference to the pointer itself, so it must have static lifetime, as the
// globals above do. The assignment happens after the constructor returns, so a form cannot find
// itself through its global while being built.
template <typename T>
FormEntry entry(const char *instance, T *&global)
{
    return {instance, [&global] { global = new T(); return static_cast<QWidget *>(global); },
            [&global] { global = nullptr; }};
}

// The creation order matters: the main window is the first form and so the
// application's main form; the login's creation re-points the connection,
// and the employees form reads the list of unions that the login left open.
const std::vector<FormEntry> &formTable()
{
    static const std::vector<FormEntry> table = {
        entry("fPrincipal", fPrincipal),
        entry("fFoto", fFoto),
        entry("fLogo", fLogo),
        entry("fExclusao", fExclusao),
        entry("fUsuarios", fUsuarios),
        entry("fLogin", fLogin),
        entry("fVCaixa", fVCaixa),
        entry("fAdiantamentosD", fAdiantamentosD),
        entry("fDiretoria", fDiretoria),
        entry("fServicos", fServicos),
        entry("fAnexos", fAnexos),
        entry("fConfirmaCartao", fConfirmaCartao),
        entry("fWebcam", fWebcam),
        entry("fColabora", fColabora),
        entry("fRelacaoCartao", fRelacaoCartao),
        entry("fTutoriais", fTutoriais),
        entry("fSorteio", fSorteio),
        entry("fAnexosFunc", fAnexosFunc),
    };
    return table;
}

} // namespace

Programa::Programa(MachineSettings settings, Registry &registry)
    : settings_(std::move(settings)), registry_(registry)
{
}

// Forms go one by one, last created first, and the data module goes after them because they work
// on it. The globals are cleared for the whole table, including forms that were never created.
Programa::~Programa()
{
    abertura_.reset();
    while (!forms_.empty())
        forms_.pop_back();
    for (const FormEntry &e : formTable())
        e.forget();
    dm_.reset();
}

void Programa::mostraAbertura()
{
    abertura_ = std::make_unique<TfAbertura>();
    abertura_->show();
    // The event loop is not running yet, so the splash is painted by hand; otherwise it could stay
    // blank during the connection that follows.
    abertura_->repaint();
    QApplication::processEvents();
}

// Runs on every start and overwrites the three values, which criaDM() then reads back from the
// same key. A value changed there by hand lasts until the next start.
void Programa::escreveRegistro()
{
    auto key = registry_.openKey(QString::fromLatin1(kRegistryKey), true);
    key->writeString(QStringLiteral("Servidor"), settings_.defaultServer);
    key->writeString(QStringLiteral("Porta"), QStringLiteral("3306"));
    key->writeString(QStringLiteral("Database"), QStringLiteral("SOCIOS2"));
    key->close();
}

void Programa::criaDM(bool connect)
{
    dm_ = std::make_unique<TDM>(settings_, connect);
    auto key = registry_.openKey(QString::fromLatin1(kRegistryKey), true);
    dm_->setServidor(key->readString(QStringLiteral("Servidor")), key->readString(QStringLiteral("Porta")),
                     key->readString(QStringLiteral("Database")));
    dm_->setVer(kVersao);
    // The data module exists before the main window, so the pointer is tested when the action
    // runs, not when it is set.
    dm_->setTerminateAction([] {
        if (fPrincipal)
            fPrincipal->Terminar();
    });
}

void Programa::criaFormularios()
{
    for (const FormEntry &e : formTable()) {
        // Caught form by form: one failure leaves that global null and the remaining forms are
        // still created.
        try {
            forms_.emplace_back(e.create());
        } catch (const std::exception &ex) {
            // As with any error inside a form's creation: report it and go on.
            if (const QString texto = mensagemDeErro(ex); !texto.isEmpty())
                prompt().message(texto);
        }
        // Records the order of attempts, so a form whose creation failed is listed too.
        ordem_ << QString::fromLatin1(e.instance);
    }
    // 'Usar Webcam' of the photo dialog opens the program's webcam dialog.
    if (fFoto && fWebcam)
        fFoto->setWebcam(fWebcam);
    // The employees register opens the photo dialog and the employees'
    // attachments.
    if (fColabora) {
        fColabora->setFotoDialog(fFoto);
        fColabora->setAnexos(fAnexosFunc);
        fColabora->setGanchosCartao(ganchosCartao());
    }
}

bool Programa::executaLogin()
{
    // A runner that has been set replaces the dialog altogether. Without one, a login form that
    // could not be created counts as a login not accepted.
    if (loginRunner_)
        return loginRunner_();
    return fLogin && fLogin->exec() == QDialog::Accepted;
}

// Needs the main window and an accepted login. A query that did not open shows as a total of 0.
void Programa::aposLogin()
{
    fPrincipal->inicio = 0;
    dm_->abreConsultas();
    db::Query *consulta = dm_->query(QStringLiteral("qryConsulta"));
    fPrincipal->mostraTotalCadastros(consulta && consulta->isActive() ? consulta->recordCount() : 0);
}

// May be called again on any way out: once the splash is gone it does nothing.
void Programa::fechaAbertura()
{
    if (abertura_)
        abertura_->hide();
    abertura_.reset();
}

int Programa::run(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    preparaAmbiente(app);
    installWaitCursor();
    mostraAbertura();
    // Must come before criaDM(), which reads these values.
    escreveRegistro();
    try {
        criaDM(true);
    } catch (const db::Error &e) {
        // The splash goes first, so it cannot cover the message.
        fechaAbertura();
        prompt().message(e.userMessage());
        return 1;
    }
    criaFormularios();
    if (!executaLogin()) {
        // Giving up the login is a normal end, hence 0 and no message.
        fechaAbertura();
        return 0;
    }
    try {
        aposLogin();
    } catch (const db::Error &e) {
        fechaAbertura();
        prompt().message(e.userMessage());
        return 1;
    }
    fechaAbertura();
    fPrincipal->show();
    return app.exec();
}

} // namespace qrv::app
