/*
 * Lists, records and deletes the services rendered to members, and prepares the heading and date
 * texts of their statement. The list query comes in two halves, sqlServicos for the text and
 * parametrosFiltro for the values, and both must get the same filter or the placeholders and the
 * bound values will not match. Writes carry the session's union code in their own conditions and
 * judge success by the number of rows affected, so no separate check comes before them.
 */
#include "members/engine/servicos.h"

#include "core/dates.h"

#include <array>

namespace qrv::members {

namespace {
bool temDe(const FiltroServicos &f) { return !isNullDate(f.de); }
bool temAte(const FiltroServicos &f) { return !isNullDate(f.ate); }
} // namespace

// textoServicos ends inside its WHERE clause, so the period can be added with AND. The id in the
// ordering keeps services of the same moment in a fixed order.
QString sqlServicos(const FiltroServicos &f)
{
    QString sql = QString::fromUtf8(textoServicos);
    if (temDe(f))
        sql += QStringLiteral(" AND Servicos.data >= :de AND Servicos.data < :ate");
    return sql + QStringLiteral(" ORDER BY Servicos.data, Servicos.id");
}

void parametrosFiltro(db::Params &p, const FiltroServicos &f)
{
    // The first date alone switches the filter on: a filter with just a last date adds no
    // condition and binds nothing. The caller still has to bind :idSocio and :codstr.
    if (!temDe(f))
        return;
    // Calendar days as half-open ranges of date-times, so the index serves.
    p.set(QStringLiteral("de"), QDateTime(f.de, QTime(0, 0)));
    // The end is the midnight after the last day. From 5 to 7 March binds :ate to 8 March 00:00,
    // so a service at 23:59 on the 7th is listed; 5 March alone ends at 6 March 00:00. A last date
    // before the first gives an empty list.
    p.set(QStringLiteral("ate"), QDateTime((temAte(f) ? f.ate : f.de).addDays(1), QTime(0, 0)));
}

Resultado<std::uint64_t> cadastraServico(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio,
                                         std::uint64_t idServico, const std::optional<QDateTime> &quando,
                                         const QString &obs)
{
    if (idServico == 0)
        return recusa(QString::fromUtf8("Você deve selecionar um Serviço!"));
    if (idSocio == 0)
        return recusa(QString::fromUtf8("Primeiro Salve ou selecione o cadastro do Sócio!"));
    // The length counts UTF-16 units, so an accented letter in its usual single form counts as
    // one.
    if (obs.size() > 200)
        return recusa(QString::fromUtf8("O campo Outros/Observações aceita até 200 caracteres."));
    // Stays without a value, and is stored as NULL, when no moment is given or its date is a null
    // one.
    db::Value data;
    if (quando && quando->isValid() && !isNullDate(quando->date()))
        data = *quando;
    // One statement: the service is stored only for a member of the
    // session's union and a kind that is offered.
    const db::ExecResult r = c.exec(
        QStringLiteral("INSERT INTO Servicos (idSocio, idServico, data, obs, codStr) "
                       "SELECT d.id, t.id, :data, :obs, d.cod FROM DADOS d JOIN TipoServicos t ON t.id = :servico "
                       "WHERE d.id = :socio AND d.cod = :codstr AND t.status = 0"),
        {{QStringLiteral("socio"), idSocio},
         {QStringLiteral("servico"), idServico},
         {QStringLiteral("data"), data},
         {QStringLiteral("obs"), obs},
         {QStringLiteral("codstr"), s.codStr}});
    // An INSERT from a SELECT that finds nothing is no error to the server; the row count is the
    // sign that the member or the kind did not qualify.
    if (r.affectedRows != 1)
        return recusa(QString::fromUtf8("Este sócio ou este serviço não está mais cadastrado. Nada foi gravado."));
    return r.insertId;
}

Resultado<> excluiServico(db::Connection &c, const app::Sessao &s, std::uint64_t id)
{
    // A service of another union does not match either, and gets the same answer as one already
    // deleted.
    if (c.exec(QStringLiteral("DELETE FROM Servicos WHERE id = :id AND codStr = :codstr"),
               {{QStringLiteral("id"), id}, {QStringLiteral("codstr"), s.codStr}})
            .affectedRows != 1)
        return recusa(QString::fromUtf8("Este serviço já foi excluído."));
    return Feito{};
}

CabecalhoServicos leCabecalhoServicos(db::Connection &c, const QString &codStr)
{
    CabecalhoServicos h;
    const db::ResultSet r = c.select(QStringLiteral("SELECT nome, endereco, cep, municipio, cnpj, usaTarvenna, logo "
                                                    "FROM Config WHERE codstr = :c"),
                                     {{QStringLiteral("c"), codStr}});
    // Without a settings row even the fixed parts, such as "CNPJ ", are left out.
    if (r.rows.empty())
        return h;
    const auto &l = r.rows[0];
    h.nome = l[0].toString();
    h.endereco = l[1].toString() + QStringLiteral(" - CEP ") + l[2].toString() + QStringLiteral(" - ") + l[3].toString();
    h.cnpj = QStringLiteral("CNPJ ") + l[4].toString();
    h.logo = l[5].toInt() != 0
                 ? c.scalar(QStringLiteral("SELECT logo FROM Config WHERE codstr = '9999'")).toByteArray()
                 : l[6].toByteArray();
    return h;
}

QString dataServico(const QDateTime &d)
{
    if (!d.isValid())
        return QString();
    // Indexed by month minus one; the validity check above keeps the index between 0 and 11.
    static const std::array<const char *, 12> meses = {"janeiro", "fevereiro", "março",    "abril",
                                                       "maio",    "junho",     "julho",    "agosto",
                                                       "setembro", "outubro",  "novembro", "dezembro"};
    // Day, hour and minute take two digits: 5 March 2024 at 9:07 gives "05 de março de 2024, às
    // 09:07h". The inserted values hold no % marker, so the chained calls cannot replace one
    // another's text.
    return QStringLiteral("%1 de %2 de %3, às %4:%5h")
        .arg(d.date().day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[std::size_t(d.date().month() - 1)]))
        .arg(d.date().year())
        .arg(d.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(d.time().minute(), 2, 10, QLatin1Char('0'));
}

QString perguntaExcluiServico(const QString &servico)
{
    return QString::fromUtf8("Você deseja excluir o Serviço ") + servico + QStringLiteral("?");
}

} // namespace qrv::members
