// The main window on one of the office's screens (QRV_TELA): after every
// tab and every sub-page has been visited, the window keeps its size inside
// the free area, and every page's buttons show without scrolling.
#include "members/pages/pagina_socios.h"
#include "tests/support/shell_fixture.h"
#include "ui_pagSocios.h"

#include <optional>

namespace qrv::app::teste {

namespace {

// Fixture for both tests: the shell with one member and her card already in the database. The test
// framework builds a new one for each test and calls SetUp before the test's body.
class Tela : public Shell {
protected:
    // The rows coded 0301 are deleted before they are inserted, so a second run on the same
    // database does not end with two of them. The member goes in before the card, because
    // LAST_INSERT_ID() gives the card the id just made for the DADOS row.
    void SetUp() override
    {
        Shell::SetUp();
        // A member with a name as long as real ones run, and her card
        // delivered: its caption takes two lines.
        exec(QStringLiteral(
            "USE SOCIOS2; DELETE FROM Cartoes WHERE codStr = '0301'; DELETE FROM DADOS WHERE cod = '0301';"
            "INSERT INTO DADOS (cod, matricula, nome, cpf, tipoSocio, status, associacao, nascimento, inadimplente) "
            "VALUES ('0301', '12345', 'MARIA APARECIDA DA CONCEICAO DOS SANTOS SILVA', '123.456.789-09', 0, 'A', "
            "CURDATE(), '1970-01-01', 1);"
            "INSERT INTO Cartoes (codStr, idSocio, status, tipo, data) VALUES ('0301', LAST_INSERT_ID(), 4, 1, NOW())"));
        idSocio = valor(QStringLiteral("SELECT id FROM SOCIOS2.DADOS WHERE cod = :c")).toString();
    }

