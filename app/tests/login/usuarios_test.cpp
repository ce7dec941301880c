// User accounts and the password change against the real server.
#include "core/cp1252.h"
#include "app/forms/frmLogin.h"
#include "app/forms/frmUsuarios.h"
#include "app/engine/contas.h"
#include "tests/support/login_fixture.h"
#include "ui_frmLogin.h"
#include "ui_frmUsuarios.h"

#include <QTest>
#include <functional>

using namespace qrv;
using namespace qrv::app;
using namespace qrv::test;

namespace {

// Five users in all: ana, bia, caio and chefe in 8101 and outro in 8102. The counts in the tests
// rest on these numbers, so another user here changes them.
class Usuarios : public LoginFixture {
protected:
    void SetUp() override
    {
        // The base comes first, since criaDM works from the settings it prepares; the data module
        // in turn has to exist before entraComo can change its session.
        LoginFixture::SetUp();
        criaDM();
        ana = insereUsuario(QStringLiteral("8101"), QStringLiteral("ana"), QStringLiteral("segredo"), true);
        // bia has p1 and caio p3, so their stored texts, "10000" and "00100", differ from each
        // other and from the masters' "00000".
        bia = insereUsuario(QStringLiteral("8101"), QStringLiteral("bia"), QStringLiteral("b1"), false,
                            {true, false, false, false, false});
        caio = insereUsuario(QStringLiteral("8101"), QStringLiteral("caio"), QStringLiteral("c1"), false,
                             {false, false, true, false, false});
        chefe = insereUsuario(QStringLiteral("8101"), QStringLiteral("chefe"), QStringLiteral("x"), true);
        insereUsuario(QStringLiteral("8102"), QStringLiteral("outro"), QStringLiteral("o1"));
        entraComo(ana, QStringLiteral("ana"), true);
    }
    // Puts a user of 8101 in the session without a login. No log row is written, so the log counts
    // in the tests begin at 0. The restrictions come from the argument and not from the user's
    // row, and the two may differ on purpose.
    void entraComo(int id, const QString &nome, bool master, Marcas m = {})
    {
        // Works on a copy, so fields not set here keep their values; the change takes effect when
        // mudaSessao receives it.
        app::Sessao novaSessao = dm->sessao();
        novaSessao.codStr = QStringLiteral("8101");
        novaSessao.usa = id;
        novaSessao.nomeUsr = nome;
        novaSessao.master = master;
        novaSessao.p1 = m.p1;
        novaSessao.p2 = m.p2;
        novaSessao.p3 = m.p3;
        novaSessao.p4 = m.p4;
        novaSessao.p5 = m.p5;
        dm->mudaSessao(novaSessao);
    }
    // Gives the five flags as stored, in the order p1 to p5: "01000" means that p2 alone is set. A
    // user that does not exist gives an empty text, which cannot be mistaken for "00000".
    static QString restricoes(int id)
    {
        const auto r = sharedServer().admin().select(
            QStringLiteral("SELECT CONCAT(p1, p2, p3, p4, p5) FROM SOCIOS2.Usa WHERE id = :id"),
            {{QStringLiteral("id"), id}});
        return r.rows.empty() ? QString() : r.rows[0][0].toString();
    }
    static int logs() { return conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Log")); }
    // Counts the users of all unions, unlike the dialog's list, which shows those of the session's
    // union.
    static int usuarios() { return conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Usa")); }
    // The row with the highest id is the newest. Its three texts are joined by '|' so that one
    // comparison covers them; an empty log gives an empty text.
    static QString ultimoLog()
    {
        const auto r = sharedServer().admin().select(
            QStringLiteral("SELECT CONCAT(acao, '|', modulo, '|', dados) FROM SOCIOS2.Log ORDER BY id DESC LIMIT 1"));
        return r.rows.empty() ? QString() : r.rows[0][0].toString();
    }
    // A login of the union through the dialog; true when accepted.
    bool entra(const QString &nome, const QString &senha)
    {
        // A new dialog for each call, so nothing typed before is carried over. A success also
        // replaces the session in the data module, which the tests read afterwards.
        TfLogin f;
        f.ui->cbMunicipio->setCurrentIndex(f.ui->cbMunicipio->findData(kSindicatoA));
        f.ui->Edit1->setText(nome);
        f.ui->Edit2->setText(senha);
        f.Button1Click();
        return f.result() == QDialog::Accepted;
    }
    int ana = 0, bia = 0, caio = 0, chefe = 0;
};

// Clears the four boxes before setting those named, so the outcome does not depend on what was
// ticked earlier.
void marca(TfUsuarios &f, std::initializer_list<QCheckBox *> caixas)
{
    for (QCheckBox *c : {f.ui->CheckBox2, f.ui->CheckBox3, f.ui->CheckBox4, f.ui->CheckBox7})
        c->setChecked(false);
    for (QCheckBox *c : caixas)
        c->setChecked(true);
}

// Makes the row with this name the current one, as a click would. A name that is not in the list
// leaves the current row as it was, so check the shown user where a mistake would matter.
void mostra(TfUsuarios &f, const QString &nome)
{
    QAbstractItemModel *m = f.ui->DBGrid1->model();
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, 0).data().toString() == nome)
            f.ui->DBGrid1->setCurrentIndex(m->index(i, 0));
}

} // namespace

