/*
 * Puts the login tables of the shared server back to a known seed before each test and gives the
 * test its own registry file, passed on through QRV_REGISTRY_FILE. The server outlives the tests,
 * so rows left by one test are cleared by the next SetUp, not by TearDown.
 */
#include "tests/support/login_fixture.h"

namespace qrv::test {

void LoginFixture::SetUp()
{
    // Must come before DmFixture::SetUp(), whose coreApp() would otherwise create a core
    // application, and guiApp() aborts when it finds one.
    guiApp();
    DmFixture::SetUp();
    novoRegistro();
    sharedServer().exec(QStringLiteral(
        "DELETE FROM SOCIOS2.Log; DELETE FROM SOCIOS2.Usa; DELETE FROM SOCIOS2.CONTROLE;"
        "DELETE FROM SOCIOS2.Config WHERE codstr <> '9999'; DELETE FROM COMUM.dbasico;"
        "UPDATE SOCIOS2.Logins SET vezes = 0; DELETE FROM SOCIOS2.Versao; INSERT INTO SOCIOS2.Versao VALUES (4042);"
        "INSERT INTO COMUM.dbasico (Cod, CodReg, Munnome, nome) VALUES "
        " (8101, 3, 'Vale Verde', 'STR de Vale Verde'), (8102, 3, 'Serra Alta', ''),"
        " (8103, 4, 'Rio Claro', NULL), (8104, 5, 'Campo Belo', 'STR Campo Belo'), (8105, 5, '  ', NULL);"
        "INSERT INTO SOCIOS2.Config (codstr, nome, offLine) VALUES "
        " ('8101', 'STR A', 0), ('8102', 'STR B', 0), ('8103', 'STR C', 1);"
        "INSERT INTO SOCIOS2.CONTROLE (codstr, vezes) VALUES ('8101', 5), ('8102', 5), ('8103', 9);"));
}

void LoginFixture::TearDown()
{
    DmFixture::TearDown();
    qunsetenv("QRV_REGISTRY_FILE");
}

// The password is encrypted by the server with settings.passwordKey, so settings must still hold
// the key the code under test uses. Returns the id the insert generated.
int LoginFixture::insereUsuario(const QString &codStr, const QString &nome, const QString &senha, bool master,
                                Marcas m, int aparencia)
{
    const db::ExecResult r = sharedServer().admin().exec(
        QStringLiteral("INSERT INTO SOCIOS2.Usa (codStr, nome, senha, master, p1, p2, p3, p4, p5, aparencia) "
                       "VALUES (:c, :n, AES_ENCRYPT(:s, :k), :m, :p1, :p2, :p3, :p4, :p5, :a)"),
        {{QStringLiteral("c"), codStr}, {QStringLiteral("n"), nome}, {QStringLiteral("s"), senha},
         {QStringLiteral("k"), settings.passwordKey}, {QStringLiteral("m"), master}, {QStringLiteral("p1"), m.p1},
         {QStringLiteral("p2"), m.p2}, {QStringLiteral("p3"), m.p3}, {QStringLiteral("p4"), m.p4},
         {QStringLiteral("p5"), m.p5}, {QStringLiteral("a"), aparencia}});
    return int(r.insertId);
}

void LoginFixture::novoRegistro()
{
    // The counter runs for the whole program, so a second call within a test moves from, say,
    // registro-1.ini to registro-2.ini and registroSTR() follows it.
    static int n = 0;
    registroPath = dir.filePath(QStringLiteral("registro-%1.ini").arg(++n));
    qputenv("QRV_REGISTRY_FILE", registroPath.toLocal8Bit());
}

int LoginFixture::conta(const QString &sql) { return sharedServer().admin().scalar(sql).toInt(); }

QString LoginFixture::registroSTR() const
{
    Registry r(registroPath);
    auto k = r.openKey(QStringLiteral("\\SOFTWARE\\QRV3\\"), false);
    // A key that cannot be opened reads the same as an empty value.
    return k ? k->readString(QStringLiteral("STR")) : QString();
}

} // namespace qrv::test
