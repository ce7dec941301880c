#pragma once
#include <QDialog>

namespace Ui {
class TfExclusao;
}

namespace qrv::members {

class TfExclusao : public QDialog {
    Q_OBJECT
public:
    explicit TfExclusao(QWidget *parent = nullptr);
    ~TfExclusao() override;

private:
    Ui::TfExclusao *ui;
};

} // namespace qrv::members
