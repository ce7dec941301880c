#pragma once
// Several statements of one action that need no answer in between, sent to
// the server in one trip.
//
//   db::Lote l;
//   l.declara(QStringLiteral("v_recibo"), QStringLiteral("INT"));
//   l.faz(QStringLiteral("SET v_recibo = incRecE(:cod)"), {{"cod", s.codStr}});
//   const int rec = l.grava(QStringLiteral("INSERT INTO Recibos (...) VALUES (v_recibo, :valor, ...)"), {...});
//   l.faz(QStringLiteral("SET v_id = LAST_INSERT_ID()"));
//   l.faz(QStringLiteral("INSERT INTO Produtos (idRec, ...) VALUES (v_id, ...)"), {...});
//   const int num = l.le(QStringLiteral("SELECT v_recibo"));
//   const db::RespostaLote r = conn.executa(l);
//   r.gravado(rec).insertId; r.valor(num);
//
// The statements run on the server as one compound statement (BEGIN NOT
// ATOMIC ... END), prepared once per session and kept like any other; every
// value is bound, each statement with its own named parameters. Variables
// declared for the block (declara) carry a value from one statement to the
// next on the server: a counter's new number, an INSERT's id. They live
// only while the block runs; nothing is left in the session.
//
// An error in any statement stops the block there and is thrown as the
// statement's own would be; inside a transaction the action then fails as
// it would have. Inside a transaction the block first asks the server
// whether the transaction still stands (a cluster node may have ended it
// without a word) and fails with ErrorKind::Conflict when not, before any
// of its statements runs. A block of reads only is run again after a
// reconnect, like a read; a block with a write is never sent twice.
#include "db/connection.h"
#include "db/params.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace qrv::db {

class Lote {
public:
    // DECLARE nome tipo for the whole block (NULL until set). The name must
    // not be one of the columns the statements name. Declaring it again
    // with the same type changes nothing.
    Lote &declara(const QString &nome, const QString &tipo);
    // A statement that gives rows (a SELECT); they come back at its index.
    // Anything else (SELECT ... INTO included) is refused at once.
    int le(const QString &sql, const Params &params = {});
    // A write whose affected rows (rows matched, as for exec()) and
    // generated id the action needs; they come back at its index. The id is
    // the one the INSERT generated; after a statement that generates none it
    // means nothing.
    int grava(const QString &sql, const Params &params = {});
    // A statement whose answer is not needed: a write, or a SET of one of
    // the block's variables. It must give no rows.
    void faz(const QString &sql, const Params &params = {});

    bool vazio() const { return itens_.empty(); }
    // True when every statement only reads (no variables, no writes).
    bool soLeitura() const;

    // The block's text with every statement's parameters renamed apart,
    // and the parameters to bind. `confereTransacao` adds the check that
    // the open transaction still stands.
    QString texto(bool confereTransacao) const;
    Params parametros() const;

    enum class Tipo { Le, Grava, Faz };
    struct Item {
        Tipo tipo;
        QString sql;
        Params params;
    };
    const std::vector<Item> &itens() const { return itens_; }

private:
    std::vector<std::pair<QString, QString>> variaveis_;
    std::vector<Item> itens_;
};

// What a block gave back, by the index its statement got.
class RespostaLote {
public:
    RespostaLote() = default;
    RespostaLote(std::vector<ResultSet> linhas, std::vector<ExecResult> gravados)
        : linhas_(std::move(linhas)), gravados_(std::move(gravados))
    {
    }
    const ResultSet &linhas(int i) const { return linhas_.at(std::size_t(i)); }
    ExecResult gravado(int i) const { return gravados_.at(std::size_t(i)); }
    // The first column of the first row of le() statement i, or an invalid
    // QVariant.
    QVariant valor(int i) const;

private:
    std::vector<ResultSet> linhas_;    // by index; empty for writes
    std::vector<ExecResult> gravados_; // by index; zero for reads
};

} // namespace qrv::db
