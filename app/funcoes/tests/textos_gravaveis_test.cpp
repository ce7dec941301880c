// The page's check of typed text before it is sent: characters the
// database's code page holds, texts that fit their column, the caption of
// the field in the refusal.
#include "app/funcoes/textos_gravaveis.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace Funcoes;

namespace {

// A form with one field for each way a caption is found: grid cells, a row nested in the grid, a
// form row, and a memo with no label of its own. The widgets are created without a parent and pass
// to janela when their layouts are attached, so janela frees them.
struct Formulario {
    QWidget janela;
    QLineEdit *nome, *cpf, *fone, *lido;
    QComboBox *parentesco;
    QPlainTextEdit *obs;

    Formulario()
    {
        auto *g = new QGridLayout(&janela);
        g->addWidget(new QLabel(QStringLiteral("&Nome:")), 0, 0);
        nome = new QLineEdit;
        nome->setMaxLength(10);
        g->addWidget(nome, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Parentesco:")), 1, 0);
        parentesco = new QComboBox;
        parentesco->setEditable(true);
        g->addWidget(parentesco, 1, 1);
        auto *linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("CPF:")));
        cpf = new QLineEdit;
        // The blank character after the semicolon is a space, so the empty edit displays spaces
        // between the dots and the dash, which the check must accept.
        cpf->setInputMask(QStringLiteral("999.999.999-99; "));
        linha->addWidget(cpf);
        g->addLayout(linha, 2, 0, 1, 2);
        auto *grupo = new QGroupBox(QStringLiteral("Observações"));
        auto *f = new QFormLayout(grupo);
        auto *rotuloFone = new QLabel(QStringLiteral("Fone:"));
        fone = new QLineEdit;
        f->addRow(rotuloFone, fone);
        obs = new QPlainTextEdit;
        // A QPlainTextEdit has no maximum length, so the limit travels in this property.
        obs->setProperty("largura", 5);
        // Added without a label, so the memo's caption has to come from the group box title.
        f->addRow(obs);
        lido = new QLineEdit;
        lido->setReadOnly(true);
        f->addRow(QStringLiteral("Total:"), lido);
        g->addWidget(grupo, 3, 0, 1, 2);
    }
};

} // namespace

// Starts from a form that passes, accents and the euro sign included since the code page holds
// them, and then breaks one field at a time. The expected messages prove both the reason for the
// refusal and the caption found for the field.
TEST(TextosGravaveis, TheFirstTextTheDatabaseCannotHoldIsNamedByItsCaption)
{
    Formulario f;
    f.nome->setText(QStringLiteral("JOSÉ ÇÃO"));
    f.parentesco->setEditText(QStringLiteral("FILHO(A)"));
    f.fone->setText(QStringLiteral("(45) 9999€"));
    f.obs->setPlainText(QStringLiteral("ok"));
    f.lido->setText(QStringLiteral("a→b"));  // read-only: the page's own text
    EXPECT_EQ(recusaTextos(f.janela), QString());

    const struct {
        const char *nome;
        std::function<void(Formulario &)> muda;
        const char *mensagem;
    } casos[] = {
        {"arrow in a grid's edit", [](Formulario &x) { x.nome->setText(QStringLiteral("a→b")); },
         "O campo Nome tem um caractere que não pode ser gravado (\"→\"). Use só letras, números e sinais do teclado."},
        {"emoji in a combo", [](Formulario &x) { x.parentesco->setEditText(QStringLiteral("FILHO 😀")); },
         "O campo Parentesco tem um caractere que não pode ser gravado (\"😀\"). Use só letras, números e sinais do teclado."},
        {"Arabic digit in a form row", [](Formulario &x) { x.fone->setText(QStringLiteral("١٢٣")); },
         "O campo Fone tem um caractere que não pode ser gravado (\"١\"). Use só letras, números e sinais do teclado."},
        {"memo longer than its column", [](Formulario &x) { x.obs->setPlainText(QStringLiteral("123456")); },
         "O campo Observações aceita até 5 caracteres."},
    };
    for (const auto &c : casos) {
        // A fresh form for each case: recusaTextos stops at the first refusal, so a fault left
        // from an earlier case could hide the next one.
        Formulario x;
        c.muda(x);
        EXPECT_EQ(recusaTextos(x.janela), QString::fromUtf8(c.mensagem)) << c.nome;
    }
    // A disabled field is not sent.
    Formulario x;
    x.nome->setText(QStringLiteral("a→b"));
    x.nome->setEnabled(false);
    EXPECT_EQ(recusaTextos(x.janela), QString());
}

// The limit is inclusive: with a width of 3, "ANA" passes and "ANAS" is refused. Without a width,
// 500 characters pass.
TEST(TextosGravaveis, OneTextAgainstItsColumn)
{
    EXPECT_EQ(recusaTexto(QStringLiteral("Nome"), QStringLiteral("ANA"), 3), QString());
    EXPECT_EQ(recusaTexto(QStringLiteral("Nome"), QStringLiteral("ANAS"), 3), QStringLiteral("O campo Nome aceita até 3 caracteres."));
    EXPECT_EQ(recusaTexto(QStringLiteral("Nome"), QString(500, QLatin1Char('x'))), QString());
    // The CPF label and edit sit in a box layout inside the grid, so this caption is found only if
    // the search goes down into nested layouts.
    EXPECT_EQ(legendaDe(*Formulario().cpf), QStringLiteral("CPF"));
}
