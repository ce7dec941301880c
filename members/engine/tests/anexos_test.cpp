// Attachments against the real schema and the portal's stand-in.
#include "members/engine/anexos.h"
#include "members/engine/tests/support.h"
#include "tests/support/test_app.h"
#include "tests/support/test_portal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::members;
using namespace qrv::members::test;
using qrv::test::sharedServer;
using qrv::test::TestPortal;

namespace {

// Fixed to the millisecond so the stored names can be written out in the tests. The parts of the
// name aren't padded: 14:07:09.123 becomes 14-7-9-123.
const QDateTime kMomento(QDate(2024, 3, 5), QTime(14, 7, 9, 123));

// The server is shared between tests, so SetUp puts back the rows they rely on. The chosen files
// and the cache folder live in a temporary directory that goes away with the fixture.
class AnexosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qrv::test::coreApp();
        // Attachments and employees are cleared whole, but among members just id 50 is replaced.
        // Member 50 and employee 60 belong to union '0042', the prefix expected in the stored
        // names.
        sharedServer().exec(QStringLiteral(
            "DELETE FROM SOCIOS2.ANEXOS; DELETE FROM Portal.ANEXOS; DELETE FROM Portal.Funcionarios;"
            "DELETE FROM SOCIOS2.DADOS WHERE id = 50;"
            "INSERT INTO SOCIOS2.DADOS (id, cod, nome) VALUES (50, '0042', 'JOSE DA SILVA');"
            "INSERT INTO Portal.Funcionarios (id, CodStr, Nome, Status) VALUES (60, '0042', 'MARIA', 0)"));
        c = estacao();
        // Just the path is set; the folder isn't created here, so attaching has to work without
        // it.
        pasta = escolhidos.path() + QStringLiteral("/AnexosQuorvane");
    }
    // Writes a file for the user to "choose" and returns its full path. The file is closed when f
    // goes out of scope, so its content is on disk before the caller uses it.
    QString escolhe(const QString &nome, const QByteArray &conteudo = "conteudo")
    {
        QFile f(escolhidos.path() + QLatin1Char('/') + nome);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    // An attachment of member 50 at kMomento. Calls that need another moment change the returned
    // copy.
    NovoAnexo socio(const QString &arquivo, bool termo = false) const
    {
        return {DonoAnexo::Socio, 50, termo, QStringLiteral("Contrato de arrendamento"), arquivo, kMomento};
    }
    std::unique_ptr<db::Connection> c;
    QTemporaryDir escolhidos;
    QString pasta;
};

TEST_F(AnexosTest, NamesAndTypes)
{
    EXPECT_EQ(nomeArmazenado(QStringLiteral("0042"), kMomento, QStringLiteral("/x/Contrato.PDF")),
              QStringLiteral("0042-2024-3-5-14-7-9-123.PDF"));
    // The extension is matched whatever its case. "jpg" is accepted but "jpeg" isn't, and a name
    // without an extension has no type.
    const std::vector<std::pair<const char *, std::optional<int>>> tipos{
        {"a.Jpg", 2}, {"a.PDF", 3}, {"a.xls", 4}, {"a.XLSX", 4}, {"a.doc", 5}, {"a.docx", 5}, {"a.KML", 6},
        {"a.exe", std::nullopt}, {"semextensao", std::nullopt}, {"a.jpeg", std::nullopt}};
    for (const auto &[nome, tipo] : tipos)
        EXPECT_EQ(tipoAnexo(QLatin1String(nome)), tipo) << nome;
    EXPECT_EQ(nomeArmazenado(QStringLiteral("0042"), kMomento, QStringLiteral("/x/Contrato.PDF"), DonoAnexo::Funcionario, 7),
              QStringLiteral("0042-2024-3-5-14-7-9-123-F7.PDF"));
    // The owner suffix is optional, and its number may go up to 4294967295, the largest unsigned
    // 32-bit value.
    for (const char *bom : {"0042-2024-3-5-14-7-9-123.pdf", "0042-2024-12-31-0-0-0-5.DOCX", "0042-2024-3-5-14-7-9-123-S17.pdf",
                            "0042-2024-3-5-14-7-9-123-F4294967295.kml"})
        EXPECT_TRUE(nomeArmazenadoValido(QLatin1String(bom))) << bom;
    // These break the pattern in different ways: a path before or after the name, a refused
    // extension, a missing milliseconds part, an unknown owner letter, or an owner letter with no
    // number.
    for (const char *mau : {"../x.pdf", "0042-2024-3-5-14-7-9-123.exe", "0042/2024-3-5-14-7-9-123.pdf",
                            "0042-2024-3-5-14-7-9.pdf", "", "0042-2024-3-5-14-7-9-123.pdf/../../a.pdf",
                            "0042-2024-3-5-14-7-9-123-X1.pdf", "0042-2024-3-5-14-7-9-123-S.pdf"})
        EXPECT_FALSE(nomeArmazenadoValido(QLatin1String(mau))) << mau;
    EXPECT_TRUE(pastaAnexos().endsWith(QStringLiteral("/AnexosQuorvane")));
}

