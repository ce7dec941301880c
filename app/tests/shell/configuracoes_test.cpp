// The 'Configurações' page: values and numbering under a concurrent move of
// a counter, the union's data and logo, the board, the style, the printer.
#include "app/funcoes/estilos.h"
#include "app/forms/frmDiretoria.h"
#include "tests/support/shell_fixture.h"
#include "ui_frmDiretoria.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace qrv::app::teste {

namespace {

const QString kMudou = QStringLiteral("A numeração dos recibos foi alterada em outro computador enquanto esta tela "
                                      "estava aberta. Nada foi gravado. Confira a numeração atual e salve novamente.");
const QString kAtualizado = QStringLiteral("A numeração dos recibos foi alterada em outro computador. A tela mostra "
                                           "agora a numeração atual.");
const QString kLogValores = QStringLiteral("Valores, Numerações e Inadimplência");

QString config(const char *coluna)
{
    return valor(QStringLiteral("SELECT %1 FROM SOCIOS2.Config WHERE codstr = :c").arg(QLatin1String(coluna))).toString();
}

// A second workstation takes the next expense receipt number.
void outroComputadorAvanca(const char *coluna)
{
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET %1 = %1 + 1 WHERE codstr = '0301'").arg(QLatin1String(coluna)));
}

// Types text key by key, accents included.
void digita(QWidget *alvo, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(alvo, &press);
    }
}

} // namespace

class Configuracoes : public Shell {
protected:
    TfPrincipal &pagina()
    {
        TfPrincipal &jan = mostra();
        qrv::test::filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(qrv::test::filho<QWidget>(jan, "TabSheet5"));
        return jan;
    }
};

TEST_F(Configuracoes, ThePageLoadsTheSettingsReadAnew)
{
    TfPrincipal &jan = mostra();
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET reciboS = 77, meses = 5, mesmo = 1, impressora = 1 WHERE codstr = '0301'"));
    qrv::test::filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(qrv::test::filho<QWidget>(jan, "TabSheet5"));
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("77"));
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit13")->text(), QStringLiteral("5"));
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit23")->text(), QStringLiteral("20"));
    EXPECT_EQ(qrv::test::filho<QSpinBox>(jan, "SpinEdit2")->value(), 5);
    EXPECT_TRUE(qrv::test::filho<QCheckBox>(jan, "CheckBox18")->isChecked());
    EXPECT_TRUE(qrv::test::filho<QRadioButton>(jan, "imp2")->isChecked());
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "JvValidateEdit3")->text(), Money::fromCents(1250).toDisplay());
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit6")->text(), QStringLiteral("STR DE SERRA ALTA"));
}

TEST_F(Configuracoes, ASaveNeverRollsBackACounterAnotherWorkstationMoved)
{
    TfPrincipal &jan = pagina();
    ASSERT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("10"));
    // The user leaves the numbers alone and changes the dues value; another
    // workstation issues an expense receipt meanwhile.
    outroComputadorAvanca("reciboS");
    qrv::test::filho<QLineEdit>(jan, "JvValidateEdit3")->setText(QStringLiteral("15,00"));
    qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_EQ(avisos.messages, QStringList{kAtualizado});
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("social"), QStringLiteral("15.00"));
    EXPECT_EQ(logs(kLogValores), 1);
    EXPECT_EQ(qrv::test::filho<QLabel>(jan, "nReciboS")->text(), QStringLiteral("000011"));
    EXPECT_EQ(qrv::test::filho<QLabel>(jan, "nReciboE")->text(), QStringLiteral("000020"));
    // The page shows the moved number, so a second save leaves it too.
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("11"));
    avisos.messages.clear();
    qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(logs(kLogValores), 2);
}

TEST_F(Configuracoes, OnlyARowCreatedMeanwhileCountsAsAMovedCounterOnTheFirstSave)
{
    exec(QStringLiteral("DELETE FROM SOCIOS2.Config WHERE codstr = '0301'"));
    struct Caso {
        const char *nome;
        const char *antes; // run before the save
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
        exec(QString::fromLatin1(c.antes));
        ValoresConfig v;
        v.contadores = {1, 1, 1};
        v.codContabil = c.codContabil;
        const QString antes = retrato();
        bool registrou = false;
        if (c.recusaComoMovido) {
            EXPECT_EQ(gravaValores(dm->Socios, kUniao, v, std::nullopt, [&] { registrou = true; }),
                      ResultadoValores::ContadorMudou);
        } else {
            try {
                gravaValores(dm->Socios, kUniao, v, std::nullopt, [&] { registrou = true; });
                ADD_FAILURE() << "no error";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.kind(), db::ErrorKind::Constraint);
                EXPECT_NE(e.userMessage(), kMudou);
            }
        }
        EXPECT_FALSE(registrou);
        EXPECT_EQ(retrato(), antes);
    }
}

