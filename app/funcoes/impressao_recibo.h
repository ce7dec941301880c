#pragma once
// Printing a receipt's text: every line centred to 32 columns, one line below
// the other from the top of the page, a new page before a line that would not
// fit whole.
#include <QFont>
#include <QPainter>
#include <QStringList>
#include <stdexcept>

class QPagedPaintDevice;

namespace Funcoes {

// Layout on the page, in device dots.
inline constexpr int margemEsquerda = 30;
inline constexpr int topoPagina = 50;
inline constexpr int entrelinha = 5;   // added to the height of "Tg"

// A print job that could not be started or continued. The job is closed
// before it reaches the caller.
class ErroImpressao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the lines go: pages of device dots. The printer, a PDF, or a test
// that records the lines.
class DestinoImpressao {
public:
    virtual ~DestinoImpressao() = default;
    virtual int alturaUtil() const = 0;    // printable height of a page
    virtual int alturaTexto() const = 0;   // height of "Tg" in the printing font
    virtual void novaPagina() = 0;
    virtual void escreve(int x, int topo, const QString &linha) = 0;
};

// The font of the receipt memo: Courier New of 13 pixels (Liberation Mono, its
// metric twin, where Courier New is not installed).
QFont fonteRecibo();

// A job on a paged device (a QPrinter, a QPdfWriter) in the given font; a
// font sized in pixels keeps its size on the screen, 96 pixels to the inch.
// The job starts here and ends with the object, whatever happens between.
class ImpressaoEmDispositivo final : public DestinoImpressao {
public:
    ImpressaoEmDispositivo(QPagedPaintDevice &dispositivo, const QFont &fonte);
    ~ImpressaoEmDispositivo() override;
    ImpressaoEmDispositivo(const ImpressaoEmDispositivo &) = delete;
    ImpressaoEmDispositivo &operator=(const ImpressaoEmDispositivo &) = delete;

    int alturaUtil() const override;
    int alturaTexto() const override;
    void novaPagina() override;
    void escreve(int x, int topo, const QString &linha) override;

private:
    QPagedPaintDevice &dispositivo_;
    QPainter pintor_;
};

// Prints the lines as they are.
void imprimeLinhas(const QStringList &linhas, DestinoImpressao &destino);

// The receipt memo's lines are centred to 32 columns in place (they stay so,
// and a second call prints the same layout) and printed.
void Imprimir(QStringList &memo, DestinoImpressao &destino);

// The same on the default printer in the memo's font. Throws ErroImpressao
// when there is no default printer or the job fails.
void Imprimir(QStringList &memo, const QFont &fonte = fonteRecibo());

} // namespace Funcoes
