/*
 * Stores, lists, fetches and deletes attachments, each of which is a database row, a file on the
 * portal and a copy in a local folder. One set of functions serves members and employees: tabela()
 * picks the SQL for the owner's kind. anexa() ties the row, the local copy and the upload to one
 * transaction, and copiaLocal() later serves the file from the folder or downloads it. The stored
 * name links the three places, so nomeArmazenado() and nomeArmazenadoValido() must agree on its
 * form.
 */
#include "members/engine/anexos.h"

#include "core/alterado.h"
#include "db/acao.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace qrv::members {
namespace {

struct TipoPorExtensao {
    const char *extensao;
    int tipo;
};
// Extensions are lower case and without the dot, as tipoAnexo() compares them. A new one must also
// fit the three or four letters that nomeArmazenadoValido() accepts, and a new number needs a case
// in the dialog's preview.
constexpr TipoPorExtensao kTipos[] = {
    {"jpg", 2}, {"pdf", 3}, {"xls", 4}, {"xlsx", 4}, {"doc", 5}, {"docx", 5}, {"kml", 6},
};

// Returns the extension with its dot and original case, ".PDF" for "a.b.PDF", or an empty string
// without a dot. Taking the file name first keeps a dot in a folder's name from counting.
QString extensaoDe(const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? QString() : nome.mid(ponto);
}

// The callers pass the same named values for either owner, so a statement may leave some unused,
// as the employees' insert does with :termo.
struct Tabela {
    const char *selecao;
    const char *insercao;
    const char *nomeia;       // the stored name, by :id
    const char *exclusao;     // by :id and :dono
    const char *trava;        // locks the owner (:dono) of the union (:cod)
    const char *donoDoAnexo;  // the owner of the row :id
    const char *contentType;
};

const Tabela &tabela(DonoAnexo dono)
{
    // Rows with foto = 1 are kept out of the list, the deletion and the owner lookup alike. The
    // deletion also spares consent terms; it tests for NULL because anexa() stores NULL for an
    // ordinary attachment, and NULL <> 1 would not match.
    static const Tabela socio{
        "SELECT id, foto AS tipo, termo, descricao, arquivo FROM ANEXOS "
        "WHERE idSocio = :dono AND foto <> 1 ORDER BY id",
        "INSERT INTO ANEXOS (idSocio, foto, termo, descricao, arquivo) "
        "VALUES (:dono, :tipo, :termo, :descricao, :arquivo)",
        "UPDATE ANEXOS SET arquivo = :arquivo WHERE id = :id",
        "DELETE FROM ANEXOS WHERE id = :id AND idSocio = :dono AND foto <> 1 AND (termo IS NULL OR termo <> 1)",
        "SELECT id FROM DADOS WHERE id = :dono AND cod = :cod FOR UPDATE",
        "SELECT idSocio FROM ANEXOS WHERE id = :id AND foto <> 1",
        "application/octet-stream"};
    // The constant 0 AS termo keeps the five columns in the order that anexos() reads by position.
    static const Tabela funcionario{
        "SELECT id, tipo, 0 AS termo, descricao, arquivo FROM Portal.ANEXOS "
        "WHERE idFunc = :dono ORDER BY id",
        "INSERT INTO Portal.ANEXOS (idFunc, tipo, descricao, arquivo) VALUES (:dono, :tipo, :descricao, :arquivo)",
        "UPDATE Portal.ANEXOS SET arquivo = :arquivo WHERE id = :id",
        "DELETE FROM Portal.ANEXOS WHERE id = :id AND idFunc = :dono",
        "SELECT id FROM Portal.Funcionarios WHERE id = :dono AND CodStr = :cod FOR UPDATE",
        "SELECT idFunc FROM Portal.ANEXOS WHERE id = :id",
        "plain/text"};
    return dono == DonoAnexo::Socio ? socio : funcionario;
}

// With `trava` the query is a locking read, which sees the latest committed rows instead of the
// transaction's snapshot, so a term committed while this transaction waited is found.
bool termoExiste(db::Connection &c, int idSocio, bool trava)
{
    QString sql = QStringLiteral("SELECT id FROM ANEXOS WHERE idSocio = :s AND termo = 1 LIMIT 1");
    if (trava)
        sql += QStringLiteral(" FOR UPDATE");
    return !c.select(sql, {{QStringLiteral("s"), idSocio}}).rows.empty();
}

} // namespace

