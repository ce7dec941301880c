/*
 * Sizes a grid's columns to their titles and values, and gives the name column the width the
 * others leave. ajustaColunas marks the grid with a property and hangs an Ajuste on it as a child,
 * so the sizing lives as long as the grid. From then on model signals, header count changes and
 * viewport resizes go to pede, which gathers them into one later run of aplica.
 * ajustaColunasAoMostrar puts a filter on the application that calls ajustaColunas when a
 * QTableView gets its Show event.
 */
#include "app/funcoes/colunas.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace Funcoes {

namespace {

// The column of names: the first titled "Nome…", else the first "Descrição…",
// else the last.
int colunaDoNome(const QAbstractItemModel &m)
{
    // The prefix is the outer loop, so a "Nome" in column 2 wins over a "Descrição" in column 0.
    // "Descri" stops before the accented letters.
    for (const char *inicio : {"Nome", "Descri"})
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal).toString().trimmed().startsWith(QString::fromUtf8(inicio),
                                                                                Qt::CaseInsensitive))
                return c;
    return m.columnCount() - 1;
}

// Keeps a grid's columns as wide as their titles and values; the name column
// also takes the width the others leave free.
class Ajuste : public QObject {
public:
    explicit Ajuste(QTableView &grade) : QObject(&grade), grade_(&grade)
    {
        QHeaderView *h = grade.horizontalHeader();
        // Otherwise the header would stretch the last column itself and compete with the width
        // given to the name column.
        h->setStretchLastSection(false);
        h->setResizeContentsPrecision(1000);
        grade.viewport()->installEventFilter(this);
        connect(h, &QHeaderView::sectionCountChanged, this, &Ajuste::pede);
        liga();
        pede();
    }

    // Returns false so the viewport still handles its own resize.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            pede();
        return false;
    }

private:
    // The model's changes, for the model the grid has now.
    void liga()
    {
        QAbstractItemModel *m = grade_->model();
        if (m == modelo_)
            return;
        // Without this the former model, if it lives on, would keep asking for passes over a grid
        // that no longer shows it.
        if (modelo_)
            disconnect(modelo_, nullptr, this, nullptr);
        modelo_ = m;
        if (!m)
            return;
        connect(m, &QAbstractItemModel::modelReset, this, &Ajuste::pede);
        connect(m, &QAbstractItemModel::rowsInserted, this, &Ajuste::pede);
        connect(m, &QAbstractItemModel::dataChanged, this, &Ajuste::pede);
        connect(m, &QAbstractItemModel::layoutChanged, this, &Ajuste::pede);
        connect(m, &QAbstractItemModel::headerDataChanged, this, &Ajuste::pede);
    }

    // Once per burst of changes, after they are done.
    void pede()
    {
        if (pendente_)
            return;
        pendente_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the pass, so a change arriving during aplica asks for another one.
            pendente_ = false;
            aplica();
        });
    }

public:
    void aplica()
    {
        // The grid may have been given another model since the last pass.
        liga();
        QAbstractItemModel *m = grade_->model();
        QHeaderView *h = grade_->horizontalHeader();
        if (!m || h->count() == 0)
            return;
        const int nome = colunaDoNome(*m);
        int soma = 0;
        std::vector<int> larguras(std::size_t(h->count()));
        for (int c = 0; c < h->count(); ++c) {
            // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence
            // the cast.
            larguras[std::size_t(c)] = std::max(h->sectionSizeHint(c), static_cast<const QAbstractItemView *>(grade_.data())->sizeHintForColumn(c));
            if (!h->isSectionHidden(c) && c != nome)
                soma += larguras[std::size_t(c)];
        }
        // With a viewport of 600 and other columns of 100 and 150, 350 is free, so a name column
        // that needs 200 gets 350. With a viewport of 400 only 150 is free and it keeps its 200.
        const int livre = grade_->viewport()->width() - soma;
        larguras[std::size_t(nome)] = std::max(larguras[std::size_t(nome)], livre);
        for (int c = 0; c < h->count(); ++c)
            if (h->sectionSize(c) != larguras[std::size_t(c)])
                h->resizeSection(c, larguras[std::size_t(c)]);
    }

private:
    QPointer<QTableView> grade_;
    QPointer<QAbstractItemModel> modelo_;
    bool pendente_ = false;
};

} // namespace

namespace {

class AoMostrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *grade = qobject_cast<QTableView *>(o))
                ajustaColunas(*grade);
        return false;
    }
};

} // namespace

void ajustaColunasAoMostrar(QObject *dono)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(new AoMostrar(dono));
}

void ajustaColunas(QTableView &grade)
{
    QHeaderView *h = grade.horizontalHeader();
    // Show comes again each time a grid reappears; the mark prevents a second Ajuste.
    if (grade.property("qrvColunasAjustadas").toBool())
        return;
    for (int c = 0; c < h->count(); ++c)
        if (h->sectionResizeMode(c) != QHeaderView::Interactive)
            return;
    grade.setProperty("qrvColunasAjustadas", true);
    auto *a = new Ajuste(grade);
    // Sizes at once, without waiting for the pass the constructor queued.
    a->aplica();
}

} // namespace Funcoes
