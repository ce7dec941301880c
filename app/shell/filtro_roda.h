#pragma once
// The mouse wheel never scrolls grids, lists or combo boxes in this
// program, so that a turn of the wheel cannot move a grid's current row or
// change a combo's choice unnoticed. Installed on the application, the
// filter swallows every wheel event before it reaches a widget.
#include <QObject>

namespace qrv::app {

class FiltroRoda : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs a filter owned by `dono` on the application.
    static FiltroRoda *instala(QObject *dono);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
};

} // namespace qrv::app
