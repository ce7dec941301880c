#pragma once
// The splash: a borderless window centred on the screen that shows only the
// program's artwork.
#include <QWidget>

namespace Ui {
class TfAbertura;
}

namespace qrv::app {

class TfAbertura : public QWidget {
    Q_OBJECT
public:
    explicit TfAbertura(QWidget *parent = nullptr);
    ~TfAbertura() override;

private:
    Ui::TfAbertura *ui;
};

} // namespace qrv::app
