/*
 * Stores, fetches and deletes attachments across three places: the database row, the portal and a
 * local folder. tabela supplies the SQL and content type for each owner kind, so the functions
 * share one path. anexa writes the local copy first, then uploads, and inserts the row last, so it
 * adds a row only after the portal accepted the file. copiaLocal and excluiAnexo turn a stored
 * name into a path only after nomeArmazenadoValido accepts it.
 */
#include "members/engine/anexos.h"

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
constexpr TipoPorExtensao kTipos[] = {
    {"jpg", 2}, {"pdf", 3}, {"xls", 4}, {"xlsx", 4}, {"doc", 5}, {"docx", 5}, {"kml", 6},
};

// Returns the extension with its dot and letter case, or an empty string when there is no dot. The
// folder part is cut first, so "/a.b/carta" has none.
QString extensaoDe(const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? QString() : nome.mid(ponto);
}

struct Tabela {
    const char *selecao;
    const char *insercao;
    const char *exclusao;
    const char *contentType;
};

// Both SELECTs give their columns in one order, id, tipo, termo, descricao, arquivo, because
// anexos reads them by position.
const Tabela &tabela(DonoAnexo dono)
{
    // NULL <> 1 is not true in SQL, so the deletion tests IS NULL as well; ordinary attachments
    // are inserted with a NULL termo and would otherwise stay undeletable.
    static const Tabela socio{
        "SELECT id, foto AS tipo, termo, descricao, arquivo FROM ANEXOS "
        "WHERE idSocio = :dono AND foto <> 1 ORDER BY id",
        "INSERT INTO ANEXOS (idSocio, foto, termo, descricao, arquivo) "
        "VALUES (:dono, :tipo, :termo, :descricao, :arquivo)",
        "DELETE FROM ANEXOS WHERE id = :id AND foto <> 1 AND (termo IS NULL OR termo <> 1)",
        "application/octet-stream"};
    static const Tabela funcionario{
        "SELECT id, tipo, 0 AS termo, descricao, arquivo FROM Portal.ANEXOS "
        "WHERE idFunc = :dono ORDER BY id",
        "INSERT INTO Portal.ANEXOS (idFunc, tipo, descricao, arquivo) VALUES (:dono, :tipo, :descricao, :arquivo)",
        "DELETE FROM Portal.ANEXOS WHERE id = :id",
        "plain/text"};
    return dono == DonoAnexo::Socio ? socio : funcionario;
}

// With trava the read takes a lock, which lasts only inside an open transaction, as in the second
// check of anexa.
bool termoExiste(db::Connection &c, int idSocio, bool trava)
{
    QString sql = QStringLiteral("SELECT id FROM ANEXOS WHERE idSocio = :s AND termo = 1 LIMIT 1");
    if (trava)
        sql += QStringLiteral(" FOR UPDATE");
    return !c.select(sql, {{QStringLiteral("s"), idSocio}}).rows.empty();
}

} // namespace

std::optional<int> tipoAnexo(const QString &arquivo)
{
    const QString ext = extensaoDe(arquivo).mid(1).toLower();
    for (const auto &t : kTipos)
        if (ext == QLatin1String(t.extensao))
            return t.tipo;
    return std::nullopt;
}

QString nomeArmazenado(const QString &codStr, const QDateTime &momento, const QString &arquivoEscolhido)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    QStringList partes{codStr};
    for (int n : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()})
        partes << QString::number(n);
    return partes.join(QLatin1Char('-')) + extensaoDe(arquivoEscolhido);
}

// The pattern wants a four-digit code and seven more numbers, so no slash can get in.
// "0042-2024-3-5-14-7-9-123.exe" fits it and is then refused by tipoAnexo.
bool nomeArmazenadoValido(const QString &nome)
{
    static const QRegularExpression forma(
        QStringLiteral("^[0-9]{4}(-[0-9]{1,4}){7}\\.[A-Za-z]{3,4}$"));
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
    for (const auto &row : r.rows)
        out.push_back({row[0].toInt(), row[1].toInt(), row[2].toInt() == 1, row[3].toString(), row[4].toString()});
    return out;
}

bool temTermo(db::Connection &c, int idSocio) { return termoExiste(c, idSocio, false); }