TEST_F(Usuarios, CreateRefusals)
{
    TfUsuarios f;
    f.show();
    struct Caso {
        const char *nome, *senha, *confirmacao;
        QString mensagem;
    };
    // A name of spaces counts as none. Two empty passwords agree with each other but are refused
    // as missing, not accepted as equal. The check mark U+2713 does not exist in code page 1252,
    // in which the texts are stored, so it is refused instead of being turned into another
    // character.
    const std::vector<Caso> casos = {
        {"", "s", "s", QStringLiteral("Você deve informar um usuário!")},
        {"   ", "s", "s", QStringLiteral("Você deve informar um usuário!")},
        {"novo", "", "", QStringLiteral("Você deve informar uma senha!")},
        {"novo", "abc", "abd", QStringLiteral("A senha e a confirmação de senha devem ser iguais!")},
        {"novo\u2713", "abc", "abc", QStringLiteral("O nome do usuário tem caracteres que o sistema não aceita!")},
        {"novo", "ab\u2713", "ab\u2713", QStringLiteral("A senha tem caracteres que o sistema não aceita!")},
    };
    const int antes = usuarios();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The rule is called directly, so the message comes back in the result and no prompt
        // appears; that leaves the prompt list empty for the dialog below.
        const auto r = contas::criaUsuario(dm->Socios, dm->sessao(), settings.passwordKey, QString::fromUtf8(c.nome),
                                           QString::fromUtf8(c.senha), QString::fromUtf8(c.confirmacao), {});
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem(), c.mensagem);
    }
    // The dialog shows the refusal and leaves the text for correction.
    const Caso &c = casos.back();
    f.ui->Edit8->setText(QString::fromUtf8(c.nome));
    f.ui->Edit9->setText(QString::fromUtf8(c.senha));
    f.ui->Edit10->setText(QString::fromUtf8(c.confirmacao));
    f.incPessoaClick();
    EXPECT_EQ(prompts.messages, QStringList{c.mensagem});
    EXPECT_EQ(f.ui->Edit8->text(), QString::fromUtf8(c.nome));
    // Covers the direct calls and the dialog together: none of the refusals may have added a user,
    // and none is logged.
    EXPECT_EQ(usuarios(), antes);
    EXPECT_EQ(logs(), 0);
    EXPECT_EQ(f.ui->Edit8->maxLength(), contas::kTamanhoNome);
    EXPECT_EQ(f.ui->Edit9->maxLength(), contas::kTamanhoSenha);
}

