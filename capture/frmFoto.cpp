/*
 * Runs the photo dialog: a picture from a file or the webcam goes to the work area, a drag marks a
 * rectangle on it, and the release makes the cut-out the new preview. An event filter on Image1
 * feeds the press, move and release handlers, and Drawing is true from press to release. bmpG is
 * the source of both the display and the cut-out; areaVazia_ and contorno_ decide whether it is
 * shown and whether the outline goes on top.
 */
#include "capture/frmFoto.h"

#include "capture/engine/imagem.h"
#include "capture/frmWebcam.h"
#include "ui_frmFoto.h"

#include <QMouseEvent>
#include <QPainter>

namespace qrv::capture {

namespace {

const QStringList &linhasMemo()
{
    static const QStringList l = instrucoes(QStringLiteral("a foto do associado."),
                                            {QStringLiteral("Depois no quadro ao "),
                                             QStringLiteral("lado \"clique e arraste\" "),
                                             QStringLiteral("par selecionar a área "),
                                             QStringLiteral("que corresponde ao "),
                                             QStringLiteral("rosto do associado."), QString()});
    return l;
}

} // namespace

TfFoto::TfFoto(QWidget *parent) : DialogoImagem(parent), ui(new Ui::TfFoto)
{
    // setupUi creates the widgets, so it must run before liga and the connections use them.
    ui->setupUi(this);
    liga(ui->Image1, ui->Image2, ui->Memo1, linhasMemo());
    ui->Image1->installEventFilter(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfFoto::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfFoto::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TfFoto::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TfFoto::BitBtn4Click);
    connect(ui->BitBtn5, &QPushButton::clicked, this, &TfFoto::BitBtn5Click);
}

TfFoto::~TfFoto() { delete ui; }

void TfFoto::escolhe(const QImage &picture, int sd, Resposta resposta)
{
    SD = sd;
    // sd is captured by value, so this answer does not follow later changes of SD. Outside 0–2 the
    // callback still runs, with type Nada.
    abre(picture, [sd, f = std::move(resposta)](const RespostaImagem &r) {
        if (!f)
            return;
        // A destination the system does not know gets nothing.
        f(sd >= 0 && sd <= 2 ? r : RespostaImagem{});
    });
}

bool TfFoto::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == ui->Image1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // Positions are relative to Image1 and serve unscaled as pixels of bmpG.
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            Image1MouseDown(p.x(), p.y());
            return true;
        }
        case QEvent::MouseMove:
            Image1MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint().y());
            return true;
        case QEvent::MouseButtonRelease:
            Image1MouseUp();
            return true;
        default:
            break;
        }
    }
    return DialogoImagem::eventFilter(obj, event);
}

QImage TfFoto::areaMostrada() const
{
    if (areaVazia_ || bmpG.isNull())
        return QImage();
    QImage img = bmpG.convertToFormat(QImage::Format_RGB32);
    if (contorno_ && MovePt != Origin) {
        // The outline inverts what lies under it; bmpG stays clean.
        QPainter p(&img);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        const QRect r = QRect(Origin, MovePt).normalized();
        // QRect counts both corners and the one-pixel pen adds one more. Dragging down from x 10
        // to 40 gives width 31, reduced to 30, so the outline ends on column 40.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    return img;
}

void TfFoto::desenhaArea() { mostraArea(areaMostrada()); }

void TfFoto::Image1MouseDown(int X, int Y)
{
    areaVazia_ = false; // the work area shows bmpG again, without an outline
    contorno_ = true;
    Drawing = true;
    Origin = QPoint(X, Y);
    points[0] = X;
    points[1] = Y;
    MovePt = Origin;
    desenhaArea();
}

void TfFoto::Image1MouseMove(int Y)
{
    if (!Drawing)
        return;
    MovePt = cantoMovel(Origin, Y);
    desenhaArea();
}

void TfFoto::Image1MouseUp()
{
    // The two are equal after a plain click, and also when the mouse is back at its starting
    // height; nothing is cut then.
    if (MovePt == Origin) {
        Drawing = false;
        return;
    }
    // The second press of a double click arrives as another event type, so its release finds
    // Drawing false and must not cut again.
    if (!Drawing)
        return;
    points[2] = MovePt.x();
    points[3] = MovePt.y();
    Drawing = false;
    // A cut-out one or two pixels high is empty: the preview stays.
    const QImage corte = recorte(bmpG, QPoint(points[0], points[1]), QPoint(points[2], points[3]));
    if (!corte.isNull())
        novaPrevia(corte);
}

void TfFoto::BitBtn1Click() { entregaPrevia(); }

void TfFoto::BitBtn2Click() { close(); }

void TfFoto::BitBtn3Click()
{
    const QImage img = abreArquivo();
    if (img.isNull())
        return;
    areaVazia_ = false;
    contorno_ = false;
    Dimenciona(700, 700, img, ui->Image1);
}

void TfFoto::BitBtn4Click() { limpaPrevia(); }

void TfFoto::BitBtn5Click()
{
    // webcam_ is used when set; otherwise one form is created on first need, kept for later calls
    // and deleted by Qt with this parent.
    TfWebcam *w = webcam_;
    if (!w) {
        if (!webcamPropria_)
            webcamPropria_ = new TfWebcam(this);
        w = webcamPropria_;
    }
    w->exec();
    if (w->sim != 1)
        return;
    const QImage img = w->imagem();
    if (img.isNull())
        return; // an empty snapshot leaves the work area as it is
    // Both flags are reset so that an outline from an earlier drag is not drawn over the new
    // picture.
    areaVazia_ = false;
    contorno_ = false;
    Dimenciona(700, 700, img, ui->Image1);
}

void TfFoto::done(int r)
{
    // accept() and reject() both lead here. Without the reset, a drag cut short by closing would
    // still be active at the next opening.
    Drawing = false;
    contorno_ = false;
    areaVazia_ = true;
    DialogoImagem::done(r);
}

} // namespace qrv::capture
