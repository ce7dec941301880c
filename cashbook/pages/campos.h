#pragma once
// Small helpers of the cash book's pages: the empty date edit, the id of a
// list's chosen item, the lists and grids over their queries.
#include "app/funcoes/enche_contas.h"
#include "cashbook/pages/ao_entrar.h"
#include "db/dataset_model.h"
#include "db/query.h"

#include <QComboBox>
#include <QDate>
#include <QButtonGroup>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <vector>

namespace qrv::cashbook::campos {

// The date edit's lowest value reads as "not filled".
inline const QDate semData(1900, 1, 1);

inline QDate dataDe(const QDateEdit &e)
{
    return e.date() == semData ? QDate() : e.date();
}

// The id of the chosen item; 0 when none is chosen or the text was typed over.
inline int escolhido(const QComboBox &c)
{
    return c.currentIndex() < 0 || c.currentText() != c.itemText(c.currentIndex()) ? 0 : c.currentData().toInt();
}

// A grid cell: a date "dd/MM/yyyy"; an amount "R$ 12,50", empty when NULL.
inline QString textoData(const db::Field &f)
{
    return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

inline QString textoValor(const db::Field &f)
{
    return f.isNull() ? QString() : f.asMoney().toDisplay();
}

// The radio buttons as one choice, numbered in order; the first chosen
// when `primeiro`.
inline QButtonGroup *grupo(QObject *pai, std::initializer_list<QRadioButton *> botoes, bool primeiro)
{
    auto *g = new QButtonGroup(pai);
    int i = 0;
    for (QRadioButton *b : botoes)
        g->addButton(b, i++);
    if (primeiro)
        (*botoes.begin())->setChecked(true);
    return g;
}

inline void abre(db::Query &q)
{
    q.isActive() ? q.refresh() : q.open();
}

// A read-only grid of rows over `q`, the current row following the grid's.
inline void preparaGrade(QTableView &grade, db::Query &q, std::vector<db::DataSetModel::ColumnSpec> colunas,
                         QAbstractItemView::SelectionMode modo, const std::function<void()> &mudou = {})
{
    delete grade.model();
    auto *m = new db::DataSetModel(q, &grade);
    m->setColumns(std::move(colunas));
    grade.setModel(m);
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    grade.setSelectionMode(modo);
    QObject::connect(grade.selectionModel(), &QItemSelectionModel::currentRowChanged, &grade, [&q, mudou](const QModelIndex &atual) {
        if (atual.isValid())
            q.moveTo(atual.row());
        if (mudou)
            mudou();
    });
}

// Fills the list by `enche` and keeps what it showed: the item chosen when
// it is still listed (by its id, so of two equal names the one picked stays),
// else the first item of the same text, else the text as it was typed.
inline void encheMantendo(QComboBox &c, const std::function<void(QComboBox &)> &enche)
{
    const QString texto = c.currentText();
    const QVariant id = escolhido(c) ? c.currentData() : QVariant();
    enche(c);
    int i = -1;
    for (int k = 0; id.isValid() && i < 0 && k < c.count(); ++k)
        if (c.itemData(k) == id && c.itemText(k) == texto)
            i = k;
    if (i < 0 && !texto.isEmpty())
        i = c.findText(texto);
    c.setCurrentIndex(i);
    if (i < 0 && c.isEditable())
        c.setEditText(texto);
}

// A list filled on entering by `enche`, keeping its choice.
inline void encheAoEntrar(QComboBox *c, std::function<void(QComboBox &)> enche)
{
    new AoEntrar(c, [c, enche = std::move(enche)] {
        if (enche)
            encheMantendo(*c, enche);
    });
}

// The union's bank accounts, filled on entering.
inline void ligaContas(QComboBox *c, db::Connection &conn, const QString &codStr)
{
    encheAoEntrar(c, [&conn, codStr](QComboBox &combo) { Funcoes::encheContas(combo, conn, codStr); });
}

} // namespace qrv::cashbook::campos
