// The 'Configurações' page: values and numbering under a concurrent move of
// a counter, the union's data and logo, the board, the style, the printer.
#include "app/funcoes/estilos.h"
#include "app/forms/frmDiretoria.h"
#include "capture/engine/jpeg.h"
#include "core/alterado.h"
#include "tests/support/shell_fixture.h"
#include "ui_frmDiretoria.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace qrv::app::teste {

namespace {

// The refusal: the user typed a new number for a counter that moved since the page was loaded, and
// the whole save is dropped.
const QString kMudou = QStringLiteral("A numeração dos recibos foi alterada em outro computador enquanto esta tela "
                                      "estava aberta. Nada foi gravado. Confira a numeração atual e salve novamente.");
// The notice that goes with a successful save: the counter that moved was one the user had left
// alone, so the other values are stored and the page takes the new number.
const QString kAtualizado = QStringLiteral("A numeração dos recibos foi alterada em outro computador. A tela mostra "
                                           "agora a numeração atual.");
const QString kLogValores = QStringLiteral("Valores, Numerações e Inadimplência");

// Gives a column as text, so a flag compares as "true" and an amount as "15.00". NULL and an empty
// text look the same here; tests that must tell them apart ask valor directly. The column name
// goes straight into the SQL, so pass a literal.
QString config(const char *coluna)
{
    return valor(QStringLiteral("SELECT %1 FROM SOCIOS2.Config WHERE codstr = :c").arg(QLatin1String(coluna))).toString();
}

// A second workstation takes the next expense receipt number.
void outroComputadorAvanca(const char *coluna)
{
    // Leaves edicaoValores as it was, as a receipt being issued is not an edit of the settings.
    // The page must therefore notice the move by the number itself.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET %1 = %1 + 1 WHERE codstr = '0301'").arg(QLatin1String(coluna)));
}

// Types text key by key, accents included.
void digita(QWidget *alvo, const QString &texto)
{
    // The line edit inserts the text carried by the event, so the same key code serves for any
    // character, "ã" included. sendEvent delivers at once, and the text is complete on return.
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(alvo, &press);
    }
}

} // namespace

class Configuracoes : public Shell {
protected:
    // Shows the window and then enters the tab, which loads the settings. What a test writes
    // before this call is what the page loads; what it writes afterwards plays another
    // workstation's change.
    TfPrincipal &pagina()
    {
        TfPrincipal &jan = mostra();
        vaiPara(jan, "TabSheet5");
        return jan;
    }
};

TEST_F(Configuracoes, ThePageLoadsTheSettingsReadAnew)
{
    TfPrincipal &jan = mostra();
    // Written with the window already open, so the values checked below can only come from a read
    // made on entering the tab.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET reciboS = 77, meses = 5, mesmo = 1, impressora = 1 WHERE codstr = '0301'"));
    vaiPara(jan, "TabSheet5");
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("77"));
    // Edit13 holds the column recibo, whose 5 was there before; the meses = 5 written above is
    // what SpinEdit2 shows.
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit13")->text(), QStringLiteral("5"));
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit23")->text(), QStringLiteral("20"));
    EXPECT_EQ(filho<QSpinBox>(jan, "SpinEdit2")->value(), 5);
    EXPECT_TRUE(filho<QCheckBox>(jan, "CheckBox18")->isChecked());
    // The stored 1 stands for the second button, imp2, and 0 for imp1.
    EXPECT_TRUE(filho<QRadioButton>(jan, "imp2")->isChecked());
    EXPECT_EQ(filho<QLineEdit>(jan, "JvValidateEdit3")->text(), Money::fromCents(1250).toDisplay());
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit6")->text(), QStringLiteral("STR DE SERRA ALTA"));
}

