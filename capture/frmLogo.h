#pragma once
#include <QDialog>

namespace Ui {
class TfLogo;
}

namespace qrv::capture {

class TfLogo : public QDialog {
    Q_OBJECT
public:
    explicit TfLogo(QWidget *parent = nullptr);
    ~TfLogo() override;

private:
    Ui::TfLogo *ui;
};

} // namespace qrv::capture
