#pragma once
#include <QDialog>

namespace Ui {
class TfFoto;
}

namespace qrv::capture {

class TfFoto : public QDialog {
    Q_OBJECT
public:
    explicit TfFoto(QWidget *parent = nullptr);
    ~TfFoto() override;

private:
    Ui::TfFoto *ui;
};

} // namespace qrv::capture