TEST_F(Configuracoes, ASaveNeverRollsBackACounterAnotherWorkstationMoved)
{
    TfPrincipal &jan = pagina();
    // The starting number matters: one step by the other workstation makes it 11, and the checks
    // below rest on that.
    ASSERT_EQ(filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("10"));
    // The user leaves the numbers alone and changes the dues value; another
    // workstation issues an expense receipt meanwhile.
    outroComputadorAvanca("reciboS");
    filho<QLineEdit>(jan, "JvValidateEdit3")->setText(QStringLiteral("15,00"));
    filho<QPushButton>(jan, "BitBtn2")->click();
    // Loaded 10, still showing 10, stored 11: the user did not touch the counter, so the save goes
    // through without writing it and tells of the move. Writing the 10 on the screen would issue
    // receipt 10 twice.
    EXPECT_EQ(avisos.messages, QStringList{kAtualizado});
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("social"), QStringLiteral("15.00"));
    EXPECT_EQ(logs(kLogValores), 1);
    EXPECT_EQ(filho<QLabel>(jan, "nReciboS")->text(), QStringLiteral("000011"));
    // This counter did not move, and refreshing the other one leaves it at 20.
    EXPECT_EQ(filho<QLabel>(jan, "nReciboE")->text(), QStringLiteral("000020"));
    // The page shows the moved number, so a second save leaves it too.
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("11"));
    avisos.messages.clear();
    filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(logs(kLogValores), 2);
}

TEST_F(Configuracoes, OnlyARowCreatedMeanwhileCountsAsAMovedCounterOnTheFirstSave)
{
    // Without a row there are no loaded numbers to compare with, which is what the nullopt given
    // to gravaValores below stands for.
    exec(QStringLiteral("DELETE FROM SOCIOS2.Config WHERE codstr = '0301'"));
    struct Caso {
        const char *nome;
        const char *antes; // run before the save
        // A value of -1 is what the column refuses in the second case; nullopt leaves the column
        // out of the matter in the first.
        std::optional<qint64> codContabil;
        bool recusaComoMovido; // else the server's error reaches the caller
    };
    const Caso casos[] = {
        {"row created by another workstation",
         "INSERT INTO SOCIOS2.Config (codstr, reciboS) VALUES ('0301', 40)", std::nullopt, true},
        {"a value the column refuses", "DELETE FROM SOCIOS2.Config WHERE codstr = '0301'", -1, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The second case deletes again because the first one leaves its inserted row behind; with
        // that row present the save would be refused as moved before reaching the bad value.
        exec(QString::fromLatin1(c.antes));
        ValoresConfig v;
        // Differs from the 40 of the row inserted in the first case, so a save that overwrote that
        // row would be seen.
        v.contadores = {1, 1, 1};
        v.codContabil = c.codContabil;
        const QString antes = retrato(); // the log rows included
        if (c.recusaComoMovido) {
            const auto r = gravaValores(dm->Socios, dm->sessao(), v, std::nullopt);
            EXPECT_FALSE(r);
            EXPECT_EQ(r.mensagem(), kMudou);
        } else {
            // A server error has to reach the caller as it is. Taken for a moved counter, it would
            // send the user to check numbers that have nothing to do with the failure.
            try {
                (void)gravaValores(dm->Socios, dm->sessao(), v, std::nullopt);
                // Reached only when gravaValores returns without throwing.
                ADD_FAILURE() << "no error";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.kind(), db::ErrorKind::Constraint);
                EXPECT_NE(e.userMessage(), kMudou);
            }
        }
        // Holds for both ways of failing: neither the settings nor a log row may remain from a
        // save that was refused or broke off.
        EXPECT_EQ(retrato(), antes);
    }
}

TEST_F(Configuracoes, AChangedCounterThatMovedMeanwhileIsRefusedWithNothingWritten)
{
    TfPrincipal &jan = pagina();
    // Loaded 10, typed 50, and stored 11 after the other workstation's step: both sides changed
    // the counter, so the save cannot choose and refuses.
    filho<QLineEdit>(jan, "Edit22")->setText(QStringLiteral("50"));
    filho<QLineEdit>(jan, "JvValidateEdit3")->setText(QStringLiteral("R$ 15,00"));
    outroComputadorAvanca("reciboS");
    // Taken after the other workstation's step, so that its 11 counts as the state to be kept.
    const QString antes = retrato();
    filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_EQ(avisos.messages, QStringList{kMudou});
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    // The new dues value was valid, yet it is held back too: the save is all or nothing.
    EXPECT_EQ(config("social"), QStringLiteral("12.50"));
    // The page shows the stored number now; the user's other edits stay.
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("11"));
    EXPECT_EQ(filho<QLineEdit>(jan, "JvValidateEdit3")->text(), QStringLiteral("R$ 15,00"));
    // Saved again, knowingly: the other values go in, the counter stays.
    avisos.messages.clear();
    // The page now counts 11 as the loaded number and shows the same, so the counter is no longer
    // a change by the user. The 50 typed earlier is gone and has to be typed again if still
    // wanted.
    filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("social"), QStringLiteral("15.00"));
}

