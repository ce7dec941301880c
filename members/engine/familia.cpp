/*
 * Finds the member who owns a child row and locks that member's DADOS row. The lock lasts only as
 * long as the caller's transaction, so one must be open before the call.
 */
#include "members/engine/familia.h"

#include <array>

namespace qrv::members {

bool travaSocio(db::Connection &c, const app::Sessao &s, std::uint64_t idSocio)
{
    if (idSocio == 0)
        return false;
    return c
        .scalar(QStringLiteral("SELECT id FROM DADOS WHERE id = :id AND cod = :cod FOR UPDATE"),
                {{QStringLiteral("id"), idSocio}, {QStringLiteral("cod"), s.codStr}})
        .isValid();
}

std::uint64_t socioDe(db::Connection &c, Filho tabela, std::uint64_t id)
{
    // Indexed by Filho's value, so the order must follow the enum. A crop has no idSocio of its
    // own and reaches it through its property.
    static const std::array<const char *, 6> sql = {
        "SELECT idSocio FROM DEPENDENTES WHERE id = :id",
        "SELECT idSocio FROM CONJUGE WHERE id = :id",
        "SELECT idSocio FROM POSSES WHERE id = :id",
        "SELECT idSocio FROM CRIACOES WHERE id = :id",
        "SELECT idSocio FROM PROPRIEDADES WHERE id = :id",
        "SELECT p.idSocio FROM CULTURAS k JOIN PROPRIEDADES p ON p.id = k.idProp WHERE k.id = :id",
    };
    if (id == 0)
        return 0;
    return c.scalar(QLatin1String(sql[std::size_t(tabela)]), {{QStringLiteral("id"), id}}).toULongLong();
}

std::uint64_t travaSocioDe(db::Connection &c, const app::Sessao &s, Filho tabela, std::uint64_t id)
{
    // A missing child row gives 0, which travaSocio refuses without a query.
    const std::uint64_t socio = socioDe(c, tabela, id);
    return travaSocio(c, s, socio) ? socio : 0;
}

} // namespace qrv::members
