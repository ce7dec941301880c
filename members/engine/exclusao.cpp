/*
 * Removes a member by changing the status of the DADOS row. The reason and date are checked before
 * the database is touched; then the update and its audit row are committed in one transaction.
 */
#include "members/engine/exclusao.h"

#include "app/engine/log.h"
#include "core/dates.h"
#include "db/acao.h"
#include "db/transaction.h"

#include <QDateTime>
#include <array>

namespace qrv::members {

QString letraExclusao(int motivo)
{
    // The position is the reason's item index: 1 gives "M", while -1 and 4 are out of range and
    // give an empty text, which excluiSocio refuses.
    static const std::array<const char *, 4> letras = {"F", "M", "X", "O"};
    return motivo >= 0 && motivo < int(letras.size()) ? QLatin1String(letras[std::size_t(motivo)]) : QString();
}

Resultado<> excluiSocio(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio, int motivo,
                        const QDate &data, const QString &nome)
{
    const QString letra = letraExclusao(motivo);
    if (letra.isEmpty())
        return recusa(QStringLiteral("Informe o motivo da Exclusão!"));
    if (isNullDate(data))
        return recusa(QString::fromUtf8("Informe a data da exclusão!"));
    return db::acao(c, [&]() -> Resultado<> {
        db::Transaction tx(c);
        // The WHERE does the checking and needs no earlier read: a member already removed or of
        // another union matches no row, and the count of 0 becomes the refusal.
        if (c.exec(QStringLiteral("UPDATE DADOS SET status = :letra, modificacao = :quando, edicao = edicao + 1 "
                                  "WHERE id = :id AND cod = :cod AND status = 'A'"),
                   {{QStringLiteral("letra"), letra},
                    {QStringLiteral("quando"), QDateTime(data, QTime(0, 0))},
                    {QStringLiteral("id"), idSocio},
                    {QStringLiteral("cod"), s.codStr}})
                .affectedRows != 1)
            return recusa(QString::fromUtf8("Este sócio já foi excluído."));
        app::gravaLog(c, s, QStringLiteral("Excluiu"), QString::fromUtf8("Sócios"), nome.trimmed());
        tx.commit();
        return Feito{};
    });
}

} // namespace qrv::members
