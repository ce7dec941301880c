#pragma once
// Keeps what a page shows current with the stored actions.
//
//   acompanha_ = new Acompanha(*this, conn, {"Recibos", "HistoricoDelete"},
//                              [this] { atualizaListas(); });
//
// Whenever an action stored on the connection wrote one of the tables, the
// page reads again: at once when it is the page shown in its window, else
// the moment it is shown (its tab chosen, its window opened). A page that
// is never shown again never reads again. A read that fails is tried again
// at the next showing; the action that announced it stands either way.
#include "db/connection.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace Funcoes {

class Acompanha : public QObject {
public:
    Acompanha(QWidget &pagina, qrv::db::Connection &conn, QStringList tabelas, std::function<void()> recarrega);

    // Reads again now if an announcement is pending (a page step that shows
    // the page calls it when no show event comes, e.g. on a hidden window).
    void emDia();
    // Reads at once if the page is shown, else at its first showing (what a
    // page built for a session shows is read when it is first looked at).
    void marca();
    bool pendente() const { return pendente_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ouviu(const qrv::db::Alteracao &a);
    bool mostrada() const;
    void vigia();
    void recarrega();

    QWidget &pagina_;
    QStringList tabelas_;
    std::function<void()> recarrega_;
    qrv::db::Alteracoes::Assinatura assinatura_;
    bool pendente_ = false;
    bool lendo_ = false;
};

} // namespace Funcoes