TEST_F(Configuracoes, AChangedCounterIsWrittenWhenItDidNotMove)
{
    TfPrincipal &jan = pagina();
    filho<QLineEdit>(jan, "Edit13")->setText(QStringLiteral("100"));
    filho<QLineEdit>(jan, "Edit23")->setText(QStringLiteral("300"));
    filho<QSpinBox>(jan, "SpinEdit2")->setValue(24);
    // CheckBox18 is the column mesmo, one sequence for both kinds of receipt; the panel checks at
    // the end depend on it.
    filho<QCheckBox>(jan, "CheckBox18")->setChecked(true);
    filho<QCheckBox>(jan, "CheckBox28")->setChecked(true);
    filho<QLineEdit>(jan, "Edit16")->setText(QStringLiteral("1.1.01"));
    outroComputadorAvanca("reciboS"); // a counter the user left alone
    filho<QPushButton>(jan, "BitBtn2")->click();
    // Two counters changed by the user and a third moved elsewhere do not conflict, since the
    // comparison is made counter by counter. The outcome is the notice, not the refusal.
    EXPECT_EQ(avisos.messages, QStringList{kAtualizado});
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("11"));
    EXPECT_EQ(config("recibo"), QStringLiteral("100"));
    EXPECT_EQ(config("reciboE"), QStringLiteral("300"));
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("meses"), QStringLiteral("24"));
    EXPECT_EQ(config("mesmo"), QStringLiteral("true"));
    EXPECT_EQ(config("PagManual"), QStringLiteral("true"));
    EXPECT_EQ(config("rubricaCaixa"), QStringLiteral("1.1.01"));
    // With one sequence both panels show the expense number.
    EXPECT_EQ(filho<QLabel>(jan, "nReciboS")->text(), QStringLiteral("000011"));
    // reciboE was stored as 300 just now, yet its panel shows 11, because with mesmo set the
    // number comes from reciboS.
    EXPECT_EQ(filho<QLabel>(jan, "nReciboE")->text(), QStringLiteral("000011"));
}

TEST_F(Configuracoes, ValuesWithoutARubricChosenKeepTheStoredOnes)
{
    // Stored before the page loads and different from zero, so a save that wrote an empty choice
    // as zero or NULL would be caught.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET rubricaMensa = 3, codContabil = 7 WHERE codstr = '0301'"));
    TfPrincipal &jan = pagina();
    filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_EQ(config("rubricaMensa"), QStringLiteral("3"));
    EXPECT_EQ(config("codContabil"), QStringLiteral("7"));
    EXPECT_EQ(logs(kLogValores), 1);
}

