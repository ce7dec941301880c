#pragma once
#include <QDialog>

namespace Ui {
class TfServicos;
}

namespace qrv::members {

class TfServicos : public QDialog {
    Q_OBJECT
public:
    explicit TfServicos(QWidget *parent = nullptr);
    ~TfServicos() override;

private:
    Ui::TfServicos *ui;
};

} // namespace qrv::members
