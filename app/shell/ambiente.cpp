/*
 * Sets what the whole application shares: preparaAmbiente() fixes the default locale and the font,
 * then installs Qt's translator if its catalogue loads. The locale and font are set even when it
 * returns false.
 */
#include "app/shell/ambiente.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qrv::app {

QFont fontePrograma(int pixels)
{
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    QFont fonte(QStringLiteral("Calibri"));
    // A height in pixels does not vary with the screen's DPI.
    fonte.setPixelSize(pixels);
    return fonte;
}

bool preparaAmbiente(QApplication &app)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    QApplication::setFont(fontePrograma());
    // qt_pt_BR gathers the catalogues of Qt's modules (qtbase, ...).
    auto *qt = new QTranslator(&app);
    const bool carregou = qt->load(brasil, QStringLiteral("qt"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (carregou)
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return carregou;
}

} // namespace qrv::app