TEST_F(Configuracoes, BadNumbersOrValuesAreRefusedWithNothingWritten)
{
    struct Caso {
        const char *edit;
        const char *texto;
        QString mensagem;
    };
    const QString numero = QStringLiteral("A numeração atual do recibo deve ser um número inteiro!");
    const QString valorRuim = QStringLiteral("Informe um valor válido para a mensalidade (de R$ 0,00 a R$ 999,99)!");
    // The amounts sit on both sides of the accepted range: 1000,00 lies one cent above the
    // highest, 999,99, and -1,00 lies below zero.
    const Caso casos[] = {
        {"Edit13", "", numero},          {"Edit22", "", numero},         {"Edit23", "", numero},
        {"JvValidateEdit3", "abc", valorRuim}, {"JvValidateEdit3", "1000,00", valorRuim},
        {"JvValidateEdit3", "-1,00", valorRuim},
    };
    TfPrincipal &jan = pagina();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.edit);
        // Puts back the stored values, so that the field spoiled by the row before does not cause
        // this row's refusal.
        jan.pagina<PaginaConfiguracoes>()->carregaConfig();
        jan.findChild<QLineEdit *>(QLatin1String(c.edit))->setText(QString::fromUtf8(c.texto));
        avisos.messages.clear();
        const QString antes = retrato();
        filho<QPushButton>(jan, "BitBtn2")->click();
        // The list must hold one message, so a refused field ends the save without a second
        // complaint.
        EXPECT_EQ(avisos.messages, QStringList{c.mensagem});
        EXPECT_EQ(retrato(), antes);
    }
    // The receipt number edits take digits only.
    filho<QLineEdit>(jan, "Edit13")->clear();
    // Typed by keys because setText passes over a validator. The letter and the hyphen are dropped
    // and 123 remains, so a negative number cannot be typed.
    QTest::keyClicks(filho<QLineEdit>(jan, "Edit13"), QStringLiteral("1a2-3"));
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit13")->text(), QStringLiteral("123"));
    // The spin box keeps the months between 1 and 24 by itself, which is why no row above covers
    // them.
    EXPECT_EQ(filho<QSpinBox>(jan, "SpinEdit2")->minimum(), 1);
    EXPECT_EQ(filho<QSpinBox>(jan, "SpinEdit2")->maximum(), 24);
}

// A logo dialog that answers at once with the given answer.
std::function<void(const QImage &, capture::Resposta)> respondeLogo(const capture::RespostaImagem &r)
{
    // The answer is captured by value: the function is kept in abreLogo and called later, when the
    // argument r no longer exists.
    return [r](const QImage &, capture::Resposta resposta) { resposta(r); };
}

capture::RespostaImagem logoJpeg(QSize tamanho, Qt::GlobalColor cor)
{
    // JPEG has no transparency, so a format without an alpha channel is enough. The tests tell
    // their logos apart by size.
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    return {capture::RespostaImagem::Tipo::Jpeg, capture::codificaJpeg(img)};
}

