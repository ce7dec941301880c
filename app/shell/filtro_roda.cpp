/*
 * Swallows wheel events for the whole application: instala() hooks the filter onto the application
 * object, and eventFilter() answers true for a wheel event, which ends its delivery.
 */
#include "app/shell/filtro_roda.h"

#include <QCoreApplication>
#include <QEvent>

namespace qrv::app {

FiltroRoda *FiltroRoda::instala(QObject *dono)
{
    auto *f = new FiltroRoda(dono);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(f);
    return f;
}

bool FiltroRoda::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(obj, event);
}

} // namespace qrv::app
