// Consent term texts and raffle cards against the real schema.
#include "members/engine/sorteio.h"
#include "members/engine/tests/support.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>
#include <thread>

using namespace qrv;
using namespace qrv::members;
using namespace qrv::members::test;
using qrv::test::sharedServer;

namespace {

// What the raffle dialog does: the cards read, each question asked, the
// writes as answered, then what they tell.
Resultado<Cartelas> emite(db::Connection &c, int socio, bool balcao, bool sindical, Prompt &p)
{
    // Reading and issuing are separate steps with the questions between them, so the table may
    // change while the user is thinking; the issue has to cope with that.
    auto pedidas = leCartelas(c, socio, balcao, sindical);
    if (!pedidas)
        return recusa(pedidas.mensagem());
    // Taken by reference, because the answer is stored in the list that goes on to the issue. A
    // card without a question keeps its cancelar as read.
    for (CartelaPedida &pedida : *pedidas)
        if (!pedida.pergunta.isEmpty())
            pedida.cancelar = p.confirm(pedida.pergunta);
    auto r = emiteCartelas(c, sessao(), socio, *pedidas);
    if (r)
        for (const QString &aviso : r->avisos)
            p.message(aviso);
    return r;
}

class SorteioTest : public ::testing::Test {
protected:
    // TRUNCATE also restarts the automatic numbering, which the tests count on when they expect
    // cards 1 and 2. The member is deleted and inserted again so that each test starts from the
    // same row.
    void SetUp() override
    {
        qrv::test::coreApp();
        sharedServer().exec(QStringLiteral("TRUNCATE SOCIOS2.INCSORTEIO; DELETE FROM SOCIOS2.DADOS WHERE id = 5; "
                                           "INSERT INTO SOCIOS2.DADOS (id, cod, nome) VALUES (5, '0042', 'JOSE')"));
        c = estacao();
    }
    std::unique_ptr<db::Connection> c;
    const int socio = 5;
};

TEST_F(SorteioTest, DateLineIsPortugueseWhateverTheLocale)
{
    // Holds the default locale in force so it can be put back at the end; failed EXPECT checks do
    // not leave the function, so the restore is still reached.
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    // Under the C locale the month would read March, so the Portuguese name cannot come from the
    // default. The day is padded to two digits: 5 becomes 05.
    EXPECT_EQ(linhaDaData(QStringLiteral("VILA NOVA"), QStringLiteral("TV"), QDate(2024, 3, 5)),
              QStringLiteral("VILA NOVA-TV, 05 de março de 2024"));
    EXPECT_EQ(linhaDaData(QStringLiteral("SÃO JOÃO"), QStringLiteral("TV"), QDate(2024, 12, 25)),
              QStringLiteral("SÃO JOÃO-TV, 25 de dezembro de 2024"));
    QLocale::setDefault(antes);
    // Slash, backslash and line break each become one space, as they would split or spoil a file
    // name.
    EXPECT_EQ(nomeDeArquivoSeguro(QStringLiteral("Termo A/B\\C\nD.pdf")), QStringLiteral("Termo A B C D.pdf"));
}

TEST_F(SorteioTest, FirstIssueNumbersBothCardsAndCancelThenReissueKeepsTheNumber)
{
    ScriptedPrompt p;
    // No card exists yet, so nothing is asked and both are numbered in order, 1 for balcão and 2
    // for sindical.
    auto r = emite(*c, socio, true, true, p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->balcao, 1);
    EXPECT_EQ(r->sindical, 2);
    EXPECT_TRUE(p.questions.isEmpty());

    // Yes to the question about an existing card cancels it, and nothing is printed in that round.
    p.answerNext(Answer::Yes);
    r = emite(*c, socio, true, false, p);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->algumaImpressa());
    EXPECT_EQ(p.messages, QStringList{QStringLiteral("Cartela Sócio Balcão excluída!")});
    // The message says excluída, yet the row stays with status 1; that is how the number can be
    // found again.
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO"), QStringLiteral("id = 1 AND status = 1")), 1);

