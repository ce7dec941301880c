// The login dialog against the real server on the offscreen platform: the
// gates of 'Entrar', the version gate, the server link and the
// server-settings mode.
#include "tests/support/test_app.h"
#include "app/engine/acesso.h"
#include "app/funcoes/estilos.h"
#include "app/forms/frmLogin.h"
#include "app/forms/frmPrincipal.h"
#include "tests/support/login_fixture.h"
#include "app/programa.h"
#include "ui_frmLogin.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

using namespace qrv;
using namespace qrv::app;
using namespace qrv::test;

namespace {

// Receives the addresses the program opens in the web browser.
class Navegador : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds the slot by its name, "abre", through the meta-object, so Q_OBJECT
    // and the moc include at the end of the file are both needed. While the object lives, http and
    // https addresses reach it instead of a browser.
    Navegador()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "abre");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abre");
    }
    ~Navegador() override
    {
        // The handlers belong to the process, not to a test, so both schemes are given back before
        // the object goes. The next case can then register an object with an empty list.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> abertas;
public slots:
    // Keeps the addresses in the order they were opened, so a test can compare the whole list and
    // notice a second opening as well as a wrong one.
    void abre(const QUrl &u) { abertas << u; }
};

using qrv::test::espera;

// Chooses by the union's number kept as item data, since the position in the list follows the
// text. A negative number clears the choice, and so does a number that is not listed, because
// findData then gives -1.
void escolhe(TfLogin &f, int sindicato)
{
    f.ui->cbMunicipio->setCurrentIndex(sindicato < 0 ? -1 : f.ui->cbMunicipio->findData(sindicato));
}

class Login : public LoginFixture {};

} // namespace

TEST_F(Login, CreationFillsCaptionAndUnions)
{
    // The data module has to exist first: the dialog gets none as an argument, yet it shows the
    // session's server and the unions read from it.
    criaDM();
    TfLogin f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Acesso ao Sistema V.4.0.4.2"));
    EXPECT_EQ(f.ui->Edit3->text(), dm->servidor());
    EXPECT_FALSE(f.ui->Edit3->isEnabled());
    EXPECT_EQ(f.height(), TfLogin::kAlturaNormal);
    // Name, else municipality; blank ones left out; by text, in capitals.
    QStringList itens;
    for (int i = 0; i < f.ui->cbMunicipio->count(); ++i)
        itens << f.ui->cbMunicipio->itemText(i);
    // Comparing the whole list checks the order, the capitals and the absence of blank entries in
    // one step.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("RIO CLARO"), QStringLiteral("SERRA ALTA"),
                                  QStringLiteral("STR CAMPO BELO"), QStringLiteral("STR DE VALE VERDE")}));
    // The position does not follow the number: 8101 is the lowest union of the seed but stands
    // last, at index 3, because its text sorts last.
    EXPECT_EQ(f.ui->cbMunicipio->itemData(3).toInt(), kSindicatoA);
    EXPECT_EQ(f.ui->cbMunicipio->currentIndex(), -1);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Calls login::entra directly, without a dialog, so that a refusal comes back as a value and not
