/*
 * Holds a table of colour sets and applies one of them to the whole application. aplicaEstilo
 * checks the index, installs a new Fusion style, has paleta turn the table row into a palette, and
 * then records the index in the file-wide variable that estiloAtual reads. The name and caption
 * lists are built from the same table, so the three always agree on what an index means.
 */
#include "app/funcoes/estilos.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace qrv::app {

namespace {

// One style: the Fusion look with its own colours for buttons, frames,
// window and selection. "Windows" keeps Fusion's own palette.
struct Estilo {
    const char *legenda;
    const char *nome;
    const char *janela;    // window and frames
    const char *botao;     // buttons
    const char *base;      // edits, grids, lists
    const char *texto;     // text on window and buttons
    const char *destaque;  // selection
};

// The position in this table is the style's index, so moving a row would give users who keep that
// index another look. The first row has no colours, which paleta takes as the sign to use Fusion's
// own palette.
constexpr Estilo kEstilos[] = {
    {"Original", "Windows", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Ametista", "Amethyst Kamri", "#ece6f2", "#c9b6e0", "#ffffff", "#2b1d3a", "#7e57c2"},
    {"Acizentado", "Aqua Light Slate", "#e4e9ed", "#c3d3dc", "#ffffff", "#1f2a33", "#2a9fb8"},
    {"Oceano", "Cyan Dusk", "#2e3a44", "#3d5563", "#26313a", "#e6f4f7", "#1fb3c8"},
    {"Acizentado 2", "Emerald Light Slate", "#e4e9ed", "#c4d8cf", "#ffffff", "#1f2a33", "#2e9d6a"},
    {"Azul bebê", "Iceberg Classico", "#eaf3fb", "#c7def2", "#ffffff", "#13283b", "#4a90d9"},
    {"Lavanda", "Sapphire Kamri", "#eceaf6", "#c3c6e8", "#ffffff", "#1d1f3d", "#3f51b5"},
    {"Fumegado", "Turquoise Gray", "#5a5f63", "#6f777c", "#4b5054", "#eef2f3", "#26b5a6"},
};
constexpr int kTotal = int(sizeof(kEstilos) / sizeof(kEstilos[0]));

// Changes only after a style has really been applied; a refused index or a failed creation leaves
// it as it was.
int atual = -1;

// Builds the palette from the button and window colours, from which Qt derives the shades of the
// frames, then sets the remaining roles one by one.
QPalette paleta(const Estilo &e, QStyle *style)
{
    // The window colour stands for the whole row: when it is null the other colours are null too
    // and must not be read.
    if (!e.janela)
        return style->standardPalette();
    const QColor janela(QString::fromLatin1(e.janela));
    const QColor botao(QString::fromLatin1(e.botao));
    const QColor base(QString::fromLatin1(e.base));
    const QColor texto(QString::fromLatin1(e.texto));
    const QColor destaque(QString::fromLatin1(e.destaque));
    QPalette p(botao, janela);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Base, base);
    // Alternate rows must differ from the base in light and dark styles alike. A white base
    // (lightness 255) takes the window colour; a dark one such as #26313a (lightness 48) is
    // lightened by 15 percent instead.
    p.setColor(QPalette::AlternateBase, base.lightness() > 128 ? janela : base.lighter(115));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, texto);
    // Hint text is moved towards the background: light text is darkened, dark text lightened.
    p.setColor(QPalette::PlaceholderText, texto.lightness() > 128 ? texto.darker(150) : texto.lighter(250));
    p.setColor(QPalette::Highlight, destaque);
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    p.setColor(QPalette::Link, destaque);
    // The calls above name no colour group and so write to all of them; the greyed colours must
    // come after, or they would be overwritten.
    const QColor apagado = texto.lightness() > 128 ? texto.darker(170) : texto.lighter(300);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, apagado);
    return p;
}

} // namespace

QStringList nomesEstilos()
{
    QStringList nomes;
    for (const Estilo &e : kEstilos)
        nomes << QString::fromUtf8(e.nome);
    return nomes;
}

QStringList legendasEstilos()
{
    QStringList legendas;
    for (const Estilo &e : kEstilos)
        legendas << QString::fromUtf8(e.legenda);
    return legendas;
}

void aplicaEstilo(int indice)
{
    if (indice < 0 || indice >= kTotal || !qApp)
        return;
    QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style)
        return; // the current style stays
    // The application takes ownership of the style, so it is not deleted here and stays valid for
    // the palette call that follows.
    QApplication::setStyle(style);
    QApplication::setPalette(paleta(kEstilos[indice], style));
    atual = indice;
}

int estiloAtual() { return atual; }

} // namespace qrv::app
