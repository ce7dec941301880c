#pragma once
// The union's board and fiscal council (table Diretoria, one row per union).
#include <QDialog>
#include <optional>
#include <vector>

class QLineEdit;

namespace Ui {
class TfDiretoria;
}

namespace qrv::app {

class TfDiretoria : public QDialog {
    Q_OBJECT
public:
    explicit TfDiretoria(QWidget *parent = nullptr);
    ~TfDiretoria() override;

    // Fills the eight edits from the union's row (empty when it has none).
    void FormShow();
    // 'Salvar': stores the eight names and closes the dialog.
    void BitBtn1Click();
    // 'Cancelar/Voltar': closes without storing.
    void BitBtn2Click();

    Ui::TfDiretoria *ui;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::vector<QLineEdit *> edits() const;
    std::optional<unsigned> edicao_;  // the board's edition as shown; none: no row
};

} // namespace qrv::app
