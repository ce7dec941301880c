#pragma once
// The 'Dependentes' sub-page of the member record: the panel of one
// dependant, the list of the member's live dependants with the current one's
// photo and card state, and the photo dialog's openings for dependants.
#include "members/engine/dependentes.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <optional>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Ui {
class PaginaDependentes;
}
namespace qrv::db {
class DataSetModel;
class Query;
} // namespace qrv::db

namespace qrv::members {

// Opens the photo dialog with a picture for a destination (0 member, 1
// dependant) and calls back once with nothing, a JPEG or "no picture":
// an empty optional is "nothing", an empty array is "no picture".
using AbreFoto = std::function<void(const QImage &, int, std::function<void(std::optional<QByteArray>)>)>;

class PaginaDependentes : public QWidget {
    Q_OBJECT
public:
    explicit PaginaDependentes(QWidget *parent = nullptr);
    ~PaginaDependentes() override;

    AbreFoto abreFoto;

    void carregaDependentes(std::uint64_t idSocio);
    void dtsDependentesDataChange();
    void DBGrid10DblClick();
    // Reads the list again and loads the dependant `id` into the panel.
    void recarregaDependente(std::uint64_t id);
    void BitBtn17Click();
    void BitBtn18Click();
    void Image6Click();
    // Stores the panel's picture for the loaded dependant (only while one is loaded).
    void salvaFotoG();

    bool estouAtualizandoDep = false;
    Ui::PaginaDependentes *ui;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Dependente doPainel() const;
    void limpaPainel();
    // The current dependant's card button and photo; those of the first
    // row when they came with the list `lida`.
    void mostraAtual(const ListaDependentes *lida);
    void mostraFotoPainel(const QByteArray &jpeg);
    std::uint64_t atual() const;

    db::Query &qry_;
    db::DataSetModel *modelo_ = nullptr;
    std::uint64_t idSocio_ = 0;
    std::uint64_t carregado_ = 0;  // the dependant loaded by the double click
    unsigned edicao_ = 0;          // its row's edition as loaded
    QByteArray fotoPainel_;        // Image6's picture as JPEG
    int geracao_ = 0;              // bumped whenever the panel changes hands
};

// Shows a JPEG in a picture label, or clears it.
void mostraJpeg(QLabel &l, const QByteArray &jpeg);

} // namespace qrv::members