TEST_F(AnexosTest, MemberAttachmentReachesThePortalWithItsRowAndCachedCopy)
{
    TestPortal portal;
    net::PortalClient cliente(portal.config());
    const auto r = anexa(*c, sessao(), cliente, pasta, socio(escolhe(QStringLiteral("Contrato.PDF"))));
    ASSERT_TRUE(r) << r.mensagem().toStdString();
    const auto reqs = portal.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0][QStringLiteral("path")].toString(), QStringLiteral("/Anexos.php"));
    EXPECT_EQ(reqs[0][QStringLiteral("field")].toString(), QStringLiteral("arquivo"));
    // The name sent to the portal ends in the row's own id, so that id has to be known before the
    // upload starts.
    const QString nome = QStringLiteral("0042-2024-3-5-14-7-9-123-S%1.PDF").arg(r->id);
    EXPECT_EQ(r->arquivo, nome);
    EXPECT_EQ(reqs[0][QStringLiteral("filename")].toString(), nome);
    EXPECT_EQ(reqs[0][QStringLiteral("contentType")].toString(), QStringLiteral("application/octet-stream"));
    const auto lista = anexos(*c, DonoAnexo::Socio, 50);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].tipo, 3);
    EXPECT_EQ(lista[0].descricao, QStringLiteral("Contrato de arrendamento"));
    EXPECT_TRUE(QFile::exists(pasta + QLatin1Char('/') + nome));

    // A refused type must leave the list as it was. The comparison stops at 24 characters, so the
    // rest of the message may vary.
    EXPECT_EQ(anexa(*c, sessao(), cliente, pasta, socio(escolhe(QStringLiteral("a.exe")))).mensagem().left(24),
              QStringLiteral("Tipo de arquivo não perm"));
    EXPECT_EQ(anexos(*c, DonoAnexo::Socio, 50).size(), 1u);
}

TEST_F(AnexosTest, OneConsentTermPerMemberNeverDeletedHere)
{
    TestPortal portal;
    net::PortalClient cliente(portal.config());
    const auto termo = anexa(*c, sessao(), cliente, pasta, socio(escolhe(QStringLiteral("t.pdf")), true));
    ASSERT_TRUE(termo);
    EXPECT_EQ(termo->descricao, kDescricaoTermo);
    EXPECT_TRUE(temTermo(*c, 50));
    // Cleared so that the empty list below speaks for the second term alone: it must be refused
    // before anything is uploaded.
    portal.clearRequests();
    NovoAnexo outro = socio(escolhe(QStringLiteral("t2.pdf")), true);
    // One second later, so the refusal can't come from two attachments sharing a moment.
    outro.momento = kMomento.addSecs(1);
    EXPECT_EQ(anexa(*c, sessao(), cliente, pasta, outro).mensagem(), kTermoJaAnexado);
    EXPECT_TRUE(portal.requests().empty());
    const auto excluiu = excluiAnexo(*c, sessao(), DonoAnexo::Socio, *termo, pasta);
    // Two separate answers: the call wasn't refused, yet its value is false, meaning the term was
    // not deleted. Its row and cached copy must both remain.
    ASSERT_TRUE(excluiu);
    EXPECT_FALSE(*excluiu);
    EXPECT_EQ(anexos(*c, DonoAnexo::Socio, 50).size(), 1u);
    EXPECT_TRUE(QFile::exists(pasta + QLatin1Char('/') + termo->arquivo));
}

