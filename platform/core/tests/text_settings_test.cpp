/*
 * Checks the conversions and stores that text passes through: code page 1252 bytes, a registry
 * kept in an ini file, the machine's settings file, and named SQL parameters. The tests of stored
 * data write into a temporary directory and read back through a fresh object, so the values must
 * come from the file and not from memory.
 */
#include "core/cp1252.h"
#include "core/machine_settings.h"
#include "db/params.h"
#include "core/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qrv;

TEST(Cp1252, RoundTripsEveryByteAndMapsTheHighRange)
{
    // Windows-1252 leaves a few bytes, such as 0x81, without a character; they too must survive
    // the trip both ways.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(toCp1252(QString::fromUtf8("ç ã é º €")), QByteArray("\xE7 \xE3 \xE9 \xBA \x80"));
    EXPECT_EQ(fromCp1252(QByteArray("\x93\x94\x96")), QString::fromUtf8("“”–"));
    // A character outside the code page becomes a question mark and cannot be recovered, so
    // fitsCp1252 is the way to find out beforehand.
    EXPECT_EQ(toCp1252(QString::fromUtf8("a✓b")), QByteArray("a?b"));
    EXPECT_FALSE(fitsCp1252(QString::fromUtf8("✓")));
}

TEST(Registry, KeysAreNotCaseSensitiveAndPersist)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("reg.ini"));
    {
        Registry r(file);
        // With false a key that does not exist is not created, and the result tests as false.
        EXPECT_FALSE(r.openKey(QStringLiteral("\\SOFTWARE\\QRV3\\"), false));
        auto k = r.openKey(QStringLiteral("\\SOFTWARE\\QRV3\\"), true);
        ASSERT_TRUE(k);
        k->writeString(QStringLiteral("Servidor"), QStringLiteral("db.example"));
        k->writeString(QStringLiteral("STR"), QStringLiteral("3"));
    }
    // The block above has ended, so the first Registry and its key are destroyed before the file
    // is opened again.
    Registry again(file);
    auto k = again.openKey(QStringLiteral("\\Software\\QRV3\\"), false);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->readString(QStringLiteral("servidor")), QStringLiteral("db.example"));
    EXPECT_EQ(k->readString(QStringLiteral("STR")), QStringLiteral("3"));
    EXPECT_FALSE(k->valueExists(QStringLiteral("Porta")));
    // A missing value reads as an empty string; only valueExists tells the two apart.
    EXPECT_EQ(k->readString(QStringLiteral("Porta")), QString());
}

TEST(MachineSettings, SaveLoadKeepsValuesAndOwnerOnlyMode)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.conf"));
    MachineSettings m;
    m.defaultServer = QStringLiteral("central.example");
    m.dbPassword = QStringLiteral("s3gr3d0");
    m.passwordKey = QStringLiteral("chave");
    m.dbTls = true;
    ASSERT_TRUE(m.save(file));
    // The file holds the database password. The mask keeps just the group and other read bits, so
    // the owner's own permissions do not affect the check.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    auto back = MachineSettings::load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->defaultServer, m.defaultServer);
    EXPECT_EQ(back->dbPassword, m.dbPassword);
    // Never set above: the default user name has to come through the save and load.
    EXPECT_EQ(back->dbUser, QStringLiteral("socios"));
    EXPECT_TRUE(back->dbTls);
    EXPECT_FALSE(MachineSettings::load(dir.filePath(QStringLiteral("missing.conf"))));
}

