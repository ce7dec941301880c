// The routines that read queries, against the real schema.
#include "tests/support/test_app.h"
#include "app/funcoes/enche_combo.h"
#include "app/funcoes/enche_contas.h"
#include "app/funcoes/mostra_recibos.h"
#include "tests/support/test_server.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Funcoes;
using qrv::test::sharedServer;

namespace {

// The static reference asks for the application once, on the first call; the labels and combo
// boxes of these tests cannot be created without it.
QApplication &aplicacao()
{
    static auto &a = qrv::test::guiApp();
    return a;
}

// Gives each test a connection of its own and the same three settings rows: separate sequences, a
// blank name with one shared sequence, and a number longer than six digits.
class Consultas : public testing::Test {
protected:
    void SetUp() override
    {
        aplicacao();
        conn.setParams(sharedServer().appParams());
        conn.connect();
        // The rows are deleted before being inserted, so changes made by an earlier test or run do
        // not carry over.
        sharedServer().exec(QStringLiteral(
            "DELETE FROM SOCIOS2.Config WHERE codstr IN ('0201','0202','0203');"
            "INSERT INTO SOCIOS2.Config (codstr, nome, reciboS, reciboE, mesmo) VALUES "
            "('0201', 'STR Um', 42, 7, 0), ('0202', '  ', 3, 9, 1), ('0203', 'STR Tres', 1234567, 5, 1);"));
    }
    qrv::db::Connection conn;
};

TEST_F(Consultas, MostraRecibosShowsTheNextNumbersWithSixDigits)
{
    qrv::db::Query qryConfig(conn, QStringLiteral("qryConfig"), QStringLiteral("SELECT * FROM Config WHERE codstr = :codstr"));
    // The order matters: the last case finds the labels filled by the one before, so its empty
    // texts prove that they are cleared.
    const struct { const char *cod; const char *saida; const char *entrada; } casos[] = {
        {"0201", "000042", "000007"},
        {"0202", "000003", "000003"},     // one sequence for both kinds
        {"0203", "1234567", "1234567"},
        {"0299", "", ""},                 // no settings row
    };
    QLabel nReciboS, nReciboE;
    for (const auto &c : casos) {
        // The query is never opened here; the refresh inside mostraRecibos has to run it with the
        // parameter just set.
        qryConfig.setParam(QStringLiteral("codstr"), c.cod);
        mostraRecibos(qryConfig, nReciboS, nReciboE);
        EXPECT_EQ(nReciboS.text(), QLatin1String(c.saida)) << c.cod;
        EXPECT_EQ(nReciboE.text(), QLatin1String(c.entrada)) << c.cod;
    }
    // The settings row is read again each time.
    qryConfig.setParam(QStringLiteral("codstr"), QStringLiteral("0201"));
    mostraRecibos(qryConfig, nReciboS, nReciboE);
    // The change goes in behind the query's back, so only a new read can show 43. Setting `mesmo`
    // as well makes the income label switch from 000007 to the expense number.
    sharedServer().exec(QStringLiteral("UPDATE SOCIOS2.Config SET reciboS = 43, mesmo = 1 WHERE codstr = '0201'"));
    mostraRecibos(qryConfig, nReciboS, nReciboE);
    EXPECT_EQ(nReciboS.text(), QStringLiteral("000043"));
    EXPECT_EQ(nReciboE.text(), QStringLiteral("000043"));
}

TEST_F(Consultas, EncheComboReadsABooleanStatusAsTrueOrFalse)
{
    // The aliases supply the field names encheCombo needs: `status` is fixed in its code, while
    // `str` is passed to it.
    qrv::db::Query q(conn, QStringLiteral("qryGeral"),
                     QStringLiteral("SELECT id, nome AS str, mesmo AS status FROM Config "
                                    "WHERE codstr IN ('0201','0202','0203') ORDER BY codstr"));
    q.open();
    QComboBox combo;
    // Skipping "True" drops '0202' and '0203', whose `mesmo` is 1, and leaves only '0201'.
    encheCombo(combo, q, QStringLiteral("str"), QStringLiteral("True"));
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("STR Um"));
    // Row 0 is '0201' because the statement orders by codstr.
    EXPECT_EQ(combo.itemData(0).toInt(), q.fieldAt(0, QStringLiteral("id")).asInt());
    // The query is not reopened and stands past its last row, so this call also checks the rewind
    // and the replacement of the former item.
    encheCombo(combo, q, QStringLiteral("str"), QStringLiteral("False"));
    ASSERT_EQ(combo.count(), 1);   // the blank name is left out
    EXPECT_EQ(combo.itemText(0), QStringLiteral("STR Tres"));
}

TEST_F(Consultas, EncheContasListsTheUnionsActiveAccountsWithTheirIds)
{
    // The active accounts are inserted in descending order, so finding 111-1 first shows that the
    // query sorts them.
    sharedServer().exec(QStringLiteral(
        "DELETE FROM SOCIOS2.Contas WHERE codStr IN ('0201','0202');"
        "INSERT INTO SOCIOS2.Contas (conta, ag, banco, codStr, status) VALUES "
        "('222-2', '1', 'B', '0201', 0), ('111-1', '1', 'B', '0201', 0), ('333-3', '1', 'B', '0201', 1),"
        "('444-4', '1', 'B', '0202', 0);"));
    QComboBox combo;
    // An item left from before would make the count 3.
    combo.addItem(QStringLiteral("antigo"));
    encheContas(combo, conn, QStringLiteral("0201"));
    ASSERT_EQ(combo.count(), 2);   // the deleted account and the other union's are left out
    EXPECT_EQ(combo.itemText(0), QStringLiteral("111-1"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("222-2"));
    // The insert gives no ids, so the expected one is looked up in the table.
    EXPECT_EQ(combo.itemData(0).toInt(),
              conn.scalar(QStringLiteral("SELECT id FROM Contas WHERE conta = '111-1'")).toInt());
}

} // namespace
