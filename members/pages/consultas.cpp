/*
 * Holds the SQL of the member and dues pages' named queries and hands out the table with its size.
 */
#include "members/pages/consultas.h"

namespace qrv::members {

namespace {

// The _1 aliases keep the spouse's columns apart from the member's same-named ones, and the LEFT
// JOIN still returns a member without a spouse.
const ConsultaPagina consultas[] = {
    {"qryConsulta",
     "SELECT id, nome, cpf, matricula, ci, inadimplente FROM DADOS WHERE cod = :codstr AND status = 'A' ORDER BY nome"},
    {"qryDados",
     "SELECT DADOS.*, CONJUGE.id AS id_1, CONJUGE.nome AS nome_1, CONJUGE.ci AS ci_1, CONJUGE.cpf AS cpf_1, "
     "CONJUGE.nascimento AS nascimento_1, CONJUGE.atividade AS atividade_1, CONJUGE.idSocio, CONJUGE.dependente "
     "FROM DADOS LEFT JOIN CONJUGE ON CONJUGE.idSocio = DADOS.id WHERE DADOS.id = :idSocio"},
    {"qryConsulta2",
     "SELECT id, nome, cpf, matricula, perdesc, endereco, localidade FROM DADOS WHERE cod = :codstr AND status = 'A' "
     "ORDER BY nome"},
    {"qryFinanceiro", "SELECT * FROM FINANCEIRO WHERE idSocio = :socio AND deletado = 0 ORDER BY ano, mes"},
};

} // namespace

// The table is static, so callers must not free it.
const ConsultaPagina *consultasPaginas(int &quantas)
{
    quantas = int(std::size(consultas));
    return consultas;
}

} // namespace qrv::members
