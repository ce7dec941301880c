#pragma once
// The tutorial videos: one row per video under its heading, with a link to
// the video on the federation's web site or a note that it is being
// updated.
#include <QDialog>
#include <QUrl>
#include <functional>

namespace Ui {
class TfTutoriais;
}

namespace qrv::app {

class TfTutoriais : public QDialog {
    Q_OBJECT
public:
    // The site's host comes from the machine settings of the data module.
    explicit TfTutoriais(QWidget *parent = nullptr);
    ~TfTutoriais() override;

    // Fills the grid for the given web-site host.
    void preenche(const QString &siteHost);
    // The address of the video in `row`; empty for headings and videos
    // being updated.
    QUrl endereco(int row) const;
    // A click on a cell: opens the video, or tells that it is being updated.
    void cellClick(int row, int column);
    // Opens a web address; the system's default application unless
    // replaced (tests).
    void setAbreEndereco(std::function<void(const QUrl &)> f) { abre_ = std::move(f); }

    Ui::TfTutoriais *ui;

private:
    std::function<void(const QUrl &)> abre_;
};

} // namespace qrv::app
