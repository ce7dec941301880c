#pragma once
#include <QDialog>

namespace Ui {
class TfWebcam;
}

namespace qrv::capture {

class TfWebcam : public QDialog {
    Q_OBJECT
public:
    explicit TfWebcam(QWidget *parent = nullptr);
    ~TfWebcam() override;

private:
    Ui::TfWebcam *ui;
};

} // namespace qrv::capture
