#pragma once
// The registers of the other parties and of the bank accounts: persons
// (Pessoas), companies (Empresas) and accounts (Contas) of a union. Rows are
// never removed; a deletion sets status 1.
#include "app/engine/sessao.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace qrv::cashbook {

struct Pessoa {
    QString nome, abrev;
    QString cpf;        // as displayed by its mask, even a blank one
    QDate nascimento;   // invalid: not given
    QString fone;
    bool sindicato = false;
};

struct Empresa {
    QString nome, abrev;
    QString cnpj;
    QString fone;
};

struct ContaBancaria {
    QString conta, ag, banco;
    QString rubrica;    // the accounting reference as typed; empty: none
};

enum class Cadastro { Pessoas, Empresas, Contas };

// Inserts the row and returns its id; refused, with nothing written, for a
// missing name (account: number, branch, bank) or a reference that is not a
// whole number.
Resultado<int> incluiPessoa(db::Connection &c, const app::Sessao &s, const Pessoa &p);
Resultado<int> incluiEmpresa(db::Connection &c, const app::Sessao &s, const Empresa &e);
Resultado<int> incluiConta(db::Connection &c, const app::Sessao &s, const ContaBancaria &conta);

// The warning on leaving the CPF / CNPJ field, or an empty text: an invalid
// number, or one already registered in the union (deleted rows too).
QString avisoCPF(db::Connection &c, const app::Sessao &s, const QString &cpf);
QString avisoCNPJ(db::Connection &c, const app::Sessao &s, const QString &cnpj);

// Marks the row deleted; refused when it was already deleted elsewhere.
Resultado<> excluiCadastro(db::Connection &c, const app::Sessao &s, Cadastro cadastro, int id);

// A cell edited in a register's grid, stored by id. Only the grid's
// columns are accepted; texts are limited to their column's width; an
// account's reference must be a whole number.
Resultado<> alteraCadastro(db::Connection &c, const app::Sessao &s, Cadastro cadastro, int id, const QString &coluna,
                           const QString &texto);

// The width of a register's text column (0 for a column the grids do not edit).
int larguraCadastro(Cadastro cadastro, const QString &coluna);

// The lists of the register pages and the name lookups of the receipt pages.
QString sqlCadastro(Cadastro cadastro);
QString sqlPessoasSTR();
// Lookups with the pattern parameters :nome (members) and :apelido, bound.
QString sqlPessoasConsulta();
QString sqlEmpresasConsulta();
QString sqlSociosConsulta();

} // namespace qrv::cashbook