TEST_F(Usuarios, ACreatedUserCanLogIn)
{
    TfUsuarios f;
    f.show();
    f.ui->Edit8->setText(QStringLiteral("dora"));
    f.ui->Edit9->setText(QStringLiteral("d0ra"));
    f.ui->Edit10->setText(QStringLiteral("d0ra"));
    // CheckBox3 stands for p2, which is why "01000" is expected in the row.
    marca(f, {f.ui->CheckBox3});
    f.incPessoaClick();
    EXPECT_TRUE(prompts.messages.isEmpty());
    // After a success the fields are emptied for the next user, the opposite of a refusal, which
    // keeps them.
    EXPECT_TRUE(f.ui->Edit8->text().isEmpty());
    EXPECT_TRUE(f.ui->Edit9->text().isEmpty());
    EXPECT_TRUE(f.ui->Edit10->text().isEmpty());
    const int dora = conta(QStringLiteral("SELECT id FROM SOCIOS2.Usa WHERE nome = 'dora'"));
    EXPECT_EQ(restricoes(dora), QStringLiteral("01000"));
    // Master and aparencia are checked in one query: a user created here is an ordinary one with
    // the default appearance.
    EXPECT_EQ(conta(QStringLiteral("SELECT master + aparencia FROM SOCIOS2.Usa WHERE nome = 'dora'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Usa WHERE nome = 'dora' AND codStr = '8101'")), 1);
    EXPECT_EQ(ultimoLog(), QStringLiteral("Incluiu|Configurações|Usuário: dora"));
    // The four users of 8101 and dora. The table holds six by now, but outro belongs to 8102 and
    // must not be listed.
    EXPECT_EQ(f.ui->DBGrid1->model()->rowCount(), 5); // the list shows the new user

    // Logs in through the dialog with the password as typed, which shows that creation and login
    // encrypt it in the same way. The session, ana's until now, must then be dora's.
    ASSERT_TRUE(entra(QStringLiteral("dora"), QStringLiteral("d0ra")));
    EXPECT_EQ(dm->sessao().usa, dora);
    EXPECT_TRUE(dm->sessao().p2);
    EXPECT_FALSE(dm->sessao().master);
}

TEST_F(Usuarios, ANonMasterCannotStoreRestrictionsAndPassesOnHisOwn)
{
    // The session gets p1, p3 and p5 while bia's row holds p1 alone, so the test can tell which of
    // the two a new user inherits from.
    entraComo(bia, QStringLiteral("bia"), false, {true, false, true, false, true});
    TfUsuarios f;
    f.show();
    mostra(f, QStringLiteral("caio"));
    f.ui->CheckBox9->setChecked(true);
    f.BitBtn2Click();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Somente o usuário Master pode alterar essas configurações!")});
    // The stored flags are still the old ones, although the box for p1 was ticked before saving.
    EXPECT_EQ(restricoes(caio), QStringLiteral("00100"));
    EXPECT_EQ(logs(), 0);

    // He may create a user, but not one with rights he lacks.
    prompts.messages.clear();
    f.ui->Edit8->setText(QStringLiteral("edu"));
    f.ui->Edit9->setText(QStringLiteral("e1"));
    f.ui->Edit10->setText(QStringLiteral("e1"));
    marca(f, {f.ui->CheckBox3});
    f.incPessoaClick();
    EXPECT_TRUE(prompts.messages.isEmpty());
    // p2 comes from the ticked box and p1, p3 and p5 from the session of the creator, together
    // "11101". Had the row been used, it would be "11000".
    EXPECT_EQ(restricoes(conta(QStringLiteral("SELECT id FROM SOCIOS2.Usa WHERE nome = 'edu'"))),
              QStringLiteral("11101"));
}