    QString idSocio;
};

// The rectangle of w in global screen coordinates. Widgets under different parents can be compared
// only after this step, since their own positions are relative to the parent.
QRect naTela(const QWidget &w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// Every tab widget inside `raiz`, its sub-pages shown in turn, calls `confere`.
void percorreSubpaginas(QWidget &raiz, const std::function<void(const QString &)> &confere)
{
    // The search goes down into nested tab widgets too, so the name handed to confere starts with
    // the widget's objectName to tell them apart.
    for (QTabWidget *abas : raiz.findChildren<QTabWidget *>()) {
        if (!abas->isVisible())
            continue;
        for (int i = 0; i < abas->count(); ++i) {
            // A hidden or disabled tab cannot be opened by the user, so its layout is not judged.
            if (!abas->isTabVisible(i) || !abas->isTabEnabled(i))
                continue;
            abas->setCurrentIndex(i);
            // Changing the page posts layout requests, and handling those can post more. The
            // second pass lets the sizes settle before confere measures them.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            confere(abas->objectName() + QLatin1Char('/') + abas->tabText(i));
        }
        // Back to the first sub-page, so that what is measured next does not find the last one
        // still open.
        abas->setCurrentIndex(0);
    }
}

} // namespace

// The window's size is recorded before the tour and then checked through it. ASSERT ends the test
// where later lines depend on the result; EXPECT goes on, so one run reports the faults of several
// pages.
TEST_F(Tela, EveryTabKeepsTheWindowAndItsButtonsOnTheScreen)
{
    // Shown as after a login: the lists open, the first showing builds the
    // pages that wait for it.
    dm->abreConsultas();
    janela().inicio = 0;
    TfPrincipal &jan = mostra();
    const QString tela = QStringLiteral(QRV_TELA);
    const QRect livre = jan.screen()->availableGeometry();
    // QRV_TELA is text such as 1024x768 and must equal the free area, not the whole screen: a
    // panel 40 pixels high would leave 1024x728 and end the test here.
    ASSERT_EQ(QStringLiteral("%1x%2").arg(livre.width()).arg(livre.height()), tela);
    ASSERT_TRUE(livre.contains(jan.frameGeometry()));
    // The reference for confere: a page whose minimum size pushes the window larger shows as a
    // difference from it.
    const QSize tamanho = jan.size();

    // The member open on 'Sócios' with each caption of her card, of one line
    // or two: the record's sub-pages stay where they are and nothing scrolls.
    vaiPara(jan, "TabSheet1");
    QCoreApplication::processEvents();
    auto *socios = jan.findChild<members::PaginaSocios *>();
    ASSERT_NE(socios, nullptr);
    const QWidget *subpaginasDoSocio = socios->ui->PageControl2;
    const QScrollArea *rolagemSocios = socios->ui->TabSheet1Rolagem;
    // Empty until the first turn stores where the sub-pages lie; the other five turns are compared
    // with that place.
    std::optional<QRect> ondeFicam;
    // Status 4 comes last, so the card is left as delivered, with its two-line caption, for the
    // check after the loop and for the tour of the pages.
    for (const int status : {0, 1, 2, 3, 5, 4}) {
        SCOPED_TRACE("card status " + std::to_string(status));
        exec(QStringLiteral("UPDATE SOCIOS2.Cartoes SET status = %1 WHERE codStr = '0301'").arg(status));
        socios->editaSocio(idSocio);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Statuses 0 and 1 must give a caption of one line; 2, 3, 4 and 5 must hold a line break.
        EXPECT_EQ(socios->ui->BitBtn77->text().contains(QLatin1Char('\n')), status >= 2)
            << socios->ui->BitBtn77->text().toStdString();
        // The size hint grows with the second line, so a button kept at its one-line height fails
        // here.
        EXPECT_GE(socios->ui->BitBtn77->height(), socios->ui->BitBtn77->sizeHint().height());
        EXPECT_EQ(rolagemSocios->verticalScrollBar()->maximum(), 0);
        // Measured from the page and not from the screen, so a window that moved does not count as
        // a shift.
        const QRect onde(subpaginasDoSocio->mapTo(socios, QPoint(0, 0)), subpaginasDoSocio->size());
        if (!ondeFicam)
            ondeFicam = onde;
        EXPECT_EQ(onde, *ondeFicam) << onde.y() << '+' << onde.height() << " was " << ondeFicam->y() << '+'
                                    << ondeFicam->height();
    }
    ASSERT_EQ(socios->ui->BitBtn77->text(), QString::fromUtf8("Cartão\nENTREGUE"));

    // Every page with the member open.
    auto *abas = filho<QTabWidget>(jan, "PageControl1");
    for (int i = 0; i < abas->count(); ++i) {
        if (!abas->isTabVisible(i))
            continue;
        abas->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QWidget *pagina = abas->widget(i);
        const QString titulo = abas->tabText(i);
        // With this variable set, the run prints the heights behind a failure; content=-1 means
        // the page has no child named after it with _conteudo.
        if (qEnvironmentVariableIsSet("QRV_TELA_DIAG"))
            std::cerr << titulo.toStdString() << " current=" << (abas->currentIndex() == i) << " min=" << pagina->minimumSizeHint().height()
                      << " h=" << pagina->height() << " children=" << pagina->findChildren<QWidget *>().size() << " content="
                      << (pagina->findChild<QWidget *>(pagina->objectName() + QStringLiteral("_conteudo"))
                              ? pagina->findChild<QWidget *>(pagina->objectName() + QStringLiteral("_conteudo"))->minimumSizeHint().height()
                              : -1)
                      << "\n";
        // Judges what is showing at the moment of the call. It holds pagina and titulo by
        // reference, so it must not outlive this turn of the loop.
        const auto confere = [&](const QString &onde) {
            SCOPED_TRACE((titulo + QLatin1Char(' ') + onde).toStdString());
            EXPECT_EQ(jan.size(), tamanho);
            EXPECT_TRUE(livre.contains(jan.frameGeometry()))
                << jan.frameGeometry().width() << 'x' << jan.frameGeometry().height();
            // The page needs no scrolling, and every button shows.
            for (const QScrollArea *rolagem : pagina->findChildren<QScrollArea *>())
                if (rolagem->isVisible() && rolagem->widget()) {
                    EXPECT_EQ(rolagem->verticalScrollBar()->maximum(), 0) << rolagem->objectName().toStdString();
                    // The scroll bar tells what the layout did; this compares the height the
                    // content needs with the height it has.
                    EXPECT_LE(rolagem->widget()->minimumSizeHint().height(), rolagem->viewport()->height())
                        << rolagem->objectName().toStdString();
                }
            // Every grid's titles and values show whole.
            for (QTableView *grade : pagina->findChildren<QTableView *>()) {
                if (!grade->isVisible() || !grade->model())
                    continue;
                const QHeaderView *h = grade->horizontalHeader();
                const QAbstractItemModel *m = grade->model();
                for (int c = 0; c < m->columnCount(); ++c) {
                    if (h->isSectionHidden(c))
                        continue;
                    const QString cabecalho = m->headerData(c, Qt::Horizontal).toString();
                    // Header and cells may use different fonts, so titles are measured with the
                    // header's metrics and values with the grid's.
                    EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(cabecalho))
                        << grade->objectName().toStdString() << " '" << cabecalho.toStdString() << "'";
                    // At most the first 20 rows are measured, which bounds the work on a long
                    // list.
                    for (int r = 0; r < std::min(m->rowCount(), 20); ++r) {
                        const QString texto = m->index(r, c).data().toString();
                        EXPECT_GE(h->sectionSize(c), grade->fontMetrics().horizontalAdvance(texto))
                            << grade->objectName().toStdString() << " '" << texto.toStdString() << "'";
                    }
                }
            }
            const QRect vista = naTela(*pagina);
            for (QAbstractButton *b : pagina->findChildren<QAbstractButton *>()) {
                // A tab bar has arrow buttons of its own for scrolling its tabs; these and buttons
                // without text are left out.
                if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QTabBar *>(b->parentWidget()))
                    continue;
                // Both conditions count: a button can lie inside a page that itself reaches past
                // the free area.
                EXPECT_TRUE(vista.contains(naTela(*b)) && livre.contains(naTela(*b)))
                    << b->objectName().toStdString() << " '" << b->text().toStdString() << "' at "
                    << naTela(*b).y() << " below " << vista.bottom();
            }
        };
        // First the page as it opens, with an empty sub-page name, then once more for the
        // sub-pages reached.
        confere(QString());
        percorreSubpaginas(*pagina, confere);
    }
    // The member record's sub-page tabs show with it; the dues grid shows the
    // year and its twelve months whole.
    vaiPara(jan, "TabSheet1");
    QCoreApplication::processEvents();
    const QAbstractItemModel *busca = filho<QTableView>(jan, "DBGrid1")->model();
    // Row 0 is read next, so an empty search result ends the test here.
    ASSERT_GE(busca->rowCount(), 1);
    EXPECT_EQ(busca->index(0, 1).data().toString(), QStringLiteral("MARIA APARECIDA DA CONCEICAO DOS SANTOS SILVA"));
    const QTabBar *subpaginas = filho<QTabWidget>(jan, "PageControl2")->tabBar();
    EXPECT_TRUE(naTela(*filho<QWidget>(jan, "TabSheet1")).contains(naTela(*subpaginas)));
    vaiPara(jan, "TabSheet2");
    QCoreApplication::processEvents();
    auto *grade = filho<QTableWidget>(jan, "sg");
    ASSERT_EQ(grade->columnCount(), 13);
    for (int c = 0; c < grade->columnCount(); ++c) {
        // The position is relative to the viewport: a negative x is a column scrolled off to the
        // left, and x plus the width beyond the viewport is one cut at the right.
        const int x = grade->horizontalHeader()->sectionViewportPosition(c);
        EXPECT_GE(x, 0) << c;
        EXPECT_LE(x + grade->horizontalHeader()->sectionSize(c), grade->viewport()->width()) << c;
        // The sample amount sets the least width, so a column must have room for it even when this
        // member's own values are shorter.
        EXPECT_GE(grade->horizontalHeader()->sectionSize(c), grade->fontMetrics().horizontalAdvance(QStringLiteral("R$ 999,99")))
            << c;
    }
}

} // namespace qrv::app::teste

