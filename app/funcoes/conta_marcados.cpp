/*
 * Walks the list once and tallies the items that are fully checked; a partially checked item does
 * not count, and an empty list gives 0.
 */
#include "app/funcoes/conta_marcados.h"

#include <QListWidget>

namespace Funcoes {

int contaMarcados(const QListWidget &lista)
{
    int marcados = 0;
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->checkState() == Qt::Checked)
            ++marcados;
    return marcados;
}

} // namespace Funcoes
