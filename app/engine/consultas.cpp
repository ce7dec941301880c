/*
 * Builds the application core's list of named queries on the first call and hands out that same
 * list on each later one.
 */
#include "app/engine/consultas.h"

namespace qrv::app {

const std::vector<QueryDef> &consultasSessao()
{
    // relLog starts with modulo as %, which LIKE matches with each value that is not NULL. Its
    // LEFT JOIN keeps the log rows whose user has been deleted, with nome NULL, and id settles the
    // order of equal times.
    static const std::vector<QueryDef> defs = {
        // Scratch queries: their statement is set before each use.
        {"qryGeral", "", ""},
        {"qryGeral2", "", ""},
        {"qryGeral3", "", ""},
        // Session and settings.
        {"Versao", "", "SELECT versao FROM Versao"},
        {"qryUsuarios", "dtsUsuarios", "SELECT * FROM Usa WHERE codStr = :codStr ORDER BY nome"},
        {"qryControle", "", "SELECT * FROM CONTROLE WHERE codstr = :codstr"},
        {"qryLog", "", "SELECT * FROM Log WHERE codstr = :codstr"},
        {"relLog", "dtsRelLog",
         "SELECT u.nome, l.`time`, l.acao, l.modulo, l.dados FROM Log l LEFT JOIN Usa u ON l.`user` = u.id "
         "WHERE l.codstr = :codstr AND l.`time` >= '2020-01-01' AND l.modulo LIKE :modulo "
         "ORDER BY l.`time` DESC, l.id DESC",
         {{"modulo", "%"}}},
        {"qryConfig", "", "SELECT * FROM Config WHERE codstr = :codstr"},
        {"qryVCaixa", "dtsVCaixa", "SELECT * FROM vCaixa WHERE codstr = :codStr ORDER BY data"},
    };
    return defs;
}

} // namespace qrv::app
