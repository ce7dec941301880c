/*
 * Paints the splash picture in code and shows it in a fixed, frameless window, all within the
 * constructor.
 */
#include "app/forms/frmAbertura.h"

#include "ui_frmAbertura.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace qrv::app {
namespace {

QPixmap artwork()
{
    QPixmap pm(542, 402);
    // A new pixmap has undefined content; the corners outside the rounded rectangle must be
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 402);
    g.setColorAt(0, QColor(24, 96, 40));
    g.setColorAt(1, QColor(196, 160, 52));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 542, 402), 24, 24);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Carlito"), 40, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(0, 120, 542, 80), Qt::AlignCenter, QStringLiteral("Quorvane"));
    f.setPointSize(14);
    f.setBold(false);
    // The painter keeps its own copy of the font, so changes to f need another setFont.
    p.setFont(f);
    p.drawText(QRectF(0, 210, 542, 40), Qt::AlignCenter, QStringLiteral("Tarvenna V.4.0.4.2"));
    return pm;
}

} // namespace

TfAbertura::TfAbertura(QWidget *parent) : QWidget(parent), ui(new Ui::TfAbertura)
{
    ui->setupUi(this);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // The background colour is keyed out: only the picture is seen.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(34, 119, 32);"));
    // Without this the label would take the green from the window's style sheet.
    ui->Image1->setStyleSheet(QStringLiteral("background: transparent;"));
    ui->Image1->setPixmap(artwork());
    setFixedSize(545, 404);
    // Needs the final size, since rect() is the current one. On a free area of 1920 by 1080 the
    // corner lands at 959 - 272 = 687 and 539 - 201 = 338.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TfAbertura::~TfAbertura() { delete ui; }

} // namespace qrv::app
