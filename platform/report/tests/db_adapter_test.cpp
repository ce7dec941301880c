/*
 * Carries rows from an in-memory table through fromDataSet into a prepared report, so the adapter
 * is tested together with the layout that reads its rows.
 */
#include "report/db_adapter.h"
#include "db/memtable.h"
#include "report/report.h"
#include "report/tests/test_support.h"

#include <gtest/gtest.h>

using namespace qrv;
using namespace qrv::report;

TEST(DbAdapter, QueryRowsPrintWithExactSums)
{
    db::MemTable t(QStringLiteral("t"), {{QStringLiteral("nome"), db::ColumnType::Text, 30},
                                         {QStringLiteral("valor"), db::ColumnType::Decimal, 0}});
    for (int i = 0; i < 10; ++i)
        t.append({{QStringLiteral("nome"), QString::fromUtf8("Sócio %1").arg(i)},
                  {QStringLiteral("valor"), QStringLiteral("0.30")}});
    // Set before fromDataSet reads the table: with nome descending, Sócio 9 becomes row 0.
    t.setIndexFieldNames(QStringLiteral("nome:D"));
    const ReportDataSet rows = fromDataSet(t);
    ASSERT_EQ(rows.rowCount(), 10);
    // NOME finds the column nome, so the lookup ignores case.
    EXPECT_EQ(rows.value(0, QStringLiteral("NOME")).toString(), QString::fromUtf8("Sócio 9")); // current order

    Report report = test::reportFromXml(QString::fromUtf8(R"(<reports form="T"><report name="r" margins="10">
  <band kind="masterData" name="M" dataset="Lista" height="5"><memo name="N" x="0" y="0" w="60" h="5">[Lista."nome"]</memo></band>
  <band kind="footer" name="F" height="5"><memo name="Tot" x="0" y="0" w="90" h="5" numberFormat="R$ 0.00">[SUM(Lista."valor", M)]</memo></band>
</report></reports>)"), QStringLiteral("r"));
    report.setDataSet(QStringLiteral("Lista"), rows);
    const PreparedReport p = report.prepare();
    // Ten times 0.30 is 3.00, printed with a decimal comma. The joined texts only serve the
    // failure message.
    EXPECT_TRUE(p.texts().contains(QStringLiteral("R$ 3,00"))) << p.texts().join(QLatin1Char('|')).toStdString();
}