// Judges by the extension alone, not the content. A name without one gives an empty text that
// matches no entry, hence nullopt.
std::optional<int> tipoAnexo(const QString &arquivo)
{
    const QString ext = extensaoDe(arquivo).mid(1).toLower();
    for (const auto &t : kTipos)
        if (ext == QLatin1String(t.extensao))
            return t.tipo;
    return std::nullopt;
}

// Numbers are not padded: union 0500 at 2024-03-05 14:07:09.025 with "x.PDF" gives
// "0500-2024-3-5-14-7-9-25.PDF".
QString nomeArmazenado(const QString &codStr, const QDateTime &momento, const QString &arquivoEscolhido)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    QStringList partes{codStr};
    for (int n : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()})
        partes << QString::number(n);
    return partes.join(QLatin1Char('-')) + extensaoDe(arquivoEscolhido);
}

QString nomeArmazenado(const QString &codStr, const QDateTime &momento, const QString &arquivoEscolhido, DonoAnexo dono,
                       int idLinha)
{
    // The empty file name yields the base without an extension, so the row's part can go before
    // it: "0500-2024-3-5-14-7-9-25-S42.PDF" for a member's row 42.
    const QString base = nomeArmazenado(codStr, momento, QString());
    return base + (dono == DonoAnexo::Socio ? QStringLiteral("-S") : QStringLiteral("-F")) + QString::number(idLinha) +
           extensaoDe(arquivoEscolhido);
}

// Accepts names with or without the -S or -F part. The pattern admits no path separator, so a name
// that passes stays inside the folder it is joined to. The union code must be exactly four digits
// and the extension one of kTipos.
bool nomeArmazenadoValido(const QString &nome)
{
    static const QRegularExpression forma(
        QStringLiteral("^[0-9]{4}(-[0-9]{1,4}){7}(-[SF][0-9]{1,10})?\\.[A-Za-z]{3,4}$"));
    return forma.match(nome).hasMatch() && tipoAnexo(nome).has_value();
}

QString pastaAnexos()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/AnexosQuorvane");
}

std::vector<Anexo> anexos(db::Connection &c, DonoAnexo dono, int idDono)
{
    std::vector<Anexo> out;
    const auto r = c.select(QLatin1String(tabela(dono).selecao), {{QStringLiteral("dono"), idDono}});
    // A NULL termo reads as 0 and so as false.
    for (const auto &row : r.rows)
        out.push_back({row[0].toInt(), row[1].toInt(), row[2].toInt() == 1, row[3].toString(), row[4].toString()});
    return out;
}

bool temTermo(db::Connection &c, int idSocio) { return termoExiste(c, idSocio, false); }

// Checks that need no lock come first, and the file is read whole into memory before the
// transaction opens, so an unreadable file never touches the database. Inside it, each refusal
// returns before tx.commit().
Resultado<Anexo> anexa(db::Connection &c, const app::Sessao &s, net::PortalClient &portal, const QString &pasta,
                       const NovoAnexo &novo)
{
    const std::optional<int> tipo = tipoAnexo(novo.arquivoEscolhido);
    if (!tipo)
        return recusa(QStringLiteral("Tipo de arquivo não permitido: ") + QFileInfo(novo.arquivoEscolhido).fileName());
    const bool termo = novo.dono == DonoAnexo::Socio && novo.termo;
    // An early answer only; the check that counts is repeated below, under the owner's lock.
    if (termo && temTermo(c, novo.idDono))
        return recusa(kTermoJaAnexado);
    QFile origem(novo.arquivoEscolhido);
    if (!origem.open(QIODevice::ReadOnly))
        return recusa(kErroEnvio + origem.errorString());
    const QByteArray conteudo = origem.readAll();
    const Tabela &t = tabela(novo.dono);

    // The row is written first and the file goes up inside the row's
    // transaction: a refused upload leaves no row, and a refused row no file.
    // The owner's row is locked first, so two consent terms of one member
    // queue: the second finds the first.
    return db::acao(c, [&]() -> Resultado<Anexo> {
        db::Transaction tx(c);
        // No row means that the owner does not exist or belongs to another union.
        if (!c.scalar(QLatin1String(t.trava), {{QStringLiteral("dono"), novo.idDono}, {QStringLiteral("cod"), s.codStr}})
                 .isValid())
            return recusa(kErroEnvio + QStringLiteral("cadastro não encontrado."));
        if (termo && termoExiste(c, novo.idDono, true))
            return recusa(kTermoJaAnexado);
        Anexo a;
        a.tipo = *tipo;
        a.termo = termo;
        a.descricao = termo ? kDescricaoTermo : novo.descricao;
        // The name needs the row's id, so the row goes in with an empty arquivo and is named by
        // the update that follows.
        a.id = int(c.exec(QLatin1String(t.insercao), {{QStringLiteral("dono"), novo.idDono},
                                                      {QStringLiteral("tipo"), a.tipo},
                                                      {QStringLiteral("termo"), termo ? db::Value(1) : db::Value(nullptr)},
                                                      {QStringLiteral("descricao"), a.descricao},
                                                      {QStringLiteral("arquivo"), QString()}})
                         .insertId);
        // The row's own id in the name: no two attachments share one.
        a.arquivo = nomeArmazenado(s.codStr, novo.momento, novo.arquivoEscolhido, novo.dono, a.id);
        c.exec(QLatin1String(t.nomeia), {{QStringLiteral("id"), a.id}, {QStringLiteral("arquivo"), a.arquivo}});

        QDir().mkpath(pasta);
        const QString caminho = pasta + QLatin1Char('/') + a.arquivo;
        // QSaveFile puts the file under its final name only on commit(). A half-written copy must
        // not appear there, because copiaLocal() takes any file it finds as complete.
        QSaveFile copia(caminho);
        if (!copia.open(QIODevice::WriteOnly) || copia.write(conteudo) != conteudo.size() || !copia.commit())
            return recusa(kErroEnvio + copia.errorString());
        if (const QString erro = portal.envia(a.arquivo, conteudo, QLatin1String(t.contentType)); !erro.isEmpty()) {
            // The row will not be committed, so the local copy goes too.
            QFile::remove(caminho);
            return recusa(kErroEnvio + erro);
        }
        tx.commit();
        return a;
    });
}