TEST_F(Usuarios, AMasterIsNeitherRestrictedNorDeletedNorIsOneself)
{
    // These records are built by hand, as the dialog would pass them for the row shown, so the
    // rules can be called without a list.
    const contas::Usuario anaMostrada{ana, QStringLiteral("ana"), true, {}};
    const contas::Usuario chefeMostrado{chefe, QStringLiteral("chefe"), true, {}};
    const contas::Usuario biaMostrada{bia, QStringLiteral("bia"), false, {true, false, false, false, false}};
    const QString restringeMaster =
        QStringLiteral("Você não pode restringir um usuário Master. Crie um novo usuário para aplicar restrições!");
    const QString emUso = QStringLiteral("O usuário esta em uso e não pode ser excluído!");
    const contas::Restricoes todas{true, true, true, true, true};
    // The action is a function so that it runs in its turn inside the loop, not while the table is
    // being built.
    struct Caso {
        const char *nome;
        std::function<Resultado<>()> acao;
        QString mensagem;
    };
    // The order matters: the last case puts bia in the session, while those before it need ana.
    // ana is both a master and the one logged in, and her deletion is refused as in use; so that
    // check comes before the one for masters, which stops chefe.
    const std::vector<Caso> casos = {
        {"restrict another master", [&] { return contas::salvaRestricoes(dm->Socios, dm->sessao(), chefeMostrado, todas); },
         restringeMaster},
        {"restrict oneself, a master", [&] { return contas::salvaRestricoes(dm->Socios, dm->sessao(), anaMostrada, todas); },
         restringeMaster},
        {"delete a master", [&] { return contas::excluiUsuario(dm->Socios, dm->sessao(), chefeMostrado); },
         QStringLiteral("O usuário MASTER não pode ser excluído!")},
        {"delete oneself", [&] { return contas::excluiUsuario(dm->Socios, dm->sessao(), anaMostrada); }, emUso},
        {"delete oneself, not a master",
         [&] {
             entraComo(bia, QStringLiteral("bia"), false);
             return contas::excluiUsuario(dm->Socios, dm->sessao(), biaMostrada);
         },
         emUso},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Resultado<> r = c.acao();
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem(), c.mensagem);
    }
    // After all the refusals the rows and the log must be as they were, so a change made before
    // its check would show here.
    EXPECT_EQ(usuarios(), 5);
    EXPECT_EQ(restricoes(ana), QStringLiteral("00000"));
    EXPECT_EQ(restricoes(chefe), QStringLiteral("00000"));
    EXPECT_EQ(restricoes(bia), QStringLiteral("10000"));
    EXPECT_EQ(logs(), 0);

    // The dialog refuses before its question.
    entraComo(ana, QStringLiteral("ana"), true);
    TfUsuarios f;
    f.show();
    mostra(f, QStringLiteral("chefe"));
    // Stops the test if the list is on another row, since the deletion below would then try a
    // different user.
    ASSERT_EQ(f.mostrado().nome, QStringLiteral("chefe"));
    f.BitBtn41Click();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("O usuário MASTER não pode ser excluído!")});
    // With no question recorded, the refusal came first; the user is not asked to confirm
    // something that cannot be done.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(usuarios(), 5);
}