// as a prompt. The users are inserted once; the log and the threshold are set anew for each case.
TEST_F(Login, GatesOfEntrar)
{
    criaDM();
    // The uneven pattern of restrictions (p2, p4 and p5 set) makes two exchanged fields visible in
    // the session checked at the end.
    const int ana = insereUsuario(QStringLiteral("8101"), QStringLiteral("ana"), QStringLiteral("segredo"), true,
                                  {false, true, false, true, true}, 3);
    insereUsuario(QStringLiteral("8102"), QStringLiteral("beto"), QStringLiteral("b123"));
    // Two rows alike in union, name and password: the login cannot tell which one is meant and
    // must refuse, with the same message as for a wrong password.
    insereUsuario(QStringLiteral("8101"), QStringLiteral("duplo"), QStringLiteral("d1"));
    insereUsuario(QStringLiteral("8101"), QStringLiteral("duplo"), QStringLiteral("d1"));
    insereUsuario(QStringLiteral("8103"), QStringLiteral("off"), QStringLiteral("o1"));
    insereUsuario(QStringLiteral("8104"), QStringLiteral("semctl"), QStringLiteral("s1"));

    const QString invalido = QStringLiteral("Usuário ou senha inválido!");
    const QString manutencao =
        QStringLiteral("Estamos em manutenção no sistema! Por favor Tente novamente mais tarde.");
    struct Caso {
        const char *nome;
        int sindicato; // -1: none chosen
        const char *usuario;
        const char *senha;
        int limite;    // Logins.vezes
        QString recusa; // empty: the login succeeds
    };
    // The threshold cases turn on a counter of 5 for 8101: a threshold of 6 refuses, 5 and 4 let
    // the user in. A union without a CONTROLE row behaves as if its counter were 0, so it passes
    // at 0 and is refused at 1. Keep a success of ana in 8101 as the last case, because the checks
    // after the loop look at the session it leaves.
    const std::vector<Caso> casos = {
        {"no union chosen", -1, "ana", "segredo", 0, QStringLiteral("Você deve escolher seu Sindicato!")},
        {"user of another union", kSindicatoA, "beto", "b123", 0, invalido},
        {"wrong password", kSindicatoA, "ana", "errada", 0, invalido},
        {"two identical users", kSindicatoA, "duplo", "d1", 0, invalido},
        {"counter below the threshold", kSindicatoA, "ana", "segredo", 6, manutencao},
        {"no CONTROLE row under a threshold", kSindicatoSemControle, "semctl", "s1", 1, manutencao},
        {"no CONTROLE row, threshold 0", kSindicatoSemControle, "semctl", "s1", 0, QString()},
        {"off-line union", kSindicatoOff, "off", "o1", 0,
         QStringLiteral("Seu sindicato optou pelo uso OffLine. Por favor configure o computador!")},
        {"counter equal to the threshold", kSindicatoA, "ana", "segredo", 5, QString()},
        {"counter above the threshold", kSindicatoA, "ana", "segredo", 4, QString()},
    };
    std::optional<login::Entrada> ultima;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptying the log makes the counts below speak of this case alone. The threshold is
        // written to the whole Logins table, so it applies whichever union the case uses.
        sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.Log; UPDATE SOCIOS2.Logins SET vezes = %1")
                                .arg(c.limite));
        // The -1 of the table becomes an empty optional, which is how the login is told that no
        // union was chosen.
        const auto r = login::entra(dm->Socios, settings.passwordKey,
                                    c.sindicato < 0 ? std::nullopt : std::optional<int>(c.sindicato),
                                    QString::fromUtf8(c.usuario), QString::fromUtf8(c.senha));
        // A refusal must carry the exact message and leave the log empty, so a row written before
        // the last gate would show here.
        if (!c.recusa.isEmpty()) {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.mensagem(), c.recusa);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log")), 0);
            continue;
        }
        // Stops the test on a failure, since the next checks read the session through the result,
        // which a refusal does not hold.
        ASSERT_TRUE(r) << r.mensagem().toStdString();
        const QString cod = QStringLiteral("%1").arg(c.sindicato);
        EXPECT_EQ(r->sessao.codStr, cod);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log WHERE codstr = '%1' AND acao = 'Login' "
                                       "AND modulo = 'Login/Logout' AND dados = 'Entrou no sistema'")
                            .arg(cod)),
                  1);
        // The count above finds the row with the right content; this one, without a condition,
        // shows that no second row was written with other content.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log")), 1);
        ultima = *r;
    }
    // The session of the last success: ana of 8101.
    ASSERT_TRUE(ultima);
    const Sessao &s = ultima->sessao;
    EXPECT_EQ(s.usa, ana);
    EXPECT_EQ(s.nomeUsr, QStringLiteral("ana"));
    EXPECT_EQ(s.codReg, QStringLiteral("3"));
    EXPECT_EQ(s.sindicato, QStringLiteral("Vale Verde"));
    EXPECT_EQ(ultima->aparencia, 3);
    EXPECT_TRUE(s.master);
    // The five flags are compared in the order p1 to p5, the same order in which they were given
    // when ana was inserted.
    EXPECT_EQ((std::vector<bool>{s.p1, s.p2, s.p3, s.p4, s.p5}), (std::vector<bool>{false, true, false, true, true}));
    // A single value can be read without a condition because the last case emptied the log and
    // then wrote one row.
    EXPECT_EQ(conta(QStringLiteral("SELECT `user` FROM SOCIOS2.Log")), ana);
    // The check gives the session; it applies no style and changes no data module.
    EXPECT_TRUE(dm->sessao().codStr.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Both passes share one data module, and the wrong password has to come first: after a success the
// session is filled, and the check that a refusal leaves it empty would fail.
TEST_F(Login, EntrarShowsTheRefusalOrTakesTheSession)
{
    criaDM();
    const int ana = insereUsuario(QStringLiteral("8101"), QStringLiteral("ana"), QStringLiteral("segredo"), true,
                                  {false, true, false, true, true}, 3);
    for (const char *senha : {"errada", "segredo"}) {
        SCOPED_TRACE(senha);
        const bool recusa = qstrcmp(senha, "errada") == 0;
        sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.Log"));
        // Must come before the dialog is created, so that a union remembered by one pass is not
        // selected in the next and the value read below was written by this pass.
        novoRegistro();
        prompts.messages.clear();
        TfLogin f;
        // Shown without exec, which would block the test in its own event loop. Without this step
        // the later visibility checks would say nothing, since the dialog would be hidden from the
        // start.
        f.show();
        escolhe(f, kSindicatoA);
        f.ui->Edit1->setText(QStringLiteral("ana"));
        f.ui->Edit2->setText(QString::fromLatin1(senha));
        f.Button1Click();
        if (recusa) {
            EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Usuário ou senha inválido!")});
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.ui->Edit2->text(), QString::fromLatin1(senha)); // for another try
            EXPECT_NE(f.result(), QDialog::Accepted);
            // A refused login does not remember the chosen union either.
            EXPECT_EQ(registroSTR(), QString());
            EXPECT_TRUE(dm->sessao().codStr.isEmpty());
            continue;
        }
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.lastText().toStdString();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_FALSE(f.isVisible());
        // What is remembered is the position in the list, not the union's number: for 8101 the
        // registry holds "3". A change in the list's order therefore changes what a stored value
        // selects.
        EXPECT_EQ(registroSTR(), QString::number(f.ui->cbMunicipio->currentIndex()));
        // The log and its view are set on the union and read only when shown.
        for (db::Query *q : {dm->relLog, dm->qryLog}) {
            // Both queries must have their parameter already but still be closed; opening them at
            // login would read the log before anyone asks to see it.
            EXPECT_FALSE(q->isActive()) << q->name().toStdString();
            EXPECT_EQ(q->param(QStringLiteral("codstr")).debugText(), QStringLiteral("8101"));
        }
        EXPECT_EQ(dm->query(QStringLiteral("qryConfig"))->param(QStringLiteral("codstr")).debugText(),
                  QStringLiteral("8101"));
        // The dialog lives on; the password is not kept in it.
        EXPECT_TRUE(f.ui->Edit2->text().isEmpty());
    }
    EXPECT_EQ(dm->sessao().codStr, QStringLiteral("8101"));
    EXPECT_EQ(dm->sessao().usa, ana);
    EXPECT_EQ(dm->sessao().nomeUsr, QStringLiteral("ana"));
    EXPECT_EQ(dm->sessao().codReg, QStringLiteral("3"));
    EXPECT_EQ(dm->sessao().sindicato, QStringLiteral("Vale Verde"));
    EXPECT_EQ(dm->aparencia(), 3);
    EXPECT_EQ(estiloAtual(), 3); // applied at once
    EXPECT_TRUE(dm->sessao().master);
    EXPECT_EQ((std::vector<bool>{dm->sessao().p1, dm->sessao().p2, dm->sessao().p3, dm->sessao().p4, dm->sessao().p5}),
              (std::vector<bool>{false, true, false, true, true}));
    // The style is not part of the data module, so it would outlive this test; it is put back to 0
    // for those that follow.
    aplicaEstilo(0);
}