// A file already in the folder is returned without asking the portal. An invalid name, a failed
// download and a failed write all give the same refusal.
Resultado<QString> copiaLocal(net::PortalClient &portal, const QString &pasta, const QString &arquivo)
{
    if (!nomeArmazenadoValido(arquivo))
        return recusa(kErroLeitura);
    const QString caminho = pasta + QLatin1Char('/') + arquivo;
    if (QFileInfo(caminho).isFile())
        return caminho;
    const auto dados = portal.baixa(arquivo);
    if (!dados)
        return recusa(kErroLeitura);
    QDir().mkpath(pasta);
    QSaveFile copia(caminho);
    // After a failed write nothing stands under the final name, so the next call downloads again.
    if (!copia.open(QIODevice::WriteOnly) || copia.write(*dados) != dados->size() || !copia.commit())
        return recusa(kErroLeitura);
    return caminho;
}

// Gives true when the row was deleted, false when the deletion matched no row, as with a consent
// term, and a refusal when the attachment is gone or its owner is not of the session's union. The
// owner is read from the database, not taken from the caller.
Resultado<bool> excluiAnexo(db::Connection &c, const app::Sessao &s, DonoAnexo dono, const Anexo &anexo,
                            const QString &pasta)
{
    const Tabela &t = tabela(dono);
    const db::Params id{{QStringLiteral("id"), anexo.id}, {QStringLiteral("cod"), s.codStr}};
    return db::acao(c, [&]() -> Resultado<bool> {
        db::Transaction tx(c);
        // The owner first, which must be the session's union's.
        const QVariant lido = c.scalar(QLatin1String(t.donoDoAnexo), id);
        const std::uint64_t donoDoAnexo = lido.toULongLong();
        if (!lido.isValid() ||
            !c.scalar(QLatin1String(t.trava), {{QStringLiteral("dono"), donoDoAnexo}, {QStringLiteral("cod"), s.codStr}})
                 .isValid())
            return recusa(textoListaAlterada());
        const auto r = c.exec(QLatin1String(t.exclusao), {{QStringLiteral("id"), anexo.id}, {QStringLiteral("dono"), donoDoAnexo}});
        // Commits before touching the disk, so the local copy is removed only once the row's
        // deletion is final.
        tx.commit();
        if (r.affectedRows == 0)
            return false;
        // The name comes from the caller's copy of the row and becomes part of a path, so one of
        // another form is left alone; the result is still true, as the row is gone.
        if (nomeArmazenadoValido(anexo.arquivo))
            QFile::remove(pasta + QLatin1Char('/') + anexo.arquivo);
        return true;
    });
}

} // namespace qrv::members
