#pragma once
// The state the pages and dialogs share, with a signal for each change, so
// that none of them reaches into the main window or into another page.
// The main window owns the one instance; contexto() gives it while it lives.
#include "app/engine/sessao.h"
#include "core/money.h"

#include <QObject>
#include <QString>

namespace qrv::app {

class Contexto : public QObject {
    Q_OBJECT
public:
    explicit Contexto(QObject *parent = nullptr);
    ~Contexto() override;

    // The member open on the 'Sócios' page; "0" for none.
    const QString &idSocio() const { return idSocio_; }
    void setIdSocio(const QString &id);
    // The member chosen on the 'Mensalidades' page; "0" for none.
    const QString &idSocioFin() const { return idSocioFin_; }
    void setIdSocioFin(const QString &id);
    // The logged-in session (union, user, restrictions), as the engines
    // take it; read from the data module, so always the current one.
    Sessao sessao() const;
    // A new session begins (the main window's showing after a login).
    void anunciaSessao() { emit sessaoMudou(); }

    // Announcements between pages.
    void anunciaTotalCadastros(int n) { emit totalCadastros(n); }
    void anunciaValoresGravados(Money social) { emit valoresGravados(social); }

signals:
    void idSocioMudou(const QString &id);
    void idSocioFinMudou(const QString &id);
    void sessaoMudou();
    // The number of active members of the union.
    void totalCadastros(int n);
    // The union's values and numbering were saved; social is the dues value.
    void valoresGravados(qrv::Money social);

private:
    QString idSocio_ = QStringLiteral("0");
    QString idSocioFin_ = QStringLiteral("0");
};

// The shared state of the running main window (nullptr when there is none).
Contexto *contexto();

} // namespace qrv::app
