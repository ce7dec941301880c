// The routines on grids, combo boxes and check lists, over memory tables.
#include "app/funcoes/conta_marcados.h"
#include "db/dataset_model.h"
#include "app/funcoes/enche_combo.h"
#include "db/memtable.h"
#include "app/funcoes/ordena_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace Funcoes;
using qrv::db::ColumnType;
using qrv::db::MemTable;

namespace {

// Creates the QApplication that the combo boxes, lists and grids below need before any of them can
// be constructed. gtest runs SetUp once before the first test and TearDown after the last.
class AplicacaoWidgets : public testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps a reference to argc and the pointers in argv, so these must outlive
        // SetUp; hence static.
        static int argc = 1;
        static char nome[] = "funcoes_controles_tests";
        static char *argv[] = {nome, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // The application goes here, while main is still running, and not during static destruction.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};
// Runs during static initialisation, before the tests start. gtest takes ownership of the
// environment and deletes it, so nothing here may.
[[maybe_unused]] testing::Environment *const aplicacao = testing::AddGlobalTestEnvironment(new AplicacaoWidgets);

// Gives one field of each row in the table's current order, which is how the tests see the effect
// of a sort.
QStringList coluna(qrv::db::DataSet &ds, const QString &campo)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.fieldAt(i, campo).asString();
    return out;
}

// A grid over three members whose orders all differ, so the result tells which sort ran: as
// appended Carla, Ana, Bruno; by name Ana, Bruno, Carla; by city Bruno, Carla, Ana.
class Grade : public testing::Test {
protected:
    void SetUp() override
    {
        for (const auto &[id, nome, cidade] : {std::tuple{1, "Carla", "Ibiá"}, std::tuple{2, "Ana", "Zona"},
                                               std::tuple{3, "Bruno", "Arcos"}})
            socios.append({{QStringLiteral("id"), id}, {QStringLiteral("nome"), QString::fromUtf8(nome)},
                           {QStringLiteral("cidade"), QString::fromUtf8(cidade)}});
        // The third column has an empty field name, for the click that must sort nothing.
        modelo.setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                           {QStringLiteral("cidade"), QStringLiteral("Cidade"), {}},
                           {QString(), QStringLiteral("Sem campo"), {}}});
        grade.setModel(&modelo);
        ligaOrdenaGrid(grade, socios);
        grade.resize(400, 200);
    }
    // Valid only once ligaOrdenaGrid has run. A QTableView's own header is a plain QHeaderView,
    // for which the cast gives null.
    TitulosGrade &titulos() { return *qobject_cast<TitulosGrade *>(grade.horizontalHeader()); }

    // The order of these members matters: the model is built on the table, and destruction runs
    // backwards, so the view goes first and the table last.
    MemTable socios{QStringLiteral("socios"),
                    {{QStringLiteral("id"), ColumnType::Int}, {QStringLiteral("nome"), ColumnType::Text, 50},
                     {QStringLiteral("cidade"), ColumnType::Text, 50}}};
    qrv::db::DataSetModel modelo{socios};
    QTableView grade;
};

TEST_F(Grade, TitleClicksSortAscendingThenToggleAndAnotherColumnStartsAscending)
{
    // The clicks build on one another, so their order is part of the test. The fifth leaves column
    // 0 descending for the city, and the sixth must start it ascending again.
    const struct { int coluna; const char *ordem; int negrito; } cliques[] = {
        {0, "Ana Bruno Carla", 0},
        {0, "Carla Bruno Ana", 0},
        {0, "Ana Bruno Carla", 0},
        {0, "Carla Bruno Ana", 0},
        {1, "Bruno Carla Ana", 1},    // Arcos, Ibiá, Zona
        {0, "Ana Bruno Carla", 0},
        {2, "Ana Bruno Carla", 0},    // a column without a field changes nothing
    };
    for (const auto &c : cliques) {
        // Puts the cursor on the last row, so that recNo() being 0 afterwards shows that the sort
        // moved it to the first.
        socios.last();
        // Emitting the signal stands for a mouse click and needs no visible window.
        emit titulos().sectionClicked(c.coluna);
        EXPECT_EQ(coluna(socios, QStringLiteral("nome")).join(QLatin1Char(' ')), QLatin1String(c.ordem)) << c.coluna;
        EXPECT_EQ(titulos().tituloNegrito(), c.negrito) << c.coluna;
        if (c.coluna != 2) {
            EXPECT_EQ(socios.recNo(), 0);
        }
    }
}