// Three ways for an upload to fail, with one expected outcome: a refusal and no row left behind.
TEST_F(AnexosTest, FailedUploadsWriteNoRow)
{
    struct Caso {
        const char *nome;
        TestPortal::Options options;
        bool parar, semCa;
    };
    for (const Caso &caso : {Caso{"stopped", {}, true, false}, Caso{"500", {false, 500}, false, false},
                             Caso{"untrusted", {}, false, true}}) {
        SCOPED_TRACE(caso.nome);
        TestPortal portal(caso.options);
        auto cfg = portal.config();
        // Without the CA file the client has no ground to accept the test portal's certificate, so
        // the connection itself must fail.
        if (caso.semCa)
            cfg.caFile.clear();
        net::PortalClient cliente(cfg);
        // Stopped after the client took its configuration, so the client calls an address where
        // nothing answers any more.
        if (caso.parar)
            portal.stop();
        const auto r = anexa(*c, sessao(), cliente, pasta, socio(escolhe(QStringLiteral("Mapa.KML"))));
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.mensagem().startsWith(kErroEnvio));
        // The message must be longer than the fixed prefix, so the user also sees some detail of
        // the failure.
        EXPECT_GT(r.mensagem().size(), kErroEnvio.size());
        EXPECT_TRUE(anexos(*c, DonoAnexo::Socio, 50).empty());
    }
}

TEST_F(AnexosTest, DownloadOnceIntoTheCacheAndNeverKeepAnErrorPage)
{
    TestPortal portal;
    net::PortalClient cliente(portal.config());
    const auto a = anexa(*c, sessao(), cliente, pasta, socio(escolhe(QStringLiteral("Foto.Jpg"), "imagem")));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tipo, 2);
    // Attaching already left a cached copy; it is removed so that copiaLocal has to download.
    QFile::remove(pasta + QLatin1Char('/') + a->arquivo);
    portal.clearRequests();
    const auto caminho = copiaLocal(cliente, pasta, a->arquivo);
    ASSERT_TRUE(caminho) << caminho.mensagem().toStdString();
    QFile f(*caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("imagem"));
    // The second call finds the file in the cache, so the request count stays at 1.
    EXPECT_TRUE(copiaLocal(cliente, pasta, a->arquivo));
    EXPECT_EQ(portal.requests().size(), 1u);

    // A well-formed name the portal doesn't hold: the read is refused and the portal's error reply
    // must not be left in the cache as if it were the document.
    const QString ausente = QStringLiteral("0042-2024-3-5-14-7-9-999.pdf");
    EXPECT_EQ(copiaLocal(cliente, pasta, ausente).mensagem(), kErroLeitura);
    EXPECT_FALSE(QFile::exists(pasta + QLatin1Char('/') + ausente));
    portal.clearRequests();
    // A malformed name is refused before any request goes out, and the folder still holds just the
    // one good file.
    EXPECT_EQ(copiaLocal(cliente, pasta, QStringLiteral("../x.pdf")).mensagem(), kErroLeitura);
    EXPECT_TRUE(portal.requests().empty());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{a->arquivo});

    // An ordinary attachment can be deleted, unlike the term: its row and cached copy go, while
    // the portal's file stays.
    const auto excluiu = excluiAnexo(*c, sessao(), DonoAnexo::Socio, *a, pasta);
    ASSERT_TRUE(excluiu);
    EXPECT_TRUE(*excluiu);
    EXPECT_TRUE(anexos(*c, DonoAnexo::Socio, 50).empty());
    EXPECT_FALSE(QFile::exists(*caminho));
    EXPECT_TRUE(QFile::exists(portal.filesDir() + QLatin1Char('/') + a->arquivo));
}

