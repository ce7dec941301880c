#pragma once
#include <QDialog>

namespace Ui {
class TfAnexos;
}

namespace qrv::members {

class TfAnexos : public QDialog {
    Q_OBJECT
public:
    explicit TfAnexos(QWidget *parent = nullptr);
    ~TfAnexos() override;

private:
    Ui::TfAnexos *ui;
};

} // namespace qrv::members
