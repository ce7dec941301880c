#pragma once
#include <QDialog>

namespace Ui {
class TfColabora;
}

namespace qrv::members {

class TfColabora : public QDialog {
    Q_OBJECT
public:
    explicit TfColabora(QWidget *parent = nullptr);
    ~TfColabora() override;

private:
    Ui::TfColabora *ui;
};

} // namespace qrv::members
