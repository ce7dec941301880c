#pragma once
// The 'Posses e Culturas' sub-page of the member record: possessions and
// livestock, properties and their crops, in grids that write an edited row
// back by its id, and the four area totals.
#include "members/engine/propriedades.h"

#include <QWidget>
#include <cstdint>

namespace Ui {
class PaginaPosses;
}
class QTableWidget;
class QTableWidgetItem;

namespace qrv::members {

class PaginaPosses : public QWidget {
    Q_OBJECT
public:
    explicit PaginaPosses(QWidget *parent = nullptr);
    ~PaginaPosses() override;

    // Every list of the member (0: none), inputs emptied.
    void carrega(std::uint64_t idSocio);
    // Each list read again, or shown from rows read with the others.
    void carregaPosses(const db::ResultSet *lidas = nullptr);
    void carregaCriacoes(const db::ResultSet *lidas = nullptr);
    void carregaPropriedades(const FichaPosses *lida = nullptr);
    // The crops of the current property and the totals.
    void dtsPropriedadesDataChange();
    void totalizaCulturas();

    void BitBtn8Click();   // possession
    void BitBtn9Click();   // livestock
    void BitBtn12Click();  // property
    void BitBtn10Click();  // crop
    void excluiSelecionado(Tabela t);

    Ui::PaginaPosses *ui;

private:
    QTableWidget *grade(Tabela t) const;
    void enche(Tabela t);
    void enche(Tabela t, const db::ResultSet &r);
    void mostraTotais(const Totais &t);
    void itemEditado(Tabela t, QTableWidgetItem *item);
    std::uint64_t idAtual(Tabela t) const;
    std::uint64_t idSocio_ = 0;
    bool enchendo_ = false;
};

// "10,50" or "10.5" as hundredths; none for text that is not an area.
std::optional<std::int64_t> leHectares(const QString &texto);

} // namespace qrv::members
