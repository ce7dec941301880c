/*
 * Centres a receipt's lines and places them down the page, starting new pages as needed. The
 * layout in imprimeLinhas knows only the DestinoImpressao interface; ImpressaoEmDispositivo
 * carries it out with a painter on a real paged device. Both Imprimir overloads change the
 * caller's memo before they print, and the second one opens the default printer itself.
 */
#include "app/funcoes/impressao_recibo.h"

#include "app/funcoes/texto_recibo.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>

namespace Funcoes {
namespace {

constexpr int pixelsMemo = 13;
// A point is 1/72 inch and a screen pixel is taken as 1/96 inch, so 13 pixels become 9.75 points.
constexpr double pontosPorPixelDaTela = 72.0 / 96.0;

// A pixel size would be counted in printer dots and come out tiny at high resolution; a point size
// scales with the device. A font already sized in points reports a pixel size of -1 and passes
// unchanged.
QFont fonteNaImpressora(QFont fonte)
{
    if (fonte.pixelSize() > 0)
        fonte.setPointSizeF(fonte.pixelSize() * pontosPorPixelDaTela);
    return fonte;
}

void centralizaLinhas(QStringList &memo)
{
    for (QString &linha : memo)
        linha = centraliza(linha, larguraRecibo);
}

} // namespace

QFont fonteRecibo()
{
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setPixelSize(pixelsMemo);
    return fonte;
}

ImpressaoEmDispositivo::ImpressaoEmDispositivo(QPagedPaintDevice &dispositivo, const QFont &fonte)
    : dispositivo_(dispositivo)
{
    // When the constructor throws, the destructor does not run; nothing is lost, because the
    // painter is not active.
    if (!pintor_.begin(&dispositivo_))
        throw ErroImpressao("Não foi possível iniciar a impressão.");
    pintor_.setFont(fonteNaImpressora(fonte));
}

ImpressaoEmDispositivo::~ImpressaoEmDispositivo()
{
    // This also runs while an error from novaPagina travels up, which is how the job gets closed
    // before the caller sees the error.
    if (pintor_.isActive())
        pintor_.end();
}

int ImpressaoEmDispositivo::alturaUtil() const
{
    return dispositivo_.height();
}

int ImpressaoEmDispositivo::alturaTexto() const
{
    // The font's full height, as that of the text "Tg".
    return pintor_.fontMetrics().height();
}

void ImpressaoEmDispositivo::novaPagina()
{
    if (!dispositivo_.newPage())
        throw ErroImpressao("Não foi possível passar à página seguinte da impressão.");
}

void ImpressaoEmDispositivo::escreve(int x, int topo, const QString &linha)
{
    // drawText takes the baseline as its y, so the ascent is added to make `topo` the upper edge
    // of the line.
    pintor_.drawText(x, topo + pintor_.fontMetrics().ascent(), linha);
}

void imprimeLinhas(const QStringList &linhas, DestinoImpressao &destino)
{
    // Lines are spaced by their height plus the gap, but only the height must fit. With a height
    // of 20 and a page of 100, lines go at 50 and 75 (ending at 95); the third would start at 100
    // and opens a new page at 50.
    const int altura = destino.alturaTexto();
    const int passo = altura + entrelinha;
    int y = topoPagina;
    for (const QString &linha : linhas) {
        // A line already at the top of a page is printed even when the page
        // is too short for it, so the job always ends.
        if (y > topoPagina && y + altura > destino.alturaUtil()) {
            destino.novaPagina();
            y = topoPagina;
        }
        destino.escreve(margemEsquerda, y, linha);
        y += passo;
    }
}

void Imprimir(QStringList &memo, DestinoImpressao &destino)
{
    centralizaLinhas(memo);
    imprimeLinhas(memo, destino);
}

void Imprimir(QStringList &memo, const QFont &fonte)
{
    // Done before the printer is looked for, so the memo is centred even when the call ends in an
    // error.
    centralizaLinhas(memo);
    if (QPrinterInfo::defaultPrinter().isNull())
        throw ErroImpressao("Nenhuma impressora padrão está definida.");
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    impressora.setDocName(QStringLiteral("Recibo"));
    // Declared after the printer and so destroyed before it: the painter must end while its device
    // still exists.
    ImpressaoEmDispositivo destino(impressora, fonte);
    imprimeLinhas(memo, destino);
}

} // namespace Funcoes