TEST_F(Login, TheEncryptedLinkIsRequiredWhenTheSettingAsksForIt)
{
    // The test server offers no TLS: with the setting on, it is refused.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls);
        MachineSettings s = settings;
        s.dbTls = tls;
        // A data module of the test's own, made unconnected, so that the setting can be checked
        // before the first attempt to connect.
        app::TDM d(s, false);
        EXPECT_EQ(d.Socios.params().tls, tls);
        const QString porta = QString::number(sharedServer().port());
        if (tls) {
            // The error is caught by hand because its kind matters: the refusal must arrive as a
            // connection error. If repoint returns normally, the program has gone on in plain
            // text, and ADD_FAILURE reports it.
            try {
                d.repoint(sharedServer().appParams().host, porta, QStringLiteral("SOCIOS2"));
                ADD_FAILURE() << "connected without TLS";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.kind(), db::ErrorKind::Connect);
            }
            EXPECT_FALSE(d.Socios.isConnected());
        } else {
            // The same host, port and database as in the other pass. Since they connect here, the
            // refusal there comes from the setting and not from a wrong address.
            d.repoint(sharedServer().appParams().host, porta, QStringLiteral("SOCIOS2"));
            EXPECT_TRUE(d.Socios.isConnected());
        }
        // Pointing the connection elsewhere and the worker's copy keep it.
        EXPECT_EQ(d.Socios.params().tls, tls);
        // Called in both passes, so also after a failed connection: the worker's parameters must
        // carry the setting even when the main connection is not open.
        d.prepareWorkerConnection();
        EXPECT_EQ(d.SociosT.params().tls, tls);
    }
}

