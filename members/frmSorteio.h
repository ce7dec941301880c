#pragma once
#include <QDialog>

namespace Ui {
class TfSorteio;
}

namespace qrv::members {

class TfSorteio : public QDialog {
    Q_OBJECT
public:
    explicit TfSorteio(QWidget *parent = nullptr);
    ~TfSorteio() override;

private:
    Ui::TfSorteio *ui;
};

} // namespace qrv::members
