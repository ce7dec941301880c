/*
 * Tests the in-memory table through the DataSet interface: moving between rows, reading typed
 * fields, sorting, locating, editing and deleting. Each test builds its own three-row table with
 * members(), so changes in one cannot reach another. The tests lean on the current row: field()
 * reads it, setValues() and deleteCurrent() change it, and sorting must keep it.
 */
#include "db/dataset_model.h"
#include "db/memtable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qrv;
using namespace qrv::db;

namespace {

std::unique_ptr<MemTable> members()
{
    // The third element is the text size in characters, 10 for nome; the other types pass 0.
    auto t = std::make_unique<MemTable>(QStringLiteral("m"), std::vector<MemTable::FieldDef>{
        {QStringLiteral("id"), ColumnType::Int, 0},
        {QStringLiteral("nome"), ColumnType::Text, 10},
        {QStringLiteral("valor"), ColumnType::Decimal, 0},
        {QStringLiteral("ativo"), ColumnType::Bool, 0},
        {QStringLiteral("nascimento"), ColumnType::Date, 0}});
    const struct { int id; const char *nome; const char *valor; bool ativo; } rows[] = {
        {1, "Mário", "10.50", true}, {2, "ana", "2.00", false}, {3, "Bruno", "100.00", true}};
    // nascimento is left out, so it starts null in all three rows.
    for (const auto &r : rows)
        t->append({{QStringLiteral("id"), r.id}, {QStringLiteral("nome"), QString::fromUtf8(r.nome)},
                   {QStringLiteral("valor"), QString::fromLatin1(r.valor)}, {QStringLiteral("ativo"), r.ativo}});
    return t;
}

} // namespace

TEST(DataSet, NavigationEofAndTypedFields)
{
    auto t = members();
    t->first();
    QStringList names;
    while (!t->eof()) {
        // The upper-case name finds the field defined as "nome": field lookup ignores case.
        names << t->field(QStringLiteral("NOME")).asString();
        t->next();
    }
    EXPECT_EQ(names, (QStringList{QString::fromUtf8("Mário"), QStringLiteral("ana"), QStringLiteral("Bruno")}));
    EXPECT_EQ(t->recNo(), 2); // eof leaves the last row current
    t->first();
    EXPECT_EQ(t->field(QStringLiteral("ativo")).asString(), QStringLiteral("True"));
    EXPECT_EQ(t->field(QStringLiteral("valor")).asMoney().cents(), 1050);
    // A null date reads as empty text and an invalid QDate instead of throwing; an unknown field
    // name does throw.
    EXPECT_EQ(t->field(QStringLiteral("nascimento")).asString(), QString());
    EXPECT_FALSE(t->field(QStringLiteral("nascimento")).asDate().isValid());
    EXPECT_THROW(t->field(QStringLiteral("nope")), Error);
    t->prior();
    EXPECT_TRUE(t->bof());
}

TEST(DataSet, SortLocateAndNotifications)
{
    auto t = members();
    QSignalSpy spy(t.get(), &DataSet::changed);
    t->moveTo(1); // "ana"
    t->setIndexFieldNames(QStringLiteral("nome"));
    EXPECT_EQ(t->field(QStringLiteral("nome")).asString(), QStringLiteral("ana")); // stays current
    // Text sorts without regard to case: by character code "Bruno" would come before "ana".
    EXPECT_EQ(t->recNo(), 0);
    // ":D" sorts descending, and by number: 100.00, 10.50, 2.00. Compared as text, "2.00" would
    // come first.
    t->setIndexFieldNames(QStringLiteral("valor:D"));
    t->first();
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 3);
    // The two flags ignore case and accept a partial match, so "MÁ" finds "Mário". With both off,
    // "Má" finds nothing and the current row stays where it was.
    EXPECT_TRUE(t->locate(QStringLiteral("nome"), QStringLiteral("MÁ"), {true, true}));
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 1);
    EXPECT_FALSE(t->locate(QStringLiteral("nome"), QStringLiteral("Má"), {false, false}));
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 1);
    EXPECT_GE(spy.count(), 4);
    // An empty index brings back the order in which the rows were appended.
    t->setIndexFieldNames(QString());
    t->first();
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 1);
    // Typed values find their rows.
    t->moveTo(0);
    t->setValues({{QStringLiteral("nascimento"), QDate(1980, 5, 17)}});
    // Leaves the edited row, so that locate has to move back to it.
    t->last();
    EXPECT_TRUE(t->locate(QStringLiteral("nascimento"), QDate(1980, 5, 17)));
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 1);
    EXPECT_TRUE(t->locate(QStringLiteral("valor"), QVariant::fromValue(Money::fromCents(200))));
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 2);
    EXPECT_TRUE(t->locate(QStringLiteral("ativo"), false));
    EXPECT_EQ(t->field(QStringLiteral("id")).asInt(), 2);
}

TEST(MemTable, CutsTextToSizeEditsAndDeletes)
{
    auto t = members();
    t->append({{QStringLiteral("nome"), QStringLiteral("um nome longo demais")}});
    // append makes the new row current, and its text is cut to the first 10 characters.
    EXPECT_EQ(t->field(QStringLiteral("nome")).asString(), QStringLiteral("um nome lo"));
    t->setValues({{QStringLiteral("valor"), QVariant::fromValue(Money::fromCents(-5))}});
    // The sign survives although the whole part is zero.
    EXPECT_EQ(t->field(QStringLiteral("valor")).asString(), QStringLiteral("-0.05"));
    DataSetModel model(*t);
    EXPECT_EQ(model.rowCount(), 4);
    t->moveTo(0);
    t->deleteCurrent();
    EXPECT_EQ(t->recordCount(), 3);
    // The model was built before the deletion, so it has to follow the table's change.
    EXPECT_EQ(model.rowCount(), 3);
    // Column 1 is nome, in field definition order; "ana" moves up to row 0 once "Mário" is gone.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ana"));
}
