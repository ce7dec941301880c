#include "app/funcoes/acompanha.h"

#include "db/error.h"

#include <QEvent>
#include <QThread>

namespace Funcoes {

Acompanha::Acompanha(QWidget &pagina, qrv::db::Connection &conn, QStringList tabelas, std::function<void()> recarrega)
    : QObject(&pagina), pagina_(pagina), tabelas_(std::move(tabelas)), recarrega_(std::move(recarrega))
{
    QPointer<Acompanha> eu(this);
    assinatura_ = conn.alteracoes().ouve([eu](const qrv::db::Alteracao &a) {
        if (!eu)
            return;
        if (QThread::currentThread() == eu->thread())
            eu->ouviu(a);
        else // a worker's connection: heard on the page's own thread
            QMetaObject::invokeMethod(eu.data(), [eu, a] { if (eu) eu->ouviu(a); }, Qt::QueuedConnection);
    });
}

void Acompanha::ouviu(const qrv::db::Alteracao &a)
{
    bool toca = false;
    for (const QString &t : tabelas_)
        toca = toca || a.inclui(t);
    if (!toca)
        return;
    marca();
}

void Acompanha::marca()
{
    pendente_ = true;
    if (mostrada())
        recarrega();
    else
        vigia();
}

bool Acompanha::mostrada() const
{
    // Shown in its window, whether or not the window is on the screen yet:
    // neither it nor a widget above it hidden (a tab not chosen is hidden;
    // a widget never shown is not). A page that is a window of its own is
    // driven by its caller.
    for (const QWidget *w = &pagina_; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    return true;
}

void Acompanha::vigia()
{
    // The page, or any widget above it, being shown.
    for (QWidget *w = &pagina_; w; w = w->isWindow() ? nullptr : w->parentWidget())
        w->installEventFilter(this);
}

bool Acompanha::eventFilter(QObject *o, QEvent *e)
{
    if (pendente_ && (e->type() == QEvent::Show || e->type() == QEvent::ShowToParent))
        // After the showing has ended, when the page counts as shown.
        QMetaObject::invokeMethod(this, [this] { if (mostrada()) emDia(); }, Qt::QueuedConnection);
    return QObject::eventFilter(o, e);
}

void Acompanha::emDia()
{
    if (pendente_)
        recarrega();
}

void Acompanha::recarrega()
{
    if (lendo_) // an announcement heard while reading: read once more after
        return;
    lendo_ = true;
    // A few times at most: a read that itself stored what it follows waits
    // for the next showing instead of reading on and on.
    for (int vez = 0; vez < 3 && (vez == 0 || (pendente_ && mostrada())); ++vez) {
        pendente_ = false;
        try {
            recarrega_();
        } catch (const qrv::db::Error &) {
            pendente_ = true; // the next showing tries again
            break;
        }
    }
    lendo_ = false;
    if (pendente_)
        vigia(); // read at the next showing
}

} // namespace Funcoes
