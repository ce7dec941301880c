#pragma once
// 'Impressão de Cartelas': the member's consent term and raffle cards.
#include "members/engine/sorteio.h"
#include "report/preview_dialog.h"

#include <QDialog>
#include <functional>

namespace Ui {
class TfSorteio;
}

namespace qrv::members {

class TfSorteio : public QDialog {
    Q_OBJECT
public:
    explicit TfSorteio(QWidget *parent = nullptr);
    ~TfSorteio() override;

    // The member the dialog prints for (the one open on the record page).
    int idSocio = 0;

    void BitBtn1Click();
    void BitBtn6Click();

    // Shows a prepared report; the preview dialog by default (tests keep it).
    using Mostra = std::function<void(const report::PreparedReport &, const report::PreviewOptions &)>;
    void setMostra(Mostra m) { mostra_ = std::move(m); }
    // Today's date for the term (tests); the workstation's date by default.
    void setHoje(const QDate &d) { hoje_ = d; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void imprimeTermo();
    QString arquivoDeModelos() const;

    Ui::TfSorteio *ui;
    Mostra mostra_;
    QDate hoje_;
};

} // namespace qrv::members
