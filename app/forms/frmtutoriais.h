#pragma once
#include <QDialog>

namespace Ui {
class TfTutoriais;
}

namespace qrv::app {

class TfTutoriais : public QDialog {
    Q_OBJECT
public:
    explicit TfTutoriais(QWidget *parent = nullptr);
    ~TfTutoriais() override;

private:
    Ui::TfTutoriais *ui;
};

} // namespace qrv::app