    r = emite(*c, socio, true, false, p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->balcao, 1);
    // Still two rows: the reissue revived row 1 and did not insert a third.
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO")), 2);

    // No keeps the cards, which come back with the numbers they had and both rows at status 0.
    p.answerNext(Answer::No);
    r = emite(*c, socio, true, true, p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->balcao, 1);
    EXPECT_EQ(r->sindical, 2);
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO"), QStringLiteral("status = 0")), 2);

    EXPECT_EQ(emite(*c, socio, false, false, p).mensagem(), QStringLiteral("Você deve escolher um tipo de cartela!"));
}

TEST_F(SorteioTest, ChangesMadeElsewhereAreRefusedAndWriteNothing)
{
    ScriptedPrompt p;
    ASSERT_TRUE(emite(*c, socio, true, false, p));
    // Cancelled at another workstation while this one asked.
    PromptComAcao q;
    // Runs after the cards were read and before the answer is given, exactly the gap in which
    // another workstation can step in.
    q.antes = [](const QString &) { sharedServer().exec(QStringLiteral("UPDATE SOCIOS2.INCSORTEIO SET status = 1")); };
    q.answerNext(Answer::No);
    const auto r = emite(*c, socio, true, true, q);
    EXPECT_EQ(r.mensagem(), kCartelaConcorrente);
    // The sindical card was also asked for and had no row yet; a count of 1 shows that the refusal
    // held back that insert too.
    EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO")), 1);
}

TEST_F(SorteioTest, TwoWorkstationsIssuingOneCardLeaveOneRow)
{
    // Which thread gets ahead depends on timing, so the race is run five times, each from an empty
    // card table.
    for (int vez = 0; vez < 5; ++vez) {
        sharedServer().exec(QStringLiteral("TRUNCATE SOCIOS2.INCSORTEIO; DELETE FROM SOCIOS2.DADOS WHERE id = 5; "
                                           "INSERT INTO SOCIOS2.DADOS (id, cod, nome) VALUES (5, '0042', 'JOSE')"));
        // Sized before the threads start: each writes its own element, and the texts are read
        // after the joins, so no lock is needed.
        std::vector<QString> mensagens(2);
        std::vector<std::thread> ts;
        // A starting gate: each thread connects first and then spins until both have arrived, so
        // connection time does not pull them apart.
        std::atomic<int> prontas{0};
        for (int i = 0; i < 2; ++i)
            ts.emplace_back([&, i] {
                auto e = estacao();
                ScriptedPrompt p;
                ++prontas;
                while (prontas < 2)
                    std::this_thread::yield();
                mensagens[i] = emite(*e, socio, true, true, p).mensagem();
            });
        for (auto &t : ts)
            t.join();
        // One row for each of the two card types; four would mean both stations had inserted.
        EXPECT_EQ(conta(QStringLiteral("SOCIOS2.INCSORTEIO")), 2);
        // Either station may lose, so both outcomes are allowed, but a database error text such as
        // a deadlock would fail here.
        for (const QString &m : mensagens)
            EXPECT_TRUE(m.isEmpty() || m == kCartelaConcorrente) << m.toStdString();
    }
}

