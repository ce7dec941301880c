// A script that drives the installed program from inside, as a user would:
// a Qt generic plugin, loaded only by the installation test
// (QT_QPA_GENERIC_PLUGINS=qrvroteiro, QT_PLUGIN_PATH naming its folder). It
// logs in with the union, user and password of QRV_ROTEIRO_SINDICATO,
// QRV_ROTEIRO_USUARIO and QRV_ROTEIRO_SENHA, opens 'Mensalidades', finds the
// member QRV_ROTEIRO_SOCIO, pays January of next year, and ends the program
// once the receipt's preview shows, printing what it saw. Every message box
// is printed and closed with its default button.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// An unset variable reads as an empty string, which toInt() in entra() turns into union 0.
QString env(const char *nome) { return QString::fromUtf8(qgetenv(nome)); }

// Flushes after each line because termina() leaves through _Exit, which need not write out what
// stdio still holds.
void diz(const QString &texto)
{
    std::fprintf(stdout, "roteiro: %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

// Ends the process on the spot, with no destructors or exit handlers, so it works from inside a
// timer handler or a nested modal loop. The codes tell the stages apart: 0 for the preview on
// screen, 3 for the time limit, 4 for the login and 5 for the main window.
[[noreturn]] void termina(const QString &texto, int codigo)
{
    diz(texto);
    std::fflush(stderr);
    std::_Exit(codigo);
}

// Compares the full class name, namespace included, so the plugin needs none of the program's
// headers. A subclass with its own Q_OBJECT does not match.
bool eh(const QObject *o, const char *classe) { return qstrcmp(o->metaObject()->className(), classe) == 0; }

class Roteiro : public QObject {
public:
    // Polls instead of listening for signals: every 200 ms passo() looks at the windows then open
    // and does at most one thing.
    Roteiro()
    {
        relogio_.start();
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this] { passo(); });
        t->start(200);
    }

private:
    // Clicks after this step has returned: a click that opens a modal
    // window runs its own event loop, in which this step's timer, still
    // inside its handler, would never fire again.
    static void clica(QAbstractButton *b) { QTimer::singleShot(0, b, [b] { b->click(); }); }

    // The order of the searches matters: a message box comes first, as it may block the windows
    // under it, then the preview that ends the run, and only then the stage's own work.
    void passo()
    {
        // The 120 seconds count from the plugin's creation and cover the whole run, not one stage.
        if (relogio_.elapsed() > 120000)
            termina(QStringLiteral("tempo esgotado na etapa %1").arg(etapa_), 3);
        const QWidgetList janelas = QApplication::topLevelWidgets();
        for (QWidget *w : janelas)
            if (auto *m = qobject_cast<QMessageBox *>(w); m && m->isVisible()) {
                diz(QStringLiteral("mensagem: ") + m->text());
                // A box with no default button gets its first one; a box with no buttons is only
                // printed, again on each tick, until the time limit.
                if (QAbstractButton *b = m->defaultButton() ? static_cast<QAbstractButton *>(m->defaultButton()) : m->buttons().value(0))
                    clica(b);
                return;
            }
        for (QWidget *w : janelas)
            if (w->isVisible() && eh(w, "qrv::report::ReportPreviewDialog")) {
                const auto *p = w->findChild<QPrintPreviewWidget *>();
                termina(QStringLiteral("recibo na tela: %1 página(s), janela \"%2\"")
                            .arg(p ? p->pageCount() : 0)
                            .arg(w->windowTitle()),
                        0);
            }
        for (QWidget *w : janelas) {
            if (!w->isVisible())
                continue;
            // The stage test keeps a login window that is still open after the click from being
            // filled in twice.
            if (eh(w, "qrv::app::TfLogin") && etapa_ == 0)
                return entra(w);
            if (eh(w, "qrv::app::TfPrincipal") && etapa_ >= 1)
                return paga(w);
        }
    }

    void entra(QWidget *login)
    {
        auto *cb = login->findChild<QComboBox *>(QStringLiteral("cbMunicipio"));
        auto *usuario = login->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *senha = login->findChild<QLineEdit *>(QStringLiteral("Edit2"));
        auto *entrar = login->findChild<QAbstractButton *>(QStringLiteral("Button1"));
        if (!cb || !usuario || !senha || !entrar)
            termina(QStringLiteral("o diálogo de acesso não tem seus controles"), 4);
        const int i = cb->findData(env("QRV_ROTEIRO_SINDICATO").toInt());
        // The count in the message tells an empty list from one that lacks this union.
        if (i < 0)
            termina(QStringLiteral("sindicato fora da lista do acesso (%1 itens)").arg(cb->count()), 4);
        cb->setCurrentIndex(i);
        usuario->setText(env("QRV_ROTEIRO_USUARIO"));
        senha->setText(env("QRV_ROTEIRO_SENHA"));
        diz(QStringLiteral("acesso: ") + cb->currentText());
        // Set before the click is queued, so the next tick already looks for the main window.
        etapa_ = 1;
        clica(entrar);
    }

    void paga(QWidget *principal)
    {
        QTabWidget *abas = nullptr;
        int indice = -1;
        // The first tab with this text wins: once indice is set the inner loop no longer runs, so
        // abas and indice belong together.
        for (QTabWidget *t : principal->findChildren<QTabWidget *>())
            for (int i = 0; i < t->count() && indice < 0; ++i)
                if (t->tabText(i) == QStringLiteral("Mensalidades")) {
                    abas = t;
                    indice = i;
                }
        if (!abas)
            termina(QStringLiteral("sem a aba Mensalidades"), 5);
        QWidget *pagina = abas->widget(indice);
        if (etapa_ == 1) {
            diz(QStringLiteral("janela principal: ") + principal->windowTitle());
            // Queued like a click, since entering the tab may open a window with its own event
            // loop. The search waits for the next tick, when the change has been made.
            QTimer::singleShot(0, abas, [abas, indice] { abas->setCurrentIndex(indice); });
            etapa_ = 2;
            return;
        }
        if (etapa_ == 2) {
            auto *busca = pagina->findChild<QLineEdit *>(QStringLiteral("Edit3"));
            if (!busca)
                termina(QStringLiteral("sem a busca de sócios"), 5);
            busca->setFocus();
            busca->setText(env("QRV_ROTEIRO_SOCIO"));
            // sendEvent delivers the key straight to the field, so it works even if the window is
            // not the active one.
            QKeyEvent aperta(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(busca, &aperta);
            etapa_ = 3;
            return;
        }
        // While the name is empty the stage stays at 3 and each tick asks again.
        if (etapa_ == 3) {
            auto *nome = pagina->findChild<QLabel *>(QStringLiteral("Label22"));
            if (!nome || nome->text().isEmpty())
                return; // the member is still being read
            diz(QStringLiteral("sócio: ") + nome->text());
            auto *ano = pagina->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
            auto *meses = pagina->findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
            auto *grava = pagina->findChild<QAbstractButton *>(QStringLiteral("btnCadastraPagamento"));
            if (!ano || !meses || meses->count() < 1 || !grava)
                termina(QStringLiteral("o painel de pagamento não tem seus controles"), 5);
            // A run in 2030 pays January 2031. The spin box clamps to its own range, so the line
            // printed below reads the year back from it.
            ano->setValue(QDate::currentDate().year() + 1);
            meses->item(0)->setCheckState(Qt::Checked);
            etapa_ = 4;
            diz(QStringLiteral("pagamento: janeiro de %1").arg(ano->value()));
            clica(grava);
        }
    }

    QElapsedTimer relogio_;
    // 0 fills in the login, 1 opens the tab, 2 searches for the member, 3 waits for the name and
    // pays, 4 waits for the preview.
    int etapa_ = 0;
};

class RoteiroPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "roteiro.json")
public:
    // The key and specification are ignored; building the object is enough to start the script.
    QObject *create(const QString &, const QString &) override { return new Roteiro; }
};

} // namespace

#include "roteiro.moc"
