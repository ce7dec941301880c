// The card counters of the information page and the card request button.
#include "app/pages/pagina_informacoes.h"
#include "tests/support/shell_fixture.h"

using namespace qrv::app;
using namespace qrv::app::teste;

namespace {

// The test inserts two cards of status 3, shows the main window and compares eight labels, always
// read in the same order, with the expected texts. It then renames the card table for the length
// of one refresh, so that a failed read has to leave the same eight texts. Last it clicks the
// request button between two snapshots of the union's rows.
QStringList contadores(TfPrincipal &w)
{
    QStringList v;
    for (const char *n : {"ss", "sc", "sa", "se", "cs", "cc", "ca", "ce"})
        v << filho<QLabel>(w, n)->text();
    return v;
}

} // namespace

TEST_F(Shell, CardCountersShowOneReadOrStayAsTheyWere)
{
    exec(QStringLiteral("INSERT INTO DADOS (cod, nome) VALUES ('0301', 'CONTADOR')"));
    const QString id = valor(QStringLiteral("SELECT MAX(id) FROM DADOS WHERE cod = :c")).toString();
    exec(QStringLiteral("INSERT INTO Cartoes (codStr, idSocio, status) VALUES ('0301', %1, 3), ('0301', %1, 3)").arg(id));
    TfPrincipal &w = mostra();
    // Both rows have status 3 and the third label, "sa", is the one that reads 2; the other seven
    // stay at 0.
    EXPECT_EQ(contadores(w), (QStringList{"0", "0", "2", "0", "0", "0", "0", "0"}));

    // A read the server refuses keeps the numbers and shows the error.
    exec(QStringLiteral("RENAME TABLE Portal.Cartoes TO Portal.CartoesFora"));
    avisos.messages.clear();
    w.findChild<PaginaInformacoes *>()->AtualizaInfoCartao();
    // The name goes back at once, since the delete at the end goes through Cartoes again.
    exec(QStringLiteral("RENAME TABLE Portal.CartoesFora TO Portal.Cartoes"));
    EXPECT_EQ(contadores(w), (QStringList{"0", "0", "2", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(avisos.messages.size(), 1);

    // 'Pedir Cartão' only points to the newer system.
    const QString antes = retrato();
    avisos.messages.clear();
    filho<QPushButton>(w, "BitBtn77")->click();
    EXPECT_EQ(avisos.lastText(),
              QString::fromUtf8("Para evitar inconsistências, o pedido do cartão somente poderá ser realizado pelo novo "
                                "sistema. Acesse ") + dm->settings().webSystemHost);
    EXPECT_FALSE(dm->settings().webSystemHost.isEmpty());
    EXPECT_EQ(retrato(), antes);
    exec(QStringLiteral("DELETE FROM Cartoes WHERE codStr = '0301'"));
    exec(QStringLiteral("DELETE FROM DADOS WHERE nome = 'CONTADOR'"));
}