TEST_F(Configuracoes, AChangedCounterThatMovedMeanwhileIsRefusedWithNothingWritten)
{
    TfPrincipal &jan = pagina();
    qrv::test::filho<QLineEdit>(jan, "Edit22")->setText(QStringLiteral("50"));
    qrv::test::filho<QLineEdit>(jan, "JvValidateEdit3")->setText(QStringLiteral("R$ 15,00"));
    outroComputadorAvanca("reciboS");
    const QString antes = retrato();
    qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_EQ(avisos.messages, QStringList{kMudou});
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("social"), QStringLiteral("12.50"));
    // The page shows the stored number now; the user's other edits stay.
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("11"));
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "JvValidateEdit3")->text(), QStringLiteral("R$ 15,00"));
    // Saved again, knowingly: the other values go in, the counter stays.
    avisos.messages.clear();
    qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("social"), QStringLiteral("15.00"));
}

TEST_F(Configuracoes, AChangedCounterIsWrittenWhenItDidNotMove)
{
    TfPrincipal &jan = pagina();
    qrv::test::filho<QLineEdit>(jan, "Edit13")->setText(QStringLiteral("100"));
    qrv::test::filho<QLineEdit>(jan, "Edit23")->setText(QStringLiteral("300"));
    qrv::test::filho<QSpinBox>(jan, "SpinEdit2")->setValue(24);
    qrv::test::filho<QCheckBox>(jan, "CheckBox18")->setChecked(true);
    qrv::test::filho<QCheckBox>(jan, "CheckBox28")->setChecked(true);
    qrv::test::filho<QLineEdit>(jan, "Edit16")->setText(QStringLiteral("1.1.01"));
    outroComputadorAvanca("reciboS"); // a counter the user left alone
    qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
    EXPECT_EQ(avisos.messages, QStringList{kAtualizado});
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit22")->text(), QStringLiteral("11"));
    EXPECT_EQ(config("recibo"), QStringLiteral("100"));
    EXPECT_EQ(config("reciboE"), QStringLiteral("300"));
    EXPECT_EQ(config("reciboS"), QStringLiteral("11"));
    EXPECT_EQ(config("meses"), QStringLiteral("24"));
    EXPECT_EQ(config("mesmo"), QStringLiteral("true"));
    EXPECT_EQ(config("PagManual"), QStringLiteral("true"));
    EXPECT_EQ(config("rubricaCaixa"), QStringLiteral("1.1.01"));
    // With one sequence both panels show the expense number.
    EXPECT_EQ(qrv::test::filho<QLabel>(jan, "nReciboS")->text(), QStringLiteral("000011"));
    EXPECT_EQ(qrv::test::filho<QLabel>(jan, "nReciboE")->text(), QStringLiteral("000011"));
}

TEST_F(Configuracoes, ValuesWithoutARubricChosenKeepTheStoredOnes)
{
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET rubricaMensa = 3, codContabil = 7 WHERE codstr = '0301'"));
    TfPrincipal &jan = pagina();
    qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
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
    const Caso casos[] = {
        {"Edit13", "", numero},          {"Edit22", "", numero},         {"Edit23", "", numero},
        {"JvValidateEdit3", "abc", valorRuim}, {"JvValidateEdit3", "1000,00", valorRuim},
        {"JvValidateEdit3", "-1,00", valorRuim},
    };
    TfPrincipal &jan = pagina();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.edit);
        jan.pagina<PaginaConfiguracoes>()->carregaConfig();
        jan.findChild<QLineEdit *>(QLatin1String(c.edit))->setText(QString::fromUtf8(c.texto));
        avisos.messages.clear();
        const QString antes = retrato();
        qrv::test::filho<QPushButton>(jan, "BitBtn2")->click();
        EXPECT_EQ(avisos.messages, QStringList{c.mensagem});
        EXPECT_EQ(retrato(), antes);
    }
    // The receipt number edits take digits only.
    qrv::test::filho<QLineEdit>(jan, "Edit13")->clear();
    QTest::keyClicks(qrv::test::filho<QLineEdit>(jan, "Edit13"), QStringLiteral("1a2-3"));
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit13")->text(), QStringLiteral("123"));
    EXPECT_EQ(qrv::test::filho<QSpinBox>(jan, "SpinEdit2")->minimum(), 1);
    EXPECT_EQ(qrv::test::filho<QSpinBox>(jan, "SpinEdit2")->maximum(), 24);
}

