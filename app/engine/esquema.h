#pragma once
// The server's schema against the one the program is built for. The
// program carries its schema files (db/*.sql, embedded as ":/db/"), reads
// from them the tables, columns, keys and server functions it relies on,
// and asks the server for all of them in one query on information_schema
// before anyone logs in. What is missing is named in the refusal, with how
// the administrator brings the server up to date.
#include "core/resultado.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qrv::db {
class Connection;
}

namespace qrv::app {

struct TabelaEsperada {
    QString base;
    QString nome;
    QStringList colunas;
    QStringList chaves; // "PRIMARY" for the primary key
};

struct RotinaEsperada {
    QString base;
    QString nome;
};

struct EsquemaEsperado {
    std::vector<TabelaEsperada> tabelas;
    std::vector<RotinaEsperada> funcoes;
    QStringList bases() const;
};

// What the schema files create, in their order: CREATE DATABASE / USE name
// the database, CREATE TABLE its tables with their columns and keys, CREATE
// FUNCTION / PROCEDURE its server functions.
EsquemaEsperado leEsquema(const QStringList &arquivosSql);
// The schema files the program was built with.
const EsquemaEsperado &esquemaDoPrograma();

// What the server lacks of the expected schema, as "tabela SOCIOS2.Fluxo",
// "coluna SOCIOS2.Recibos.dataQuitacao", "chave SOCIOS2.ANEXOS.uq_…",
// "função SOCIOS2.incRecM"; a missing table is named alone. One query.
QStringList faltasNoServidor(db::Connection &c, const EsquemaEsperado &esperado);
// The same over the server's catalogue rows: kind ('C' column, 'K' key,
// 'F' function), database, table, name. A server that keeps database and
// table names in lower case (lower_case_table_names other than 0) is
// compared without case, as it resolves the program's names.
QStringList faltasNoCatalogo(const std::vector<std::vector<QVariant>> &linhas, const EsquemaEsperado &esperado,
                             bool nomesSemCaixa);

// The check at login: a refusal naming what is missing and the way to
// bring the server up to date.
Resultado<> verificaEsquema(db::Connection &c, const EsquemaEsperado &esperado = esquemaDoPrograma());

} // namespace qrv::app