TEST_F(Configuracoes, UnionDataSaveStoresTheMasksAsShownAndTheLogoByTheSwitch)
{
    TfPrincipal &jan = pagina();
    filho<QLineEdit>(jan, "Edit6")->clear();
    // Typed in lower case with accents, since the change to capitals happens while typing and must
    // also turn "ã" into "Ã".
    digita(filho<QLineEdit>(jan, "Edit6"), QStringLiteral("sindicato de são joão"));
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit6")->text(), QStringLiteral("SINDICATO DE SÃO JOÃO"));
    // Only the digits are given; the input mask adds the punctuation, and the text is stored with
    // it, as 12.345.678/0001-95.
    filho<QLineEdit>(jan, "MaskEdit3")->setText(QStringLiteral("12345678000195"));
    filho<QLineEdit>(jan, "MaskEdit2")->clear();
    filho<QLineEdit>(jan, "MaskEdit4")->setText(QStringLiteral("45999998888"));

    // No picture, own logo: the stored logo becomes null.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET logo = 'x' WHERE codstr = '0301'"));
    // The 'x' was stored after the page loaded, without raising edicaoDados, so the save is not
    // refused. With the switch off the page's own logo is written, and as it has none the column
    // becomes NULL.
    filho<QCheckBox>(jan, "CheckBox2")->setChecked(false);
    filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("nome"), QStringLiteral("SINDICATO DE SÃO JOÃO"));
    EXPECT_EQ(config("cnpj"), QStringLiteral("12.345.678/0001-95"));
    // An emptied mask is stored with its blanks and hyphen, five spaces and three around it, and
    // not as an empty text.
    EXPECT_EQ(config("cep"), QStringLiteral("     -   "));
    EXPECT_EQ(config("fone"), QStringLiteral("(45)99999-8888"));
    EXPECT_FALSE(valor(QStringLiteral("SELECT logo FROM SOCIOS2.Config WHERE codstr = :c")).isValid());
    EXPECT_EQ(logs(QStringLiteral("Dados do STR")), 1);

    // A logo from the dialog: its bytes are stored as they are, and a
    // second save leaves them equal.
    const capture::RespostaImagem verde = logoJpeg(QSize(40, 20), Qt::darkGreen);
    const QString sql = QStringLiteral("SELECT logo FROM SOCIOS2.Config WHERE codstr = :c");
    jan.pagina<PaginaConfiguracoes>()->abreLogo = respondeLogo(verde);
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    EXPECT_EQ(jan.pagina<PaginaConfiguracoes>()->logo().size(), QSize(40, 20));
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    // The bytes are compared, not the picture. JPEG loses detail when encoded, so a page that
    // encoded the logo again would change it a little on each save.
    EXPECT_EQ(valor(sql).toByteArray(), verde.jpeg);
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_EQ(valor(sql).toByteArray(), verde.jpeg);
    const QByteArray guardado = verde.jpeg;

    // Nothing handed back changes nothing; a logo that is no picture neither.
    jan.pagina<PaginaConfiguracoes>()->abreLogo = respondeLogo({});
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    jan.pagina<PaginaConfiguracoes>()->abreLogo =
        respondeLogo({capture::RespostaImagem::Tipo::Jpeg, QByteArray("isto não é uma imagem")});
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    // After both answers the page still holds the green logo, so bytes are tried as a picture
    // before they replace what is there.
    EXPECT_EQ(jan.pagina<PaginaConfiguracoes>()->logoJpeg(), guardado);

    // With the federation's logo in use the union's logo is left alone.
    jan.pagina<PaginaConfiguracoes>()->abreLogo = respondeLogo(logoJpeg(QSize(10, 10), Qt::red));
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    qrv::test::filho<QCheckBox>(jan, "CheckBox2")->setChecked(true);
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    // The page holds the red logo at this moment, but with the switch on the save skips the column
    // and the green one stays stored.
    EXPECT_EQ(valor(sql).toByteArray(), guardado);
    EXPECT_EQ(config("usaTarvenna"), QStringLiteral("true"));

    // The stored logo shows when the page loads.
    w.reset();
    TfPrincipal &nova = pagina();
    // 40 by 20 is the stored green logo; 10 by 10 would mean that the red one had been written.
    EXPECT_EQ(nova.pagina<PaginaConfiguracoes>()->logo().size(), QSize(40, 20));
    EXPECT_EQ(nova.pagina<PaginaConfiguracoes>()->logoJpeg(), guardado);

    // 'Limpar Logo': no logo is stored.
    qrv::test::filho<QCheckBox>(nova, "CheckBox2")->setChecked(false);
    nova.pagina<PaginaConfiguracoes>()->abreLogo = respondeLogo({capture::RespostaImagem::Tipo::SemImagem, {}});
    QTest::mouseClick(qrv::test::filho<QLabel>(nova, "Image2"), Qt::LeftButton);
    EXPECT_TRUE(nova.pagina<PaginaConfiguracoes>()->logo().isNull());
    qrv::test::filho<QPushButton>(nova, "BitBtn11")->click();
    EXPECT_FALSE(valor(sql).isValid());
}

TEST_F(Configuracoes, AStoredLogoThatCannotBeReadIsSaidAndLeftAsItWas)
{
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET logo = 'x' WHERE codstr = '0301'"));
    TfPrincipal &jan = pagina();
    // The page must still open, with the message and no picture. Other messages are allowed, hence
    // contains and not a comparison of the whole list.
    EXPECT_TRUE(avisos.messages.contains(QStringLiteral("Não foi possível abrir a imagem do logotipo!")));
    EXPECT_TRUE(jan.pagina<PaginaConfiguracoes>()->logo().isNull());
    // With the switch on the save keeps off the logo column, so the unreadable bytes survive a
    // change to the other data.
    qrv::test::filho<QCheckBox>(jan, "CheckBox2")->setChecked(true);
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT logo FROM SOCIOS2.Config WHERE codstr = :c")).toByteArray(), QByteArray("x"));
}

