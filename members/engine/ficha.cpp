/*
 * Gathers, through SELECTs alone, the texts and images that the member sheet and card print. The
 * letterhead and the card work alike: one row is fetched by key, NULL columns become empty texts,
 * and a missing row gives back the default-constructed result instead of an error. The sheet's own
 * data is not read here; it gets just the parameters that switch its queries on or off.
 */
#include "members/engine/ficha.h"

#include <QDate>

namespace qrv::members {

namespace {
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
QString data(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

Timbre leTimbre(db::Connection &c, const QString &codStr)
{
    Timbre t;
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT u.nome, u.endereco, u.cep, u.municipio, u.cnpj, "
                       "IF(u.usaTarvenna <> 0, (SELECT f.logo FROM Config f WHERE f.codstr = '9999'), u.logo) "
                       "FROM Config u WHERE u.codstr = :codstr"),
        {{QStringLiteral("codstr"), codStr}});
    if (r.rows.empty())
        return t;
    const auto &l = r.rows[0];
    t.nome = texto(l[0]);
    // The separators are added whatever the columns hold, so NULL address parts still leave " -
    // CEP " and " - " in the text.
    t.endereco = texto(l[1]) + QStringLiteral(" - CEP ") + texto(l[2]) + QStringLiteral(" - ") + texto(l[3]);
    t.cnpj = QStringLiteral("CNPJ ") + texto(l[4]);
    t.logo = l[5].toByteArray();
    return t;
}

QByteArray fotoSocio(db::Connection &c, std::uint64_t idSocio)
{
    return c.scalar(QStringLiteral("SELECT anexo FROM ANEXOS WHERE idSocio = :id AND foto = 1 LIMIT 1"),
                    {{QStringLiteral("id"), idSocio}})
        .toByteArray();
}

// Codes 0 to 6 index the table, so 5 gives "União Estável". Code 9 lies outside the table and is
// answered apart; 7, 8 and negative codes give an empty text.
QString nomeCivil(const QVariant &civil)
{
    static const char *nomes[] = {"Casado(a)",     "Solteiro(a)",   "Viuvo(a)", "Separado(a)",
                                  "Divorciado(a)", "União Estável", "Outros"};
    if (civil.isNull())
        return QString();
    const int i = civil.toInt();
    if (i == 9)
        return QString::fromUtf8("Não Informado");
    return i >= 0 && i < 7 ? QString::fromUtf8(nomes[i]) : QString();
}

Carteirinha leCarteirinha(db::Connection &c, const QString &codStr, std::uint64_t idSocio)
{
    Carteirinha k;
    const db::ResultSet r = c.select(
        QStringLiteral("SELECT d.nome, d.matricula, d.cpf, d.nascimento, d.endereco, d.localidade, d.civil, "
                       "d.associacao, (SELECT Presidente FROM Diretoria WHERE codstr = :codstr) "
                       "FROM DADOS d WHERE d.id = :id AND d.cod = :codstr"),
        {{QStringLiteral("id"), idSocio}, {QStringLiteral("codstr"), codStr}});
    // Returns before the dependants are read: their query goes by idSocio alone, so this check is
    // what keeps the dependants of another union's member off the card.
    if (r.rows.empty())
        return k;
    const auto &l = r.rows[0];
    k.nome = texto(l[0]);
    k.matricula = texto(l[1]);
    k.cpf = texto(l[2]);
    k.nascimento = data(l[3]);
    k.residencia = texto(l[4]) + QStringLiteral(" - ") + texto(l[5]);
    k.civil = nomeCivil(l[6]);
    k.associacao = data(l[7]);
    k.presidente = texto(l[8]);
    for (const auto &d : c.select(QStringLiteral("SELECT nome FROM DEPENDENTES WHERE idSocio = :id AND status = 0 "
                                                 "ORDER BY id LIMIT 9"),
                                  {{QStringLiteral("id"), idSocio}})
                             .rows)
        k.dependentes << texto(d[0]);
    return k;
}

std::vector<std::pair<QString, QString>> parametrosFicha(std::uint64_t idSocio, const SecoesFicha &s)
{
    const QString id = QString::number(idSocio);
    // A section that is off still gets its entry, with "0", so the list keeps its nine names in a
    // fixed order. rpConjuge has no switch of its own and follows adicionais.
    auto se = [&](bool on) { return on ? id : QStringLiteral("0"); };
    return {
        {QStringLiteral("rpPrincipais"), id},
        {QStringLiteral("rpAdicionais"), se(s.adicionais)},
        {QStringLiteral("rpConjuge"), se(s.adicionais)},
        {QStringLiteral("rpPosses"), se(s.posses)},
        {QStringLiteral("rpCriacoes"), se(s.criacoes)},
        {QStringLiteral("rpPropriedades"), se(s.propriedades)},
        {QStringLiteral("rpOcupacao"), se(s.culturas)},
        {QStringLiteral("rpDependentes"), se(s.dependentes)},
        {QStringLiteral("rpFinanceiro"), se(s.financeiro)},
    };
}

} // namespace qrv::members