TEST_F(Login, StoredIndexSelectsTheUnion)
{
    criaDM();
    struct Caso {
        const char *str;
        int indice;
        bool mensagem;
    };
    // The list has four unions, at 0 to 3. "2" is a position in it and is selected; "9" is a
    // number but lies beyond the end, so nothing is selected and nothing is said; "x1" is not a
    // number, which costs one message.
    for (const Caso &c : {Caso{"2", 2, false}, Caso{"9", -1, false}, Caso{"x1", -1, true}}) {
        SCOPED_TRACE(c.str);
        {
            // The inner scope ends this Registry object before the dialog is built and reads the
            // stored value.
            Registry r(registroPath);
            r.openKey(QStringLiteral("\\SOFTWARE\\QRV3\\"), true)->writeString(QStringLiteral("STR"),
                                                                              QString::fromLatin1(c.str));
        }
        prompts.messages.clear();
        TfLogin f;
        EXPECT_EQ(f.ui->cbMunicipio->currentIndex(), c.indice);
        EXPECT_EQ(prompts.messages.size(), c.mensagem ? 1 : 0);
    }
}

TEST_F(Login, VersionGateEndsTheProgramBothWays)
{
    struct Caso {
        int versaoBanco;
        Answer resposta;
        const char *texto;
        bool abrePagina;
    };
    const QString oferta = QStringLiteral(
        "Existe uma nova versão disponível! Deseja abrir a página da Tarvenna para baixar a nova versão ");
    for (const Caso &c : {Caso{4043, Answer::Yes, "4.0.4.3", true}, Caso{4041, Answer::No, "4.0.4.1", false}}) {
        SCOPED_TRACE(c.versaoBanco);
        sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.Versao; INSERT INTO SOCIOS2.Versao VALUES (%1);"
                                           "DELETE FROM SOCIOS2.Log")
                                .arg(c.versaoBanco));
        prompts.questions.clear();
        prompts.titles.clear();
        // The answer is queued beforehand because the question comes up inside criaFormularios,
        // where the test has no chance to reply.
        prompts.answerNext(c.resposta);
        // Declared outside the program's scope, so the list can still be read after the program is
        // gone, and inside the loop, so each case starts with an empty one.
        Navegador navegador;
        Registry registro(registroPath);
        {
            // The steps keep the order of the start-up. The data module is pointed at the test
            // server between its creation and that of the forms, because creating the login form
            // already reads the version from the database.
            Programa p(settings, registro);
            p.escreveRegistro();
            p.criaDM(false);
            apontaParaTeste(*p.dm());
            p.criaFormularios();
            EXPECT_EQ(prompts.questions, QStringList{oferta + QString::fromLatin1(c.texto)});
            EXPECT_EQ(prompts.titles, QStringList{QStringLiteral("Confirma")});
            ASSERT_NE(fLogin, nullptr);
            EXPECT_EQ(fLogin->versao, 1);
            EXPECT_FALSE(p.executaLogin()); // the dialog closes as it opens
            // The main form exists by now, since the forms are created together, but a refused
            // login must leave it hidden.
            ASSERT_NE(fPrincipal, nullptr);
            EXPECT_FALSE(fPrincipal->isVisible());
        }
        if (c.abrePagina)
            EXPECT_EQ(navegador.abertas, QList<QUrl>{QUrl(QStringLiteral("http://site.invalid/?page_id=39"))});
        else
            EXPECT_TRUE(navegador.abertas.isEmpty());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log")), 0);
    }
}