TEST_F(Configuracoes, TheBoardIsInsertedOnTheFirstSaveAndUpdatedAfterwards)
{
    TfDiretoria d;
    // The dialog reads the board when it is shown, which is why the later steps call show() again
    // on the same object.
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastro de Diretoria e Conselho Fiscal"));
    EXPECT_TRUE(d.ui->d1->text().isEmpty());
    // Enter in a name stores nothing and leaves the dialog open.
    const QString vazio = retrato();
    // Return and the keypad's Enter are separate keys in Qt, and in a dialog either can press the
    // default button, which here would save or close.
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        d.ui->d1->setFocus();
        QTest::keyClick(d.ui->d1, tecla);
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(retrato(), vazio);
    d.ui->d1->setText(QStringLiteral("JOSÉ DA SILVA"));
    d.ui->f4->setText(QStringLiteral("ANA"));
    d.BitBtn1Click();
    EXPECT_FALSE(d.isVisible());
    // CONCAT gives NULL if either part is NULL, so this one query proves that both the first and
    // the last name were stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Presidente, '/', Fiscal4) FROM SOCIOS2.Diretoria WHERE codstr = :c"))
                  .toString(),
              QStringLiteral("JOSÉ DA SILVA/ANA"));

    d.show();
    EXPECT_EQ(d.ui->d1->text(), QStringLiteral("JOSÉ DA SILVA"));
    d.ui->d2->clear();
    digita(d.ui->d2, QStringLiteral("joão"));
    EXPECT_EQ(d.ui->d2->text(), QStringLiteral("JOÃO"));
    d.BitBtn1Click();
    // Still one row after two saves: the second one updated the row that the first had inserted.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Diretoria WHERE codstr = :c")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Vice FROM SOCIOS2.Diretoria WHERE codstr = :c")).toString(), QStringLiteral("JOÃO"));
    // Saving the board leaves no log row, unlike the union's data and the values.
    EXPECT_EQ(logs(QStringLiteral("Diretoria")), 0);

    // 'Cancelar/Voltar' stores nothing.
    d.show();
    d.ui->d3->setText(QStringLiteral("OUTRO"));
    const QString antes = retrato();
    d.ui->BitBtn2->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(retrato(), antes);
}

// Another workstation saves first: the save here is refused, nothing of it
// is written and the page (or the dialog) shows what is stored now.
TEST_F(Configuracoes, ASaveOverAnotherWorkstationsSaveIsRefusedAndTheDataReadAgain)
{
    TfPrincipal &jan = pagina();
    // Raises edicaoDados as another workstation's save does. The page still holds the edition it
    // loaded, and the difference is what makes the save below refuse.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET endereco = 'RUA DA OUTRA', edicaoDados = edicaoDados + 1 "
                        "WHERE codstr = '0301'"));
    const QString nome = config("nome");
    filho<QLineEdit>(jan, "Edit6")->setText(QStringLiteral("OUTRO NOME"));
    filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    EXPECT_EQ(config("nome"), nome);
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit5")->text(), QStringLiteral("RUA DA OUTRA"));
    // Unlike the refusal for a moved counter, this one reads the whole form again, so the name the
    // user typed is lost and the stored one returns.
    EXPECT_EQ(filho<QLineEdit>(jan, "Edit6")->text(), nome);
    avisos.messages.clear();
    filho<QLineEdit>(jan, "Edit6")->setText(QStringLiteral("OUTRO NOME"));
    // The reading after the refusal also brought the new edition, so the same change now passes,
    // and it keeps the address the other workstation stored.
    filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("nome") + config("endereco"), QStringLiteral("OUTRO NOMERUA DA OUTRA"));

    // The values have an edition of their own, edicaoValores, apart from the one of the union's
    // data on the same row.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET meses = 7, edicaoValores = edicaoValores + 1 WHERE codstr = '0301'"));
    filho<QSpinBox>(jan, "SpinEdit2")->setValue(3);
    filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    EXPECT_EQ(config("meses"), QStringLiteral("7"));
    // The user's 3 gives way to the stored 7, as the form is read again here too.
    EXPECT_EQ(filho<QSpinBox>(jan, "SpinEdit2")->value(), 7);

    TfDiretoria d;
    d.show();
    d.ui->d1->setText(QStringLiteral("JOSE"));
    // This first save creates the row; without it the other workstation's UPDATE below would match
    // nothing and there would be no conflict.
    d.BitBtn1Click();
    d.show();
    // Runs after the second show(), so the dialog holds the older edition when it saves.
    exec(QStringLiteral("UPDATE SOCIOS2.Diretoria SET Vice = 'DA OUTRA', edicao = edicao + 1 WHERE codstr = '0301'"));
    d.ui->d3->setText(QStringLiteral("TESOUREIRO"));
    d.BitBtn1Click();
    EXPECT_EQ(avisos.lastText(), textoCadastroAlterado());
    // A successful save closes the dialog; a refused one keeps it open, filled with the names now
    // stored and without the treasurer just typed.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.ui->d2->text(), QStringLiteral("DA OUTRA"));
    EXPECT_TRUE(d.ui->d3->text().isEmpty());
    // Tesoureiro was never stored and may be NULL, which would turn the whole CONCAT into NULL;
    // IFNULL keeps the other name visible.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Vice, '/', IFNULL(Tesoureiro, '')) FROM SOCIOS2.Diretoria "
                                   "WHERE codstr = :c")).toString(),
              QStringLiteral("DA OUTRA/"));
}