#include "app/forms/frmDiretoria.h"
#include "app/forms/frmUsuarios.h"
#include "app/forms/frmtutoriais.h"
#include "cards/dialogs/frmConfirmaCartao.h"
#include "cards/dialogs/frmRelacaoCartao.h"
#include "cashbook/frmVCaixa.h"
#include "members/frmAnexos.h"
#include "members/frmColabora.h"
#include "members/frmExclusao.h"
#include "members/frmServicos.h"
#include "members/frmSorteio.h"

namespace qrv::app::teste {

// Opens the dialogs one at a time over the main window and checks that the frame, title bar
// included, lies inside the free area.
TEST_F(Tela, EveryDialogOpensInsideTheScreen)
{
    dm->abreConsultas();
    janela().inicio = 0;
    TfPrincipal &jan = mostra();
    const QRect livre = jan.screen()->availableGeometry();
    // The table holds functions and not dialogs, so a dialog is built in its own turn, after the
    // one before it has been deleted.
    const std::pair<const char *, std::function<QDialog *()>> dialogos[] = {
        {"TfDiretoria", [&] { return new TfDiretoria(&jan); }},
        {"TfUsuarios", [&] { return new TfUsuarios(&jan); }},
        {"TfTutoriais", [&] { return new TfTutoriais(&jan); }},
        {"TfVCaixa", [&] { return new cashbook::TfVCaixa(&jan); }},
        {"TfAnexos", [&] { return new members::TfAnexos(&jan); }},
        {"TfColabora", [&] { return new members::TfColabora(&jan); }},
        {"TfExclusao", [&] { return new members::TfExclusao(&jan); }},
        {"TfServicos", [&] { return new members::TfServicos(&jan); }},
        {"TfSorteio", [&] { return new members::TfSorteio(&jan); }},
        {"TfConfirmaCartao", [&] { return new cards::TfConfirmaCartao(&jan); }},
        {"TfRelacaoCartao", [&] { return new cards::TfRelacaoCartao(&jan); }},
    };
    for (const auto &[nome, cria] : dialogos) {
        SCOPED_TRACE(nome);
        // The dialog is also a child of jan. Deleting it here takes it off its parent's list, so
        // jan does not delete it a second time.
        std::unique_ptr<QDialog> d(cria());
        // show() returns at once, where exec() would wait for somebody to close the dialog.
        d->show();
        QCoreApplication::processEvents();
        // The size is checked apart from the position, which tells a dialog that is too large from
        // one merely placed past an edge.
        EXPECT_LE(d->frameGeometry().width(), livre.width());
        EXPECT_LE(d->frameGeometry().height(), livre.height());
        EXPECT_TRUE(livre.contains(d->frameGeometry()))
            << d->frameGeometry().x() << ',' << d->frameGeometry().y() << ' ' << d->frameGeometry().width() << 'x'
            << d->frameGeometry().height();
        d->hide();
    }
}

} // namespace qrv::app::teste