// One server stays the default; several are written by hand, in order.
TEST(MachineSettings, OtherServersAreAListInOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.conf"));
    // The file closes when f goes out of scope, so each load sees the whole text. Truncation
    // matters because the last text is shorter than the one before it. A failed assertion here
    // leaves only the lambda, not the test.
    const auto escreve = [&](const QByteArray &text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    escreve("[database]\ndefaultServer=central.example\n");
    auto m = MachineSettings::load(file);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->defaultServer, QStringLiteral("central.example"));
    EXPECT_TRUE(m->otherServerList().isEmpty());
    escreve("[database]\ndefaultServer=no1.example\notherServers=no2.example:3307, no3.example\n");
    m = MachineSettings::load(file);
    ASSERT_TRUE(m);
    // The comma separates entries, the space after it is dropped, and a port stays with its
    // server.
    EXPECT_EQ(m->otherServerList(), (QStringList{QStringLiteral("no2.example:3307"), QStringLiteral("no3.example")}));
    escreve("[database]\notherServers=so.example\n");
    EXPECT_EQ(MachineSettings::load(file)->otherServerList(), QStringList{QStringLiteral("so.example")});
    // Here m still holds the two servers loaded earlier, so saving replaces so.example and the
    // reload must return both.
    ASSERT_TRUE(m->save(file));
    EXPECT_EQ(MachineSettings::load(file)->otherServerList(), m->otherServerList());
}

// Names are not case-sensitive, a second set replaces the value in its
// place, and many names are found as fast as a few.
TEST(Params, NamesFoundWhateverTheirCaseAndCount)
{
    // Names are kept in lower case without the leading colon: "Cod" becomes cod and ":dia" becomes
    // dia.
    db::Params p{{QStringLiteral("Cod"), QStringLiteral("0042")}, {QStringLiteral(":dia"), 3}};
    p.set(QStringLiteral("COD"), QStringLiteral("0043"));
    EXPECT_EQ(p.names(), (QStringList{QStringLiteral("cod"), QStringLiteral("dia")}));
    EXPECT_EQ(std::get<QString>(p.value(QStringLiteral("cod")).storage()), QStringLiteral("0043"));
    EXPECT_TRUE(p.contains(QStringLiteral("DIA")));
    EXPECT_FALSE(p.contains(QStringLiteral("nome")));
    // An absent name yields a null value, not an error.
    EXPECT_TRUE(p.value(QStringLiteral("nome")).isNull());
    for (int i = 0; i < 40000; ++i)
        p.set(QStringLiteral("v%1").arg(i), i);
    // The 40000 new names plus cod and dia.
    EXPECT_EQ(p.names().size(), 40002);
    EXPECT_EQ(std::get<std::int64_t>(p.value(QStringLiteral("V39999")).storage()), 39999);
}

TEST(Params, NamedMarkersOutsideLiteralsOnly)
{
    // The escaped quote does not end its string, so :y stays text, and the line comment ends at
    // the newline, so :codStr after it counts. A repeated name is listed once per question mark,
    // because values are bound by position.
    const auto p = db::toPositional(QStringLiteral(
        "SELECT ':x', `a:b`, \"q\\\":y\" FROM t -- :c\nWHERE a=:codStr AND b=:Id /* :z */ AND c=:codstr AND t='10:30'"));
    EXPECT_EQ(p.names, (QStringList{QStringLiteral("codstr"), QStringLiteral("id"), QStringLiteral("codstr")}));
    EXPECT_TRUE(p.sql.contains(QStringLiteral("a=? AND b=? /* :z */ AND c=?")));
    EXPECT_TRUE(p.sql.contains(QStringLiteral("'10:30'")));

    // Starting with SELECT is not enough to count as a read: the incRecS call and the locking FOR
    // UPDATE are both expected to be false.
    struct Case { const char *sql; bool read; };
    const Case cases[] = {
        {"SELECT * FROM DADOS", true}, {"  select 1", true}, {"SHOW TABLES", true},
        {"SELECT incRecS(:c) AS recibo", false}, {"SELECT recibo FROM Config FOR UPDATE", false},
        {"INSERT INTO Log VALUES (1)", false}, {"UPDATE vCaixa SET caixa=caixa+1", false},
        {"DELETE FROM t", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::isReadOnlyStatement(QString::fromLatin1(c.sql)), c.read) << c.sql;
}