TEST_F(Configuracoes, TheStyleAppliesAtOnceAndIsStoredForTheNextLogin)
{
    TfPrincipal &jan = pagina();
    auto *grupo = jan.findChild<QButtonGroup *>();
    ASSERT_NE(grupo, nullptr);
    EXPECT_TRUE(grupo->button(0)->isChecked());
    // The click only selects; salvaAparencia is what applies the style and stores it.
    grupo->button(5)->click();
    filho<QPushButton>(jan, "salvaAparencia")->click();
    EXPECT_EQ(estiloAtual(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT aparencia FROM SOCIOS2.Usa WHERE codStr = :c")).toInt(), 5);
    EXPECT_EQ(logs(QStringLiteral("Aparência")), 1);
    // The data module keeps the style read at login, while the row in Usa already holds 5 for the
    // next one.
    EXPECT_EQ(dm->aparencia(), 0);
    // Leaving the tab and entering it again shows the login's choice.
    vaiPara(jan, "TabSheet6");
    vaiPara(jan, "TabSheet5");
    // The buttons follow dm->aparencia(), still 0, while the running style stays 5, so entering
    // the tab must not apply anything.
    EXPECT_TRUE(grupo->button(0)->isChecked());
    EXPECT_EQ(estiloAtual(), 5);

    // The user's row removed by another workstation: applied, not stored.
    exec(QStringLiteral("DELETE FROM SOCIOS2.Usa WHERE codStr = '0301'"));
    const QString antes = retrato();
    grupo->button(2)->click();
    filho<QPushButton>(jan, "salvaAparencia")->click();
    EXPECT_EQ(estiloAtual(), 2);
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral(
                                   "O seu usuário não foi encontrado. A aparência foi aplicada, mas não foi gravada.")});
    // With no row to update, the log row is left out too: the log tells of no change that was not
    // stored.
    EXPECT_EQ(retrato(), antes);
    // The style belongs to the application and not to this window, so it is put back for the tests
    // that run after this one.
    aplicaEstilo(0);
}

TEST_F(Configuracoes, ThePrinterChoiceIsStoredAtOnceWithoutALogRow)
{
    TfPrincipal &jan = pagina();
    // The click itself stores the choice, with no save button: 1 for imp2, 0 for imp1.
    filho<QRadioButton>(jan, "imp2")->click();
    EXPECT_EQ(config("impressora"), QStringLiteral("1"));
    filho<QRadioButton>(jan, "imp1")->click();
    EXPECT_EQ(config("impressora"), QStringLiteral("0"));
    // Counts the union's log rows of any module, so a row under an unexpected name would show as
    // well.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c")).toInt(), 0);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();

    // Without the union's settings row the choice cannot be kept: said so.
    exec(QStringLiteral("DELETE FROM SOCIOS2.Config WHERE codstr = '0301'"));
    const QString antes = retrato();
    filho<QRadioButton>(jan, "imp2")->click();
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral("Os dados do sindicato ainda não foram gravados. Salve os "
                                                          "dados do sindicato e escolha a impressora novamente.")});
    // The button returns to imp1, the last choice that was kept, so the page does not show a
    // printer that was not stored.
    EXPECT_TRUE(filho<QRadioButton>(jan, "imp1")->isChecked());
    // The missing row is not created just to hold the printer; that is left to the save of the
    // union's data, as the message says.
    EXPECT_EQ(retrato(), antes);
}

} // namespace qrv::app::teste