TEST_F(Usuarios, SalvarStoresTheUserShown)
{
    TfUsuarios f;
    f.show();
    // Opening shows the first row.
    EXPECT_EQ(f.mostrado().nome, QStringLiteral("ana"));
    EXPECT_FALSE(f.ui->CheckBox9->isChecked());
    // A keyboard move: the boxes follow.
    QTest::keyClick(f.ui->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(f.mostrado().id, bia);
    // CheckBox9 stands for p1, which bia has and ana has not, so a box left over from the first
    // row would be noticed.
    EXPECT_TRUE(f.ui->CheckBox9->isChecked());
    // CheckBox12 stands for p4. Added to the p1 she already has, it turns "10000" into "10010".
    f.ui->CheckBox12->setChecked(true);
    f.BitBtn2Click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.lastText().toStdString();
    EXPECT_EQ(restricoes(bia), QStringLiteral("10010"));
    EXPECT_EQ(restricoes(ana), QStringLiteral("00000"));
    EXPECT_EQ(ultimoLog(), QStringLiteral("Alterou|Configurações|Restrições Usuário: bia"));
    EXPECT_EQ(f.mostrado().id, bia); // still on her after the refresh

    // Changed on another workstation since the list was read: nothing stored.
    mostra(f, QStringLiteral("caio"));
    EXPECT_TRUE(f.ui->CheckBox11->isChecked());
    // Changes the row behind the list's back: the dialog still shows p3 ticked while the database
    // has it at 0.
    sharedServer().exec(QStringLiteral("UPDATE SOCIOS2.Usa SET p3 = 0 WHERE nome = 'caio'"));
    f.ui->CheckBox9->setChecked(true);
    f.BitBtn2Click();
    EXPECT_EQ(prompts.messages.size(), 1);
    // Neither change got through: p1, ticked here, was not stored, and p3, cleared elsewhere, was
    // not brought back. Saving must compare the row with what was shown before it writes.
    EXPECT_EQ(restricoes(caio), QStringLiteral("00000"));
    // The one row is bia's from above; the rejected save added none.
    EXPECT_EQ(logs(), 1);
    EXPECT_FALSE(f.ui->CheckBox11->isChecked()); // the boxes show the row as it is now
}

TEST_F(Usuarios, DeletionIsLoggedOnlyOnceTheRowIsGone)
{
    TfUsuarios f;
    f.show();
    mostra(f, QStringLiteral("bia"));
    // The answer has to be queued before the click, because the question is asked and answered
    // within the handler.
    prompts.answerNext(Answer::No);
    f.BitBtn41Click();
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Você deseja excluir o usuário bia?")});
    EXPECT_EQ(prompts.titles, QStringList{QStringLiteral("Pergunta!")});
    EXPECT_EQ(usuarios(), 5);
    EXPECT_EQ(logs(), 0);

    prompts.answerNext(Answer::Yes);
    f.BitBtn41Click();
    // Looks for the id and not the name, so it is this very row that must be gone.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Usa WHERE id = %1").arg(bia)), 0);
    EXPECT_EQ(ultimoLog(), QStringLiteral("Excluiu|Configurações|Usuário: bia"));

    // Already deleted elsewhere: no log row for a deletion that did not happen.
    mostra(f, QStringLiteral("caio"));
    // The list was read earlier and still shows caio, so the question is asked as usual and the
    // deletion then finds no row to remove.
    sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.Usa WHERE nome = 'caio'"));
    prompts.answerNext(Answer::Yes);
    f.BitBtn41Click();
    EXPECT_EQ(prompts.messages.size(), 1);
    // Still the single row for bia. The log has to depend on the number of rows deleted, not on
    // the statement having run without an error.
    EXPECT_EQ(logs(), 1);
}

TEST_F(Usuarios, ARestrictedUserDoesNotGetTheDialog)
{
    // p4 is the restriction that closes this dialog, and bia is not a master, so it applies to
    // her.
    entraComo(bia, QStringLiteral("bia"), false, {false, false, false, true, false});
    TfUsuarios f;
    // The permission is checked in abre. The other tests call show and so pass by it, which is why
    // this one must not.
    f.abre();
    EXPECT_EQ(prompts.messages,
              QStringList{QStringLiteral("Você não tem permisssão para atualizar essas informações!")});
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Usuarios, PasswordChange)
{
    const QString invalida = QStringLiteral("A Senha Atual informada é inválida!");
    const QString diferentes = QStringLiteral(
        "As senhas não coincidem! Digite a mesma senha no campo Nova Senha e Confirmar Nova Senha.");
    // The euro sign is in code page 1252 but not in Latin-1, so the text tells the two apart. Its
    // 8 characters take 8 bytes there and 14 in UTF-8, so a password encrypted from another
    // encoding would not match.
    const QString acentuada = QString::fromUtf8("Ação€ção");
    struct Caso {
        QString atual, nova, confirmacao, mensagem;
    };
    // Each case fails at one check alone: the first has a wrong current password with matching new
    // ones, the second the right current password with differing new ones.
    for (const Caso &c : {Caso{QStringLiteral("errada"), acentuada, acentuada, invalida},
                          Caso{QStringLiteral("segredo"), acentuada, QStringLiteral("Acao"), diferentes}}) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const auto r = contas::alteraSenha(dm->Socios, dm->sessao(), settings.passwordKey, c.atual, c.nova,
                                           c.confirmacao);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem(), c.mensagem);
        EXPECT_EQ(logs(), 0);
    }
    // Runs after the refusals with the old password still valid, which also shows that they did
    // not change it.
    const auto r = contas::alteraSenha(dm->Socios, dm->sessao(), settings.passwordKey, QStringLiteral("segredo"),
                                       acentuada, acentuada);
    ASSERT_TRUE(r) << r.mensagem().toStdString();
    EXPECT_EQ(ultimoLog(), QStringLiteral("Alterou|Configurações|Senha"));
    // Stored as the server's AES_ENCRYPT of the password's single-byte text.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIOS2.Usa WHERE id = %1 AND senha = "
                                   "AES_ENCRYPT(UNHEX('%2'), '%3')")
                        .arg(ana)
                        .arg(QString::fromLatin1(toCp1252(acentuada).toHex()), settings.passwordKey)),
              1);
    // The next login takes it, and only it.
    EXPECT_FALSE(entra(QStringLiteral("ana"), QStringLiteral("segredo")));
    // The same text without its accents must be refused: the comparison is made on the bytes and
    // not by the database's rules for text, which may treat such letters as equal.
    EXPECT_FALSE(entra(QStringLiteral("ana"), QString::fromUtf8("Acao€cao")));
    EXPECT_TRUE(entra(QStringLiteral("ana"), acentuada));
}
