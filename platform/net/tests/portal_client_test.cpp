// The portal client against the stand-in portal on loopback.
#include "net/portal_client.h"
#include "tests/support/test_app.h"
#include "tests/support/test_portal.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qrv;
using qrv::test::TestPortal;

namespace {

const QString kNome = QStringLiteral("0042-2024-3-5-14-7-9-123.pdf");

// The client waits on a Qt event loop, so the application object is requested before each test.
struct PortalClientTest : ::testing::Test {
    void SetUp() override { qrv::test::coreApp(); }
};

// Sends 200000 bytes, compares what the portal recorded with what was passed in, then fetches the
// same name and compares the bytes. Reading the portal's record separately catches a wrong path or
// field name that a round trip alone could miss.
TEST_F(PortalClientTest, UploadsTheFieldOverVerifiedHttpsAndDownloadsItBack)
{
    TestPortal portal;
    net::PortalClient c(portal.config());
    std::vector<std::pair<qint64, qint64>> passos;
    QObject::connect(&c, &net::PortalClient::progresso, [&](qint64 f, qint64 t) { passos.emplace_back(f, t); });
    const QByteArray dados(200000, 'x');
    EXPECT_EQ(c.envia(kNome, dados, QStringLiteral("application/octet-stream")), QString());
    ASSERT_FALSE(passos.empty());
    // The last progress report must have done equal to total, so that a bar ends full.
    EXPECT_EQ(passos.back().first, passos.back().second);

    const auto reqs = portal.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0][QStringLiteral("path")].toString(), QStringLiteral("/Anexos.php"));
    EXPECT_EQ(reqs[0][QStringLiteral("field")].toString(), QStringLiteral("arquivo"));
    EXPECT_EQ(reqs[0][QStringLiteral("filename")].toString(), kNome);
    EXPECT_EQ(reqs[0][QStringLiteral("contentType")].toString(), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(reqs[0][QStringLiteral("size")].toInt(), dados.size());

    QString erro;
    const auto volta = c.baixa(kNome, &erro);
    ASSERT_TRUE(volta) << erro.toStdString();
    EXPECT_EQ(*volta, dados);
    // This name differs from the stored one only in its last number, 124 instead of 123, so the
    // portal has nothing to return. The error text is required as well as the missing value.
    EXPECT_FALSE(c.baixa(QStringLiteral("0042-2024-3-5-14-7-9-124.pdf"), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(PortalClientTest, FailuresAreReportedWithTheirText)
{
    // One way to fail: how the client's configuration is derived from the portal's, how the portal
    // behaves, and whether it is stopped before the calls.
    struct Caso {
        const char *nome;
        std::function<net::PortalConfig(TestPortal &)> config;
        TestPortal::Options options;
        bool parar;
    };
    // The options give plain HTTP first and the forced status second, so {false, 500} is an HTTPS
    // portal answering 500. Clearing caFile leaves only the system's certificates, which do not
    // vouch for the test portal.
    const std::vector<Caso> casos{
        {"untrusted certificate", [](TestPortal &p) { auto c = p.config(); c.caFile.clear(); return c; }, {}, false},
        {"error status", [](TestPortal &p) { return p.config(); }, {false, 500}, false},
        {"portal stopped", [](TestPortal &p) { return p.config(); }, {}, true},
        {"https against a plain portal", [](TestPortal &p) { auto c = p.config(); c.plainHttp = false; return c; }, {true, 0}, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TestPortal portal(caso.options);
        net::PortalClient c(caso.config(portal));
        // Stopped only after the client has taken its configuration, so the address is a real one
        // where nobody answers any more.
        if (caso.parar)
            portal.stop();
        EXPECT_FALSE(c.envia(kNome, "abc", QStringLiteral("plain/text")).isEmpty());
        QString erro;
        EXPECT_FALSE(c.baixa(kNome, &erro));
        EXPECT_FALSE(erro.isEmpty());
        // A reported failure must also leave no stored file behind, in each of the cases.
        EXPECT_FALSE(QFile::exists(portal.filesDir() + QLatin1Char('/') + kNome));
    }
}

TEST_F(PortalClientTest, PlainHttpOnlyWhenTheSettingAllowsIt)
{
    TestPortal portal({true, 0});
    net::PortalClient c(portal.config());
    // Makes sure the plain transfer is really what the next two calls exercise.
    ASSERT_TRUE(c.config().plainHttp);
    EXPECT_EQ(c.envia(kNome, "abc", QStringLiteral("plain/text")), QString());
    EXPECT_EQ(c.baixa(kNome).value_or(QByteArray()), QByteArray("abc"));
}

} // namespace
