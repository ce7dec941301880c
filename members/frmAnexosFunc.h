#pragma once
#include <QDialog>

namespace Ui {
class TfAnexosFunc;
}

namespace qrv::members {

class TfAnexosFunc : public QDialog {
    Q_OBJECT
public:
    explicit TfAnexosFunc(QWidget *parent = nullptr);
    ~TfAnexosFunc() override;

private:
    Ui::TfAnexosFunc *ui;
};

} // namespace qrv::members
