// The start-up sequence on the offscreen platform against the real server.
#include "tests/support/test_app.h"
#include "app/dm/frmDM.h"
#include "app/forms/frmPrincipal.h"
#include "app/programa.h"
#include "core/prompt.h"
#include "tests/support/test_server.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qrv;
using namespace qrv::app;
using qrv::test::sharedServer;

namespace {

using qrv::test::guiApp;

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        settings = sharedServer().machineSettings();
        // The workstation reaches the test server on loopback.
        settings.defaultServer = QStringLiteral("127.0.0.1");
        // Every registry object of the run (the login opens its own) uses
        // the test's file, never the user's.
        qputenv("QRV_REGISTRY_FILE", dir.filePath(QStringLiteral("reg.ini")).toLocal8Bit());
        registry = std::make_unique<Registry>(dir.filePath(QStringLiteral("reg.ini")));
    }
    // The data module is pointed at the test server's port (the registry
    // always says 3306, as on every workstation).
    void criaDM(Programa &p)
    {
        p.criaDM(false);
        p.dm()->Socios.setParams(sharedServer().appParams());
        p.dm()->Socios.connect();
    }
    // The session's port as the test server has it, for the login's
    // creation, which re-points the connection to the session's settings.
    void criaDMParaLogin(Programa &p)
    {
        criaDM(p);
        p.dm()->setServidor(p.dm()->servidor(), QString::number(sharedServer().port()), p.dm()->base());
    }
    QTemporaryDir dir;
    MachineSettings settings;
    std::unique_ptr<Registry> registry;
    ScriptedPrompt prompts;
    PromptGuard guard{prompts};
};

} // namespace

TEST_F(Startup, DefaultsOverwriteTheKeyAtEveryStart)
{
    {
        auto k = registry->openKey(QStringLiteral("\\Software\\QRV3"), true);
        k->writeString(QStringLiteral("Servidor"), QStringLiteral("outro.host"));
        k->writeString(QStringLiteral("Porta"), QStringLiteral("3307"));
        k->writeString(QStringLiteral("Database"), QStringLiteral("OUTRA"));
        k->writeString(QStringLiteral("STR"), QStringLiteral("5"));
    }
    Programa p(settings, *registry);
    p.escreveRegistro();
    criaDM(p);
    EXPECT_EQ(p.dm()->servidor(), settings.defaultServer);
    EXPECT_EQ(p.dm()->porta(), QStringLiteral("3306"));
    EXPECT_EQ(p.dm()->base(), QStringLiteral("SOCIOS2"));
    EXPECT_EQ(p.dm()->ver(), 4042);
    auto k = registry->openKey(QStringLiteral("\\SOFTWARE\\QRV3\\"), false);
    EXPECT_EQ(k->readString(QStringLiteral("STR")), QStringLiteral("5")); // the login's value stays
}

TEST_F(Startup, FormsInOrderAndAFailedLoginOpensNothing)
{
    Programa p(settings, *registry);
    p.mostraAbertura();
    p.escreveRegistro();
    criaDMParaLogin(p);
    p.criaFormularios();
    const QStringList expected = {
        QStringLiteral("fPrincipal"), QStringLiteral("fFoto"), QStringLiteral("fLogo"), QStringLiteral("fExclusao"),
        QStringLiteral("fUsuarios"), QStringLiteral("fLogin"), QStringLiteral("fVCaixa"), QStringLiteral("fAdiantamentosD"),
        QStringLiteral("fDiretoria"), QStringLiteral("fServicos"), QStringLiteral("fAnexos"),
        QStringLiteral("fConfirmaCartao"), QStringLiteral("fWebcam"), QStringLiteral("fColabora"),
        QStringLiteral("fRelacaoCartao"), QStringLiteral("fTutoriais"), QStringLiteral("fSorteio"),
        QStringLiteral("fAnexosFunc")};
    EXPECT_EQ(p.ordemCriacao(), expected);
    ASSERT_NE(fPrincipal, nullptr);
    p.setLoginRunner([] { return false; });
    EXPECT_FALSE(p.executaLogin());
    p.fechaAbertura();
    // Only what the login's creation reads (the version and the list of
    // unions) is open; none of the shared queries.
    for (db::Query *q : p.dm()->queries()) {
        if (q->name() != QLatin1String("qryGeral") && q->name() != QLatin1String("Versao")) {
            EXPECT_FALSE(q->isActive()) << q->name().toStdString();
        }
    }
    EXPECT_FALSE(fPrincipal->isVisible());
}

TEST_F(Startup, AGoodLoginOpensTheSharedQueriesForTheUnion)
{
    Programa p(settings, *registry);
    p.escreveRegistro();
    criaDMParaLogin(p);
    p.criaFormularios();
    p.setLoginRunner([&] {
        app::Sessao novaSessao = p.dm()->sessao();
        novaSessao.codStr = QStringLiteral("0042");
        p.dm()->mudaSessao(novaSessao);
        return true;
    });
    ASSERT_TRUE(p.executaLogin());
    p.aposLogin();
    EXPECT_EQ(fPrincipal->inicio, 0);
    for (const QString &name : TDM::ordemAbertura()) {
        db::Query *q = p.dm()->query(name);
        ASSERT_NE(q, nullptr) << name.toStdString();
        // The histories are read by the pages that show them, when shown.
        EXPECT_EQ(q->isActive(), q->hasStatement() && !TDM::lidasAoMostrar().contains(name)) << name.toStdString();
    }
    EXPECT_EQ(p.dm()->query(QStringLiteral("qryUsuarios"))->param(QStringLiteral("codStr")).debugText(),
              QStringLiteral("0042"));
    EXPECT_EQ(qrv::test::filho<QLabel>(*fPrincipal, "Label16")->text(), QStringLiteral("0"));
}
