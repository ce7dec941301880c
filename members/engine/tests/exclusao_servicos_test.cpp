// Member removal and the services of a member against the real schema.
#include "members/engine/exclusao.h"
#include "members/engine/servicos.h"
#include "tests/support/uniao_fixture.h"

using namespace qrv;
using namespace qrv::members;

namespace {

using ExclusaoSocioTest = qrv::members::test::UniaoTest;

TEST_F(ExclusaoSocioTest, StoresTheReasonAndTheDateOnceAndLogs)
{
    const std::uint64_t id = socio(0);
    // Taken before any call, to show later that a removal leaves the member's name, CPF,
    // registration and dues flag as they were.
    const QString antes = valor(QStringLiteral("SELECT CONCAT_WS('|', nome, cpf, matricula, inadimplente) FROM DADOS "
                                               "WHERE cod = :cod")).toString();
    // Each refusal is provoked alone: here the reason is valid and the date null, next the date is
    // valid and the reason is -1. The status must still be A after both.
    EXPECT_EQ(excluiSocio(*conn, sessao, id, 1, qrv::nullDate(), QStringLiteral("JOSE")).mensagem(),
              QString::fromUtf8("Informe a data da exclusão!"));
    EXPECT_EQ(excluiSocio(*conn, sessao, id, -1, QDate(2024, 3, 15), QStringLiteral("JOSE")).mensagem(),
              QString::fromUtf8("Informe o motivo da Exclusão!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM DADOS WHERE cod = :cod")).toString(), QStringLiteral("A"));

    // The spaces around the name are deliberate: the log is expected to hold it trimmed.
    ASSERT_TRUE(excluiSocio(*conn, sessao, id, 1, QDate(2024, 3, 15), QStringLiteral(" JOSE DA SILVA ")));
    // Reason 1 is stored as the letter M, and the chosen day goes into modificacao with the time
    // at midnight.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(status, ' ', modificacao) FROM DADOS WHERE cod = :cod")).toString(),
              QStringLiteral("M 2024-03-15 00:00:00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', nome, cpf, matricula, inadimplente) FROM DADOS "
                                   "WHERE cod = :cod")).toString(),
              antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '|', modulo, '|', dados) FROM Log WHERE codstr = :cod")).toString(),
              QString::fromUtf8("Excluiu|Sócios|JOSE DA SILVA"));

    // A second connection plays another workstation with a different reason and a later date.
    // Reason 0 would store F, so a status still at M and a single log row show that the first
    // removal stands.
    auto outra = conecta();
    EXPECT_EQ(excluiSocio(*outra, sessao, id, 0, QDate(2024, 3, 16), QStringLiteral("JOSE")).mensagem(),
              QString::fromUtf8("Este sócio já foi excluído."));
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM DADOS WHERE cod = :cod")).toString(), QStringLiteral("M"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")), 1);
}

TEST_F(ExclusaoSocioTest, ReasonLetters)
{
    // Index 4 is one past the last reason and gives an empty string.
    EXPECT_EQ((QStringList{letraExclusao(0), letraExclusao(1), letraExclusao(2), letraExclusao(3), letraExclusao(4)}),
              (QStringList{QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("O"), QString()}));
}

// Each test starts with three services for one member: 5 March, 6 March and one without a date.
// The expected counts below rest on these three.
class ServicosTest : public qrv::members::test::UniaoTest {
protected:
    void SetUp() override
    {
        UniaoTest::SetUp();
        membro = socio(0);
        // The kind has to exist first, because cadastraServico refuses a kind of 0 and the
        // services below need its id.
        tipo = admin().exec(QStringLiteral("INSERT INTO TipoServicos (servico, status) VALUES ('ASSESSORIA JURIDICA', 0)")).insertId;
        for (const QDateTime &d : {QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QDateTime(QDate(2024, 3, 6), QTime(9, 0))})
            ASSERT_TRUE(cadastraServico(*conn, sessao, membro, tipo, d, QStringLiteral("OBS")));
        ASSERT_TRUE(cadastraServico(*conn, sessao, membro, tipo, std::nullopt, QString()));
    }
    // The same filter must go to both sqlServicos and parametrosFiltro, since one writes the
    // condition and the other binds its values. A quem of 0 means the member made in SetUp.
    int lista(const FiltroServicos &f, std::uint64_t quem = 0)
    {
        db::Params p{{QStringLiteral("idSocio"), quem ? quem : membro}, {QStringLiteral("codstr"), cod}};
        parametrosFiltro(p, f);
        return int(conn->select(sqlServicos(f), p).rows.size());
    }
    std::uint64_t membro = 0, tipo = 0;
};

TEST_F(ServicosTest, FilterByDayPeriodOrNone)
{
    // A start without an end means that single day, so only the service of 5 March is found.
    EXPECT_EQ(lista({QDate(2024, 3, 5), QDate()}), 1);
    EXPECT_EQ(lista({QDate(2024, 3, 5), QDate(2024, 3, 6)}), 2);
    EXPECT_EQ(lista({QDate(), QDate()}), 3);
    // An end without a start does not filter: all three come back, the undated one included.
    EXPECT_EQ(lista({QDate(), QDate(2024, 3, 6)}), 3);
    EXPECT_EQ(lista({qrv::nullDate(), qrv::nullDate()}), 3);
    // A period leaves out the undated service even when it spans the whole year, hence 2 and not
    // 3.
    EXPECT_EQ(lista({QDate(2024, 1, 1), QDate(2024, 12, 31)}), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Servicos WHERE codStr = :cod AND data IS NULL")), 1);
}

TEST_F(ServicosTest, RecordingNeedsAKindAndDeletionIsOnce)
{
    EXPECT_EQ(cadastraServico(*conn, sessao, membro, 0, std::nullopt, QString()).mensagem(),
              QString::fromUtf8("Você deve selecionar um Serviço!"));
    const std::uint64_t id = conn->scalar(QStringLiteral("SELECT MIN(id) FROM Servicos WHERE codStr = :c"),
                                          {{QStringLiteral("c"), cod}})
                                 .toULongLong();
    ASSERT_TRUE(excluiServico(*conn, sessao, id));
    // The row is already gone, so the repeat must report failure; 3 services less 1 leaves the 2
    // counted below.
    EXPECT_FALSE(excluiServico(*conn, sessao, id));
    EXPECT_EQ(lista({}), 2);
}

TEST(DataServico, ReadsInPortugueseWhateverTheLocale)
{
    EXPECT_EQ(dataServico(QDateTime(QDate(2024, 3, 5), QTime(10, 0))), QString::fromUtf8("05 de março de 2024, às 10:00h"));
    // A null date and time, as an undated service has, gives empty text.
    EXPECT_EQ(dataServico(QDateTime()), QString());
    EXPECT_EQ(perguntaExcluiServico(QStringLiteral("ASSESSORIA")), QString::fromUtf8("Você deseja excluir o Serviço ASSESSORIA?"));
}

} // namespace