TEST_F(Grade, ASortSetByTheFormItselfStartsTheColumnAscending)
{
    // Sorts by name ascending. Once the form has changed the order to city, the next call must not
    // take column 0 for already sorted and turn it descending: the toggle follows the table's
    // order, not the last click.
    ordenaGrid(grade, socios, 0);
    socios.setIndexFieldNames(QStringLiteral("cidade"));
    ordenaGrid(grade, socios, 0);
    EXPECT_EQ(socios.indexFieldNames(), QStringLiteral("nome"));
}

TEST_F(Grade, TheBoldTitleIsDrawnBoldAndLinkingTwiceStillToggles)
{
    // The header is compared by its pixels, so it is shown and laid out first.
    grade.show();
    const QRect r(titulos().sectionViewportPosition(0), 0, titulos().sectionSize(0), titulos().height());
    const QImage normal = titulos().viewport()->grab(r).toImage();
    // SetUp has linked the grid already. Were the click handled twice, one click would sort
    // ascending and then descending, and the order below would not be plain "nome".
    ligaOrdenaGrid(grade, socios);
    emit titulos().sectionClicked(0);
    EXPECT_EQ(socios.indexFieldNames(), QStringLiteral("nome"));
    const QImage negrito = titulos().viewport()->grab(r).toImage();
    EXPECT_NE(normal, negrito);
    // -1 leaves no title bold, so the drawing must match the first image again.
    titulos().setTituloNegrito(-1);
    EXPECT_EQ(titulos().viewport()->grab(r).toImage(), normal);
}

TEST(EncheCombo, SkipsBlankTextsAndTheSkippedStatusKeepingIdsAndText)
{
    // The status is a QVariant so that a row can hold a Boolean, a number or null. Zona, with a
    // null status, is kept.
    struct Linha { int id; const char *texto; QVariant status; };
    const struct {
        ColumnType tipo;
        const char *pula;
        std::vector<Linha> linhas;
        QStringList textos;
        QList<int> ids;
    } casos[] = {
        {ColumnType::Bool, "True",
         {{1, " Ibiá ", false}, {2, "Arcos", true}, {3, "   ", false}, {4, "Zona", QVariant()}, {5, "Luz", false}},
         {QString::fromUtf8(" Ibiá "), QStringLiteral("Zona"), QStringLiteral("Luz")}, {1, 4, 5}},
        {ColumnType::Bool, "1",   // "1" matches no Boolean: nothing skipped but the blank
         {{1, "A", true}, {2, "", false}, {3, "B", false}},
         {QStringLiteral("A"), QStringLiteral("B")}, {1, 3}},
        {ColumnType::Int, "1",
         {{7, "A", 0}, {8, "B", 1}, {9, "C", 2}},
         {QStringLiteral("A"), QStringLiteral("C")}, {7, 9}},
        {ColumnType::Int, "1", {}, {}, {}},
    };
    for (const auto &c : casos) {
        MemTable t(QStringLiteral("lista"),
                   {{QStringLiteral("id"), ColumnType::Int}, {QStringLiteral("str"), ColumnType::Text, 50},
                    {QStringLiteral("status"), c.tipo}});
        for (const Linha &l : c.linhas)
            t.append({{QStringLiteral("id"), l.id}, {QStringLiteral("str"), QString::fromUtf8(l.texto)},
                      {QStringLiteral("status"), l.status}});
        QComboBox combo;
        // An entry from before, which must be gone after filling, even when the table is empty as
        // in the last case.
        combo.addItem(QStringLiteral("antigo"), 99);
        encheCombo(combo, t, QStringLiteral("str"), QLatin1String(c.pula));
        QStringList textos;
        QList<int> ids;
        for (int i = 0; i < combo.count(); ++i) {
            textos << combo.itemText(i);
            ids << combo.itemData(i).toInt();
        }
        EXPECT_EQ(textos, c.textos) << c.pula;
        EXPECT_EQ(ids, c.ids) << c.pula;
        // The routine leaves the table's cursor past the last row.
        EXPECT_TRUE(t.eof());
    }
}

TEST(ContaMarcados, CountsOnlyCheckedItems)
{
    // A partially checked item does not count: the third case has four items and gives 2.
    const struct { std::vector<Qt::CheckState> itens; int marcados; } casos[] = {
        {{}, 0},
        {{Qt::Unchecked, Qt::Unchecked}, 0},
        {{Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}, 2},
        {{Qt::Checked, Qt::Checked, Qt::Checked}, 3},
    };
    for (const auto &c : casos) {
        QListWidget lista;
        for (Qt::CheckState s : c.itens) {
            // Passing the list to the constructor appends the item and gives the list ownership of
            // it.
            auto *item = new QListWidgetItem(QStringLiteral("item"), &lista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(s);
        }
        EXPECT_EQ(contaMarcados(lista), c.marcados);
    }
}

} // namespace
