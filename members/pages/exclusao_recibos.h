#pragma once
// The deletion of a dues receipt from the dues grid (the Delete key on a
// paid month) and the sheet of deleted receipts of the 'Mensalidades' page.
#include <QObject>

namespace qrv::db {
class DataSetModel;
}

namespace qrv::members {

class PaginaMensalidades;

class ExclusaoRecibos : public QObject {
    Q_OBJECT
public:
    // Attaches to the page: its grid's Delete key, 'Histórico ' and the
    // grid of deleted receipts; fills the page's history hook.
    explicit ExclusaoRecibos(PaginaMensalidades &pagina);

    // The Delete key on the selected cell.
    void sgKeyDown();
    // 'Histórico de exclusões Geral' / 'Somente do sócio selecionado'.
    void RadioGroup33Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    PaginaMensalidades &pagina_;
    db::DataSetModel *modelo_ = nullptr;
};

} // namespace qrv::members