Resultado<Anexo> anexa(db::Connection &c, net::PortalClient &portal, const QString &pasta, const NovoAnexo &novo)
{
    const std::optional<int> tipo = tipoAnexo(novo.arquivoEscolhido);
    if (!tipo)
        return recusa(QStringLiteral("Tipo de arquivo não permitido: ") + QFileInfo(novo.arquivoEscolhido).fileName());
    const bool termo = novo.dono == DonoAnexo::Socio && novo.termo;
    // An early check that spares a pointless upload; the deciding one is made under the lock
    // below.
    if (termo && temTermo(c, novo.idDono))
        return recusa(kTermoJaAnexado);
    const QString codStr = novo.dono == DonoAnexo::Socio
        ? c.scalar(QStringLiteral("SELECT cod FROM DADOS WHERE id = :id"), {{QStringLiteral("id"), novo.idDono}}).toString()
        : c.scalar(QStringLiteral("SELECT CodStr FROM Portal.Funcionarios WHERE id = :id"),
                   {{QStringLiteral("id"), novo.idDono}}).toString();
    if (codStr.isEmpty())
        return recusa(kErroEnvio + QStringLiteral("cadastro não encontrado."));

    Anexo a;
    a.tipo = *tipo;
    a.termo = termo;
    a.descricao = termo ? kDescricaoTermo : novo.descricao;
    a.arquivo = nomeArmazenado(codStr, novo.momento, novo.arquivoEscolhido);

    QFile origem(novo.arquivoEscolhido);
    if (!origem.open(QIODevice::ReadOnly))
        return recusa(kErroEnvio + origem.errorString());
    const QByteArray conteudo = origem.readAll();
    QDir().mkpath(pasta);
    // QSaveFile puts the file in place only on commit, so a failed write leaves no partial file
    // that copiaLocal would later take as complete.
    QSaveFile copia(pasta + QLatin1Char('/') + a.arquivo);
    if (!copia.open(QIODevice::WriteOnly) || copia.write(conteudo) != conteudo.size() || !copia.commit())
        return recusa(kErroEnvio + copia.errorString());

    const QString erro = portal.envia(a.arquivo, conteudo, QLatin1String(tabela(novo.dono).contentType));
    if (!erro.isEmpty())
        return recusa(kErroEnvio + erro);

    // Opened after the upload, so this transaction holds no lock while the file travels. Another
    // workstation may have added a term meanwhile, hence the second check; its refusal leaves the
    // uploaded file and the cached copy in place.
    db::Transaction tx(c);
    if (termo && termoExiste(c, novo.idDono, true))
        return recusa(kTermoJaAnexado);
    const auto r = c.exec(QLatin1String(tabela(novo.dono).insercao),
                          {{QStringLiteral("dono"), novo.idDono},
                           {QStringLiteral("tipo"), a.tipo},
                           {QStringLiteral("termo"), termo ? db::Value(1) : db::Value(nullptr)},
                           {QStringLiteral("descricao"), a.descricao},
                           {QStringLiteral("arquivo"), a.arquivo}});
    tx.commit();
    a.id = int(r.insertId);
    return a;
}

Resultado<QString> copiaLocal(net::PortalClient &portal, const QString &pasta, const QString &arquivo)
{
    if (!nomeArmazenadoValido(arquivo))
        return recusa(kErroLeitura);
    const QString caminho = pasta + QLatin1Char('/') + arquivo;
    // A cached file is returned without contacting the portal, including one written by anexa.
    if (QFileInfo(caminho).isFile())
        return caminho;
    const auto dados = portal.baixa(arquivo);
    if (!dados)
        return recusa(kErroLeitura);
    QDir().mkpath(pasta);
    QSaveFile copia(caminho);
    if (!copia.open(QIODevice::WriteOnly) || copia.write(*dados) != dados->size() || !copia.commit())
        return recusa(kErroLeitura);
    return caminho;
}

bool excluiAnexo(db::Connection &c, DonoAnexo dono, const Anexo &anexo, const QString &pasta)
{
    // The SQL itself excludes a member's photo row and consent term, so both show up here as zero
    // affected rows. The file goes only after the row, and a failed removal does not change the
    // result.
    const auto r = c.exec(QLatin1String(tabela(dono).exclusao), {{QStringLiteral("id"), anexo.id}});
    if (r.affectedRows == 0)
        return false;
    if (nomeArmazenadoValido(anexo.arquivo))
        QFile::remove(pasta + QLatin1Char('/') + anexo.arquivo);
    return true;
}

} // namespace qrv::members