TEST_F(Configuracoes, UnionDataSaveStoresTheMasksAsShownAndTheLogoByTheSwitch)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("logo.png"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(arquivo));

    TfPrincipal &jan = pagina();
    qrv::test::filho<QLineEdit>(jan, "Edit6")->clear();
    digita(qrv::test::filho<QLineEdit>(jan, "Edit6"), QStringLiteral("sindicato de são joão"));
    EXPECT_EQ(qrv::test::filho<QLineEdit>(jan, "Edit6")->text(), QStringLiteral("SINDICATO DE SÃO JOÃO"));
    qrv::test::filho<QLineEdit>(jan, "MaskEdit3")->setText(QStringLiteral("12345678000195"));
    qrv::test::filho<QLineEdit>(jan, "MaskEdit2")->clear();
    qrv::test::filho<QLineEdit>(jan, "MaskEdit4")->setText(QStringLiteral("45999998888"));

    // No picture, own logo: the stored logo becomes null.
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET logo = 'x' WHERE codstr = '0301'"));
    qrv::test::filho<QCheckBox>(jan, "CheckBox2")->setChecked(false);
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();
    EXPECT_EQ(config("nome"), QStringLiteral("SINDICATO DE SÃO JOÃO"));
    EXPECT_EQ(config("cnpj"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(config("cep"), QStringLiteral("     -   "));
    EXPECT_EQ(config("fone"), QStringLiteral("(45)99999-8888"));
    EXPECT_FALSE(valor(QStringLiteral("SELECT logo FROM SOCIOS2.Config WHERE codstr = :c")).isValid());
    EXPECT_EQ(logs(QStringLiteral("Dados do STR")), 1);

    // A picture chosen: stored as JPEG on the save.
    jan.pagina<PaginaConfiguracoes>()->setEscolheLogo([&] { return arquivo; });
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    ASSERT_FALSE(jan.pagina<PaginaConfiguracoes>()->logo().isNull());
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    const QByteArray guardado = valor(QStringLiteral("SELECT logo FROM SOCIOS2.Config WHERE codstr = :c")).toByteArray();
    ASSERT_TRUE(guardado.startsWith("\xFF\xD8")); // JPEG
    EXPECT_EQ(QImage::fromData(guardado, "JPEG").size(), QSize(40, 20));

    // With the federation's logo in use the union's logo is left alone.
    QImage outra(10, 10, QImage::Format_RGB32);
    outra.fill(Qt::red);
    const QString arquivo2 = dir.filePath(QStringLiteral("outra.png"));
    ASSERT_TRUE(outra.save(arquivo2));
    jan.pagina<PaginaConfiguracoes>()->setEscolheLogo([&] { return arquivo2; });
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    qrv::test::filho<QCheckBox>(jan, "CheckBox2")->setChecked(true);
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT logo FROM SOCIOS2.Config WHERE codstr = :c")).toByteArray(), guardado);
    EXPECT_EQ(config("usaTarvenna"), QStringLiteral("true"));

    // The stored logo shows when the page loads.
    w.reset();
    TfPrincipal &nova = pagina();
    EXPECT_EQ(nova.pagina<PaginaConfiguracoes>()->logo().size(), QSize(40, 20));
}

TEST_F(Configuracoes, ALogoThatCannotBeReadOrEncodedLeavesTheLogoAsItWas)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("texto.jpg"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma imagem");
    f.close();
    TfPrincipal &jan = pagina();
    jan.pagina<PaginaConfiguracoes>()->setEscolheLogo([&] { return arquivo; });
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral("Não foi possível abrir a imagem do logotipo!")});
    EXPECT_TRUE(jan.pagina<PaginaConfiguracoes>()->logo().isNull());

    // A picture wider than JPEG can hold: the save is refused whole.
    const QString largo = dir.filePath(QStringLiteral("largo.png"));
    QImage img(70000, 1, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(largo));
    jan.pagina<PaginaConfiguracoes>()->setEscolheLogo([&] { return largo; });
    QTest::mouseClick(qrv::test::filho<QLabel>(jan, "Image2"), Qt::LeftButton);
    ASSERT_FALSE(jan.pagina<PaginaConfiguracoes>()->logo().isNull());
    exec(QStringLiteral("UPDATE SOCIOS2.Config SET logo = 'x' WHERE codstr = '0301'"));
    qrv::test::filho<QLineEdit>(jan, "Edit6")->setText(QStringLiteral("OUTRO NOME"));
    qrv::test::filho<QCheckBox>(jan, "CheckBox2")->setChecked(false);
    avisos.messages.clear();
    const QString antes = retrato();
    qrv::test::filho<QPushButton>(jan, "BitBtn11")->click();
    EXPECT_EQ(avisos.messages,
              QStringList{QStringLiteral("Não foi possível converter o logotipo para JPEG! Nada foi gravado.")});
    EXPECT_EQ(retrato(), antes);
}

