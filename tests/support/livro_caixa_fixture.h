#pragma once
// One union with its settings row, its cash balance and empty cash-book
// tables, on the test program's private server, beside the shared
// data-module fixture (its prompt answers for the user).
#include "app/engine/sessao.h"
#include "cashbook/engine/adiantamentos.h"
#include "cashbook/engine/emissao.h"
#include "tests/support/dm_fixture.h"
#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace qrv {
void PrintTo(const Money &m, std::ostream *os);
}
void PrintTo(const QDate &d, std::ostream *os);

namespace qrv::cashbook::teste {

inline const QString uniao = QStringLiteral("0301");
inline const QDate hoje = QDate::currentDate();

Money reais(const char *texto);

// A cash receipt of one item of 10,00 (rubric 3) to a person.
NovoRecibo reciboDeDez(int idNome, Lado lado = Lado::Saida);
// A cash advance of 10,00 to a person, on the expense rubric given.
Adiantamento adiantamentoDeDez(int idNome, int rubrica);

class LivroCaixa : public test::DmFixture {
protected:
    void SetUp() override;

    // A connection as a workstation opens it.
    std::unique_ptr<db::Connection> novaConexao() const;
    // Administrator statements on SOCIOS2.
    void sql(const QString &script) const;
    QVariant valor(const QString &select) const;
    long long conta(const QString &tabela, const QString &onde = QStringLiteral("1")) const;
    // The union's balance of one day; invalid Money-less days read 0.
    Money saldo(const QDate &dia) const;
    void poeSaldo(const QDate &desde, const QDate &ate, Money valor) const;
    int novaPessoa(const QString &nome, const QString &cpf = QString()) const;
    int novaEmpresa(const QString &nome) const;
    int novaContaBancaria(const QString &numero) const;

    app::Sessao sessao;
    std::unique_ptr<db::Connection> conn;
};

} // namespace qrv::cashbook::teste