TEST_F(Login, ServerLinkReportsAClosedModule)
{
    QTcpServer modulo;
    // Port 0 lets the system pick a free one, which is then handed to the dialog; a fixed number
    // could clash with another program on the machine.
    ASSERT_TRUE(modulo.listen(QHostAddress::LocalHost, 0));
    MachineSettings s = settings;
    s.defaultServer = QStringLiteral("localhost"); // the session's 127.0.0.1 is another host
    criaDM(s);
    TfLogin f(nullptr, modulo.serverPort());
    EXPECT_FALSE(f.fechar);
    EXPECT_GT(f.ui->cbMunicipio->count(), 0); // the creation went on
    // Both ends of the link live in this thread, so the connection arrives only while events are
    // being handled; a plain check at this point would come too early.
    ASSERT_TRUE(espera([&] { return modulo.hasPendingConnections(); }));
    QTcpSocket *cliente = modulo.nextPendingConnection();
    QByteArray recebido;
    // TCP may deliver the greeting in pieces, so they are gathered until the line end has come.
    ASSERT_TRUE(espera([&] {
        recebido += cliente->readAll();
        return recebido.contains('\n');
    }));
    EXPECT_EQ(recebido, QByteArray("Oi\r\n"));
    // One write carries a whole line and the first half of the next. The dialog must ignore the
    // greeting and keep "Servidor Fech" until "ado!" completes the line; reading by block instead
    // of by line would miss the notice.
    cliente->write("Bom dia\r\nServidor Fech");
    cliente->flush();
    // The condition is never met, so this simply waits 100 ms with events running. Without the
    // pause both writes could arrive as one block and the joining of halves would go untested.
    espera([] { return false; }, 100);
    cliente->write("ado!\r\n");
    cliente->flush();
    const QString fechado = QStringLiteral("Não foi possível se conectar ao módulo Servidor! Verifique o Servidor!");
    EXPECT_TRUE(espera([&] { return prompts.messages.contains(fechado); }));
    // The exact list shows that neither the greeting nor the half line caused a message and that
    // the notice was reported once.
    EXPECT_EQ(prompts.messages, QStringList{fechado});
    // Closing the dialog closes the link.
    f.reject();
    // Checked from the module's side, where the closed link is seen only after events have run.
    EXPECT_TRUE(espera([&] { return cliente->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(Login, ServerLinkRefusedEndsTheProgram)
{
    quint16 porta = 0;
    {
        // Listening and closing again yields a port that was free a moment ago and that nobody
        // answers on, so the connection is refused at once instead of timing out.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
    }
    MachineSettings s = settings;
    s.defaultServer = QStringLiteral("localhost");
    criaDM(s);
    TfLogin f(nullptr, porta);
    // Read right after the construction, with no waiting in between: the constructor itself has to
    // wait for the outcome of the connection.
    EXPECT_EQ(prompts.messages,
              QStringList{QStringLiteral(
                  "Não foi possível se conectar ao módulo Servidor! Verifique o Servidor e tente novamente.")});
    EXPECT_TRUE(f.fechar);
    EXPECT_EQ(f.ui->cbMunicipio->count(), 0); // the rest of the creation is abandoned
    // exec must return by itself; if it opened the dialog as usual, the test would hang here.
    EXPECT_EQ(f.exec(), QDialog::Rejected);
}

TEST_F(Login, ServerSettingsModeAndATypedServer)
{
    criaDM();
    insereUsuario(QStringLiteral("8101"), QStringLiteral("ana"), QStringLiteral("segredo"), true);
    TfLogin f;
    f.show();
    int perguntas = 0;
    QString resposta = QStringLiteral("errado");
    // Stands in for the password question. It holds the answer and the counter by reference, so
    // the test can change the reply between clicks and count how often it was asked.
    f.setPedeTexto([&](const QString &titulo, const QString &rotulo) -> std::optional<QString> {
        ++perguntas;
        EXPECT_EQ(titulo, QStringLiteral("Segurança"));
        EXPECT_EQ(rotulo, QStringLiteral("Senha"));
        return resposta;
    });
    f.Image1DblClick();
    EXPECT_EQ(f.height(), TfLogin::kAlturaNormal);
    EXPECT_FALSE(f.ui->Edit3->isEnabled());
    resposta = settings.accessCode;
    f.Image1DblClick();
    EXPECT_EQ(f.height(), TfLogin::kAlturaServidor);
    EXPECT_TRUE(f.ui->Edit3->isEnabled());
    f.Image1DblClick(); // collapses without a question
    // Three double clicks but two questions: one for the wrong code, one for the right one, none
    // for closing the mode.
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(f.height(), TfLogin::kAlturaNormal);
    EXPECT_FALSE(f.ui->Edit3->isEnabled());

    // A server typed there that does not answer: the error, nothing logged.
    escolhe(f, kSindicatoA);
    // The mode is closed again by now and the server field disabled, but setText still works on it
    // and the login takes the server from its text.
    f.ui->Edit1->setText(QStringLiteral("ana"));
    f.ui->Edit2->setText(QStringLiteral("segredo"));
    f.ui->Edit3->setText(QStringLiteral("127.0.0.2"));
    f.Button1Click();
    // Just the number is checked, since the wording of a connection error depends on the system.
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log")), 0);
    EXPECT_EQ(dm->servidor(), QStringLiteral("127.0.0.1")); // the session keeps its server
    // Back to the session's server: the connection follows.
    f.ui->Edit3->setText(QStringLiteral("127.0.0.1"));
    f.Button1Click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // One row in all: the successful attempt wrote it and the failed one before it left nothing
    // behind.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log")), 1);
}

TEST_F(Login, WithoutAnAccessCodeTheModeStaysLocked)
{
    MachineSettings s = settings;
    // An empty code equals an empty answer, so a plain comparison would open the mode to anyone. A
    // workstation without a code must refuse before comparing.
    s.accessCode.clear();
    criaDM(s);
    TfLogin f;
    // Returns an optional that holds an empty text, as when the question is confirmed with nothing
    // typed. An empty optional would be a cancelled question and would not test the comparison.
    f.setPedeTexto([](const QString &, const QString &) { return std::optional<QString>(QString()); });
    f.Image1DblClick();
    EXPECT_EQ(f.height(), TfLogin::kAlturaNormal);
    EXPECT_FALSE(f.ui->Edit3->isEnabled());
}

#include "login_test.moc"
