#pragma once
// The advance and repayment receipts of one party ('Adiantamentos').
#include <QDialog>
#include <QString>

namespace Ui {
class TfAdiantamentosD;
}

namespace qrv::db {
class Query;
}

namespace qrv::cashbook {

class TfAdiantamentosD : public QDialog {
    Q_OBJECT
public:
    explicit TfAdiantamentosD(QWidget *parent = nullptr);
    ~TfAdiantamentosD() override;

    // Set by the opener: the party (its id and kind letter) and the list of
    // its receipts (qryAdiantamentosD).
    int idNome = 0;
    QString letra;
    db::Query *detalhes = nullptr;

    void FormActivate();
    void BitBtn28Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TfAdiantamentosD *ui;
};

} // namespace qrv::cashbook
