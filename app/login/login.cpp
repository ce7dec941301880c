#include "app/login/login.h"

#include "core/cp1252.h"
#include "app/funcoes/estilos.h"
#include "app/dm/frmDM.h"
#include "app/shell/site.h"
#include "app/shell/texto_versao.h"
#include "app/engine/sindicatos.h"

#include <QScopeGuard>

namespace qrv::app::login {

namespace {

// The user of the union whose name and password match, with his union's
// region and municipality and its entry counter.
const char *const kSqlUsuario =
    "SELECT u.id, u.codStr, u.nome, u.aparencia, u.p1, u.p2, u.p3, u.p4, u.p5, u.master, "
    "d.CodReg, d.Munnome, c.vezes "
    "FROM Usa u "
    "LEFT JOIN COMUM.dbasico d ON u.codStr = d.Cod "
    "LEFT JOIN CONTROLE c ON u.codStr = c.codstr "
    "WHERE u.codStr = :codStr AND u.nome = :nome AND u.senha = AES_ENCRYPT(:senha, :chave)";

} // namespace

QUrl paginaDownload(const QString &siteHost) { return enderecoSite(siteHost, QStringLiteral("/?page_id=39")); }

QString perguntaNovaVersao(int versaoBanco)
{
    return QStringLiteral("Existe uma nova versão disponível! Deseja abrir a página da Tarvenna para baixar a "
                          "nova versão ")
           + textoVersao(versaoBanco);
}

QString mensagemRecusa(Recusa r)
{
    switch (r) {
    case Recusa::Nenhuma:
        break;
    case Recusa::SemSindicato:
        return QStringLiteral("Você deve escolher seu Sindicato!");
    case Recusa::UsuarioInvalido:
        return QStringLiteral("Usuário ou senha inválido!");
    case Recusa::Manutencao:
        return QStringLiteral("Estamos em manutenção no sistema! Por favor Tente novamente mais tarde.");
    case Recusa::OffLine:
        return QStringLiteral("Seu sindicato optou pelo uso OffLine. Por favor configure o computador!");
    }
    return QString();
}

Login::Login(TDM &dm)
    : dm_(dm), logins_(dm.Socios, QStringLiteral("Logins"), QStringLiteral("SELECT * FROM Logins ORDER BY id"))
{
}

int Login::versaoBanco()
{
    db::Query *versao = dm_.query(QStringLiteral("Versao"));
    versao->open();
    return versao->isEmpty() ? 0 : versao->field(QStringLiteral("versao")).asInt();
}

Recusa Login::entra(std::optional<int> sindicato, const QString &usuario, const QString &senha)
{
    if (!sindicato)
        return Recusa::SemSindicato;
    // Text the database cannot hold can match no stored user.
    if (!fitsCp1252(usuario) || !fitsCp1252(senha))
        return Recusa::UsuarioInvalido;

    db::Query &q = *dm_.qryGeral;
    q.setSql(QString::fromLatin1(kSqlUsuario));
    q.setParam(QStringLiteral("codStr"), codigoSindicato(*sindicato));
    q.setParam(QStringLiteral("nome"), usuario);
    q.setParam(QStringLiteral("senha"), senha);
    q.setParam(QStringLiteral("chave"), dm_.settings().passwordKey);
    {
        // The scratch query does not keep the password once it has asked.
        const auto esquece = qScopeGuard([&q] { q.setParam(QStringLiteral("senha"), db::Value()); });
        q.open();
    }
    if (q.recordCount() != 1)
        return Recusa::UsuarioInvalido;

    logins_.open();
    const int limite = logins_.isEmpty() ? 0 : logins_.field(QStringLiteral("vezes")).asInt();
    if (q.field(QStringLiteral("vezes")).asInt() < limite)
        return Recusa::Manutencao;

    dm_.codStr = q.field(QStringLiteral("codStr")).asString();
    db::Query *config = dm_.query(QStringLiteral("qryConfig"));
    config->setParam(QStringLiteral("codstr"), dm_.codStr);
    config->open();
    if (!config->isEmpty() && config->field(QStringLiteral("offLine")).asInt() != 0)
        return Recusa::OffLine;

    dm_.aparencia = q.field(QStringLiteral("aparencia")).asInt();
    dm_.usa = q.field(QStringLiteral("id")).asInt();
    dm_.nomeUsr = q.field(QStringLiteral("nome")).asString();
    dm_.p1 = q.field(QStringLiteral("p1")).asBool();
    dm_.p2 = q.field(QStringLiteral("p2")).asBool();
    dm_.p3 = q.field(QStringLiteral("p3")).asBool();
    dm_.p4 = q.field(QStringLiteral("p4")).asBool();
    dm_.p5 = q.field(QStringLiteral("p5")).asBool();
    dm_.master = q.field(QStringLiteral("master")).asBool();
    aplicaEstilo(dm_.aparencia);
    dm_.codReg = q.field(QStringLiteral("CodReg")).asString();
    dm_.sindicato = q.field(QStringLiteral("Munnome")).asString();

    dm_.qryLog->setParam(QStringLiteral("codstr"), dm_.codStr);
    dm_.qryLog->open();
    dm_.relLog->setParam(QStringLiteral("codstr"), dm_.codStr);
    dm_.relLog->open();
    dm_.gravaLog(dm_.codStr, dm_.usa, QStringLiteral("Login"), QStringLiteral("Login/Logout"),
                 QStringLiteral("Entrou no sistema"));
    return Recusa::Nenhuma;
}

} // namespace qrv::app::login
