#pragma once
// What the actions on a connection changed, announced when it is stored.
//
// The connection notes the table each of its writes names (INSERT, REPLACE,
// UPDATE, DELETE) and, when the write is stored (its transaction's commit,
// or at once outside a transaction), announces the tables together with the
// union the session works for. A rolled-back transaction announces nothing.
// Listeners are called on the connection's own thread, in the order they
// were added; a listener lives as long as the handle ouve() gives, so a page
// that goes away stops listening by itself, whichever outlives the other.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace qrv::db {

struct Alteracao {
    QStringList tabelas; // the tables written, as the statements name them (no database prefix)
    QString uniao;       // the union of the session that wrote them
    bool inclui(const QString &tabela) const { return tabelas.contains(tabela, Qt::CaseInsensitive); }
};

// The table a writing statement names ("" for a statement that writes no
// table): "UPDATE vCaixa SET ..." gives "vCaixa", "INSERT INTO SOCIOS2.Log
// ..." gives "Log".
QString tabelaEscrita(const QString &sql);

class Alteracoes {
public:
    using Ouvinte = std::function<void(const Alteracao &)>;
    using Assinatura = std::shared_ptr<const Ouvinte>;

    // Adds a listener, which hears while the returned handle lives.
    [[nodiscard]] Assinatura ouve(Ouvinte o);

    void setUniao(const QString &uniao);
    QString uniao() const;

    // A statement ran: a write is kept until it is stored.
    void anota(const QString &sql);
    // The pending writes were stored: announced.
    void confirma();
    // The pending writes were undone: forgotten.
    void descarta();
    // The tables written and not yet stored or undone.
    QStringList pendentes() const;
    // An action found stored after its commit's answer was lost (so the
    // commit announced nothing): its tables are announced now.
    void anunciaGravadas(const QStringList &tabelas);

private:
    mutable std::mutex m_;
    std::vector<std::weak_ptr<const Ouvinte>> ouvintes_;
    QString uniao_;
    std::set<QString> pendentes_; // lower case, for the test of repeats
    QStringList ordem_;
};

} // namespace qrv::db