TEST_F(Configuracoes, TheBoardIsInsertedOnTheFirstSaveAndUpdatedAfterwards)
{
    TfDiretoria d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastro de Diretoria e Conselho Fiscal"));
    EXPECT_TRUE(d.ui->d1->text().isEmpty());
    // Enter in a name stores nothing and leaves the dialog open.
    const QString vazio = retrato();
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
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Presidente, '/', Fiscal4) FROM SOCIOS2.Diretoria WHERE codstr = :c"))
                  .toString(),
              QStringLiteral("JOSÉ DA SILVA/ANA"));

    d.show();
    EXPECT_EQ(d.ui->d1->text(), QStringLiteral("JOSÉ DA SILVA"));
    d.ui->d2->clear();
    digita(d.ui->d2, QStringLiteral("joão"));
    EXPECT_EQ(d.ui->d2->text(), QStringLiteral("JOÃO"));
    d.BitBtn1Click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Diretoria WHERE codstr = :c")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Vice FROM SOCIOS2.Diretoria WHERE codstr = :c")).toString(), QStringLiteral("JOÃO"));
    EXPECT_EQ(logs(QStringLiteral("Diretoria")), 0);

    // 'Cancelar/Voltar' stores nothing.
    d.show();
    d.ui->d3->setText(QStringLiteral("OUTRO"));
    const QString antes = retrato();
    d.ui->BitBtn2->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(retrato(), antes);
}

TEST_F(Configuracoes, TheStyleAppliesAtOnceAndIsStoredForTheNextLogin)
{
    TfPrincipal &jan = pagina();
    auto *grupo = jan.findChild<QButtonGroup *>();
    ASSERT_NE(grupo, nullptr);
    EXPECT_TRUE(grupo->button(0)->isChecked());
    grupo->button(5)->click();
    qrv::test::filho<QPushButton>(jan, "salvaAparencia")->click();
    EXPECT_EQ(estiloAtual(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT aparencia FROM SOCIOS2.Usa WHERE codStr = :c")).toInt(), 5);
    EXPECT_EQ(logs(QStringLiteral("Aparência")), 1);
    EXPECT_EQ(dm->aparencia, 0);
    // Leaving the tab and entering it again shows the login's choice.
    qrv::test::filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(qrv::test::filho<QWidget>(jan, "TabSheet6"));
    qrv::test::filho<QTabWidget>(jan, "PageControl1")->setCurrentWidget(qrv::test::filho<QWidget>(jan, "TabSheet5"));
    EXPECT_TRUE(grupo->button(0)->isChecked());
    EXPECT_EQ(estiloAtual(), 5);

    // The user's row removed by another workstation: applied, not stored.
    exec(QStringLiteral("DELETE FROM SOCIOS2.Usa WHERE codStr = '0301'"));
    const QString antes = retrato();
    grupo->button(2)->click();
    qrv::test::filho<QPushButton>(jan, "salvaAparencia")->click();
    EXPECT_EQ(estiloAtual(), 2);
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral(
                                   "O seu usuário não foi encontrado. A aparência foi aplicada, mas não foi gravada.")});
    EXPECT_EQ(retrato(), antes);
    aplicaEstilo(0);
}

TEST_F(Configuracoes, ThePrinterChoiceIsStoredAtOnceWithoutALogRow)
{
    TfPrincipal &jan = pagina();
    qrv::test::filho<QRadioButton>(jan, "imp2")->click();
    EXPECT_EQ(config("impressora"), QStringLiteral("1"));
    qrv::test::filho<QRadioButton>(jan, "imp1")->click();
    EXPECT_EQ(config("impressora"), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = :c")).toInt(), 0);
    EXPECT_TRUE(avisos.messages.isEmpty()) << avisos.lastText().toStdString();

    // Without the union's settings row the choice cannot be kept: said so.
    exec(QStringLiteral("DELETE FROM SOCIOS2.Config WHERE codstr = '0301'"));
    const QString antes = retrato();
    qrv::test::filho<QRadioButton>(jan, "imp2")->click();
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral("Os dados do sindicato ainda não foram gravados. Salve os "
                                                          "dados do sindicato e escolha a impressora novamente.")});
    EXPECT_TRUE(qrv::test::filho<QRadioButton>(jan, "imp1")->isChecked());
    EXPECT_EQ(retrato(), antes);
}

} // namespace qrv::app::teste