TEST_F(AnexosTest, EmployeeFileGoesAsPlainTextOverHttps)
{
    TestPortal portal;
    net::PortalClient cliente(portal.config());
    ASSERT_FALSE(cliente.config().plainHttp);
    const NovoAnexo novo{DonoAnexo::Funcionario, 60, false, kDescricaoCarteira, escolhe(QStringLiteral("ctps.pdf")),
                         kMomento};
    const auto r = anexa(*c, sessao(), cliente, pasta, novo);
    ASSERT_TRUE(r) << r.mensagem().toStdString();
    // Employee files are announced with this exact text, unlike the application/octet-stream of
    // member files.
    EXPECT_EQ(portal.requests().at(0)[QStringLiteral("contentType")].toString(), QStringLiteral("plain/text"));
    const auto lista = anexos(*c, DonoAnexo::Funcionario, 60);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].descricao, kDescricaoCarteira);
    EXPECT_EQ(lista[0].tipo, 3);
}

// Both threads attach a term for the same member; one must win and the other be refused, leaving
// nothing behind. Five rounds are run because the interleaving differs from one to the next.
TEST_F(AnexosTest, TwoWorkstationsAttachingATermAtOnceStoreOneWithItsOneFile)
{
    TestPortal portal;
    const QString escolhidos[] = {escolhe(QStringLiteral("t0.pdf")), escolhe(QStringLiteral("t1.pdf"))};
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        sharedServer().exec(QStringLiteral("DELETE FROM SOCIOS2.ANEXOS"));
        // The portal outlives the rounds, so its folder is emptied for the file check at the end
        // to concern this round alone.
        QDir arquivos(portal.filesDir());
        for (const QString &f : arquivos.entryList(QDir::Files))
            arquivos.remove(f);
        // One slot per thread, read after the joins, so the results need no lock.
        std::vector<QString> mensagens(2);
        std::vector<int> erros(2, 0);
        std::atomic<int> prontos{0};
        std::vector<std::thread> ts;
        for (int i = 0; i < 2; ++i)
            ts.emplace_back([&, i] {
                auto e = estacao();
                net::PortalClient cliente(portal.config());
                const NovoAnexo novo = socio(escolhidos[i], true);
                ++prontos;
                // Waits until both threads have connected, so that the two calls to anexa overlap
                // as much as possible.
                while (prontos < 2) {
                }
                try {
                    mensagens[std::size_t(i)] = anexa(*e, sessao(), cliente, pasta, novo).mensagem();
                } catch (const db::Error &) {
                    erros[std::size_t(i)] = 1;
                }
            });
        for (auto &t : ts)
            t.join();
        // A lock conflict between the two must be settled inside anexa and not reach the caller as
        // a database error.
        EXPECT_EQ(erros[0] + erros[1], 0);
        QStringList ms{mensagens[0], mensagens[1]};
        // Either thread may win. The winner's message is empty and sorts first, which makes the
        // comparison independent of the order.
        ms.sort();
        EXPECT_EQ(ms, (QStringList{QString(), kTermoJaAnexado}));
        EXPECT_EQ(conta(QStringLiteral("SOCIOS2.ANEXOS"), QStringLiteral("idSocio = 50 AND termo = 1")), 1);
        // The one file on the portal is the stored row's.
        const QString arquivo =
            sharedServer().admin().scalar(QStringLiteral("SELECT arquivo FROM SOCIOS2.ANEXOS WHERE idSocio = 50")).toString();
        // Also proves that the refused attempt left no file of its own on the portal.
        EXPECT_EQ(arquivos.entryList(QDir::Files), QStringList{arquivo});
    }
}

} // namespace