TEST_F(SorteioTest, TermTextCarriesTheMemberAndTheUnion)
{
    // Filled by position, so the order must follow the struct's fields. The numbers differ from
    // one another, which makes swapped fields show up in the text.
    SocioDoTermo s{5, QStringLiteral("JOSE DA SILVA"), QStringLiteral("529.982.247-25"), QStringLiteral("123"),
                   QStringLiteral("RUA A"), QStringLiteral("SITIO B"), QStringLiteral("VILA NOVA"), QStringLiteral("77")};
    Entidades e{QStringLiteral("STR DE VILA NOVA"), QStringLiteral("1"), QStringLiteral("FEDERAÇÃO"), QStringLiteral("2"),
                QStringLiteral("TV"), QStringLiteral("CONFEDERAÇÃO")};
    const TextoTermo t = textoDoTermo(s, e, QStringLiteral("VILA NOVA"), QDate(2024, 3, 5));
    EXPECT_TRUE(t.mTexto.startsWith(QStringLiteral(
        "Através do presente instrumento, eu JOSE DA SILVA, inscrito(a) no CPF sob n° 529.982.247-25, identidade nº 123")));
    EXPECT_TRUE(t.mTexto.contains(QStringLiteral("município de VILA NOVA-TV na qualidade de Associado(a) do STR DE VILA NOVA, mat. Nº 77")));
    EXPECT_TRUE(t.mTexto2.endsWith(QStringLiteral("na sede do STR DE VILA NOVA")));
    EXPECT_EQ(t.mData, QStringLiteral("VILA NOVA-TV, 05 de março de 2024"));
    EXPECT_EQ(t.pdf, QStringLiteral("Termo JOSE DA SILVA.pdf"));
}

} // namespace

namespace {

TEST(AberturaDoSorteio, ChecksStopInOrderAndTheSaveRunsBeforeTheFieldChecks)
{
    // Passes all the checks; each case copies it and spoils the copy, so cases do not affect one
    // another.
    const CamposDoTermo completo{QStringLiteral("5"), QStringLiteral("529.982.247-25"), QStringLiteral("JOSE"),
                                 QStringLiteral("77"), QStringLiteral("RUA A"), QStringLiteral("VILA NOVA")};
    struct Caso {
        std::function<void(CamposDoTermo &)> muda;
        bool salva;
        const char *mensagem;
    };
    // Most cases spoil two fields at once, and the message tells which check comes first: id 0
    // with an empty CPF must complain about the member. The id and CPF checks stop before the
    // save, the others after it. A matrícula of one space counts as empty.
    const std::vector<Caso> casos{
        {[](CamposDoTermo &c) { c.idSocio = QStringLiteral("0"); c.cpf.clear(); }, false, "Você deve selecionar um sócio primeiro!"},
        {[](CamposDoTermo &c) { c.cpf = QStringLiteral("529.982.247-26"); c.nome.clear(); }, false, "Por favor, verifique o CPF!"},
        {[](CamposDoTermo &c) { c.nome.clear(); c.endereco.clear(); }, true, "Você deve informar o nome!"},
        {[](CamposDoTermo &c) { c.matricula = QStringLiteral(" "); c.endereco.clear(); }, true, "Você deve informar a matrícula!"},
        {[](CamposDoTermo &c) { c.endereco.clear(); c.municipio.clear(); }, true, "Você deve informar o endereço!"},
        {[](CamposDoTermo &c) { c.municipio.clear(); }, true, "Você deve informar o Municípo!"},
        {[](CamposDoTermo &) {}, true, ""},
    };
    for (const auto &caso : casos) {
        CamposDoTermo c = completo;
        caso.muda(c);
        ScriptedPrompt p;
        int salvou = 0;
        // The fields are passed as a function, which allows them to be read again after the save
        // has run.
        const auto pode = podeAbrirSorteio([&] { return c; }, [&] { ++salvou; });
        if (!pode)
            p.message(pode.mensagem());
        const bool abre = bool(pode);
        // An empty expected message, whose first character is the terminator, marks the case that
        // must open.
        EXPECT_EQ(abre, *caso.mensagem == 0) << caso.mensagem;
        EXPECT_EQ(salvou, caso.salva ? 1 : 0) << caso.mensagem;
        // Joining the messages makes a second, unexpected one fail the comparison.
        EXPECT_EQ(p.messages.join(QString()), QString::fromUtf8(caso.mensagem));
    }
}

} // namespace
