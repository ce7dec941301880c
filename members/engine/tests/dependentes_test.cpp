// Dependants, their photos and the member's photo against the real schema.
#include "members/engine/dependentes.h"
#include "tests/support/uniao_fixture.h"

using namespace qrv;
using namespace qrv::members;

namespace {

class DependentesTest : public qrv::members::test::UniaoTest {
protected:
    // A new member for every test, so counts by idSocio begin at zero.
    void SetUp() override
    {
        UniaoTest::SetUp();
        membro = socio(0);
    }
    // The blank after the name and the unfilled CPF mask are deliberate: the log must show the
    // name trimmed, while the mask is accepted and stored as it stands.
    Dependente maria() const
    {
        Dependente d;
        d.nome = QStringLiteral("MARIA DA SILVA ");
        d.parentesco = QStringLiteral("FILHO(A)");
        d.cpf = QStringLiteral("   .   .   -  ");
        d.sexo = 1;
        d.nascimento = QDate(2010, 5, 4);
        return d;
    }
    // Counts the whole table, not just this member's rows, so it is only good for comparing before
    // and after. The name is pasted into the text because SQL cannot bind a table name as a
    // parameter.
    qlonglong linhas(const char *tabela)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
    }
    // The highest id is taken as the latest entry, so call it directly after the action it should
    // describe.
    QString ultimoLog()
    {
        return valor(QStringLiteral("SELECT CONCAT(acao, '|', modulo, '|', dados) FROM Log WHERE codstr = :cod "
                                    "ORDER BY id DESC LIMIT 1"))
            .toString();
    }
    std::uint64_t membro = 0;
};

TEST_F(DependentesTest, RefusalsComeInOrderAndWriteNothing)
{
    struct Caso {
        bool semSocio;
        int sexo;
        const char *nome;
        QDate nascimento;
        const char *mensagem;
    };
    // Each group of cases gets past the checks of the one before, which fixes the order: member,
    // sex, name, date. qrv::nullDate() counts as no date at all, whereas 1900-01-01 is a real date
    // outside the range and gets the other message.
    const Caso casos[] = {
        {true, -1, "", QDate(), "Primeiro Salve ou selecione o cadastro do Sócio!"},
        {false, -1, "", QDate(), "Informe o sexo do dependente!"},
        {false, 0, "  ", QDate(), "Informe o nome do dependente!"},
        {false, 0, "JOAO", QDate(), "Informe a data de nascimento!"},
        {false, 0, "JOAO", qrv::nullDate(), "Informe a data de nascimento!"},
        {false, 0, "JOAO", QDate(1949, 12, 31), "O campo Data Nascimento aceita só datas de 01/01/1950 a 01/01/2070."},
        {false, 0, "JOAO", QDate(1900, 1, 1), "O campo Data Nascimento aceita só datas de 01/01/1950 a 01/01/2070."},
        {false, 0, "JOAO", QDate(2070, 1, 2), "O campo Data Nascimento aceita só datas de 01/01/1950 a 01/01/2070."},
    };
    // Taken before the loop because the tables are not assumed to be empty.
    const qlonglong antes = linhas("DEPENDENTES") + linhas("Log") + linhas("AnexosG");
    for (const Caso &c : casos) {
        Dependente d;
        d.sexo = c.sexo;
        d.nome = QString::fromUtf8(c.nome);
        d.nascimento = c.nascimento;
        // A photo goes along with every refused record, so one stored in spite of the refusal
        // would show up in the AnexosG count.
        EXPECT_EQ(gravaDependente(*conn, sessao, c.semSocio ? 0 : membro, d, QByteArray("JPEG")).mensagem(),
                  QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(linhas("DEPENDENTES") + linhas("Log") + linhas("AnexosG"), antes);
    // The two ends of the range are dates a dependant may have.
    for (const QDate dia : {QDate(1950, 1, 1), QDate(2070, 1, 1)}) {
        Dependente d = maria();
        d.nascimento = dia;
        EXPECT_TRUE(gravaDependente(*conn, sessao, membro, d, std::nullopt)) << dia.toString().toStdString();
    }
}

TEST_F(DependentesTest, UpdateKeepsTheIdAndARemovedOneIsNotRevived)
{
    auto novo = gravaDependente(*conn, sessao, membro, maria(), std::nullopt);
    ASSERT_TRUE(novo);
    EXPECT_EQ(ultimoLog(), QStringLiteral("Cadastrou|Dependentes|MARIA DA SILVA"));
    Dependente d = maria();
    // The id turns the second store into an update: the same id comes back and the member still
    // has a single row.
    d.id = *novo;
    d.nascimento = QDate(2011, 6, 7);
    auto atualizado = gravaDependente(*conn, sessao, membro, d, std::nullopt);
    ASSERT_TRUE(atualizado);
    EXPECT_EQ(*atualizado, *novo);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DEPENDENTES WHERE idSocio = %1").arg(membro)), 1);
    // The date and the CPF are read as one text, which shows the new birth date and the mask with
    // its blanks intact.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(nascimento, cpf) FROM DEPENDENTES WHERE id = %1").arg(*novo)).toString(),
              QStringLiteral("2011-06-07   .   .   -  "));
    // An update is logged as 'Cadastrou' too, hence two entries for one dependant.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod AND acao = 'Cadastrou'")), 2);

    // Removed at another workstation, then saved here.
    auto outra = conecta();
    // d still carries the id after this. Saving it again must neither bring the row back nor store
    // the photo sent with it, and a second removal reports failure.
    ASSERT_TRUE(excluiDependente(*outra, sessao, *novo));
    EXPECT_EQ(ultimoLog(), QStringLiteral("Excluiu|Dependentes|MARIA DA SILVA"));
    EXPECT_FALSE(gravaDependente(*conn, sessao, membro, d, QByteArray("JPEG")));
    EXPECT_FALSE(excluiDependente(*conn, sessao, *novo));
    // Removal marks the row with status 1 and keeps it; sqlDependentes() then leaves it out of the
    // list.
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM DEPENDENTES WHERE id = %1").arg(*novo)).toInt(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AnexosG WHERE idG = %1").arg(*novo)), 0);
    EXPECT_TRUE(conn->select(sqlDependentes(), {{QStringLiteral("idSocio"), membro}}).rows.empty());
}

TEST_F(DependentesTest, PhotosKeepOneRowEachAndClearingKeepsTheRow)
{
    // Two dependants with different photos, so that a photo filed under the wrong one would be
    // noticed.
    auto listado = gravaDependente(*conn, sessao, membro, maria(), QByteArray("FOTO-A"));
    ASSERT_TRUE(listado);
    Dependente novo = maria();
    novo.nome = QStringLiteral("JOAO");
    novo.sexo = 0;
    auto segundo = gravaDependente(*conn, sessao, membro, novo, QByteArray("FOTO-B"));
    ASSERT_TRUE(segundo);
    EXPECT_EQ(fotoDependente(*conn, *listado), QByteArray("FOTO-A"));
    EXPECT_EQ(fotoDependente(*conn, *segundo), QByteArray("FOTO-B"));

    ASSERT_TRUE(gravaFotoDependente(*conn, sessao, *listado, QByteArray("FOTO-C")));
    EXPECT_EQ(fotoDependente(*conn, *listado), QByteArray("FOTO-C"));
    // An empty photo clears the column to NULL but keeps the row.
    ASSERT_TRUE(gravaFotoDependente(*conn, sessao, *listado, QByteArray()));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AnexosG WHERE idG = %1 AND anexo IS NULL").arg(*listado)), 1);
    // For an id with no dependant the call fails and must not leave an orphan photo row behind.
    EXPECT_FALSE(gravaFotoDependente(*conn, sessao, 999999, QByteArray()));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AnexosG WHERE idG = 999999")), 0);

    ASSERT_TRUE(gravaFotoSocio(*conn, sessao, membro, QByteArray("SOCIO-1")));
    // The second photo replaces the first: one row with foto = 1 remains and holds SOCIO-2.
    // Clearing it below works as it does for a dependant.
    ASSERT_TRUE(gravaFotoSocio(*conn, sessao, membro, QByteArray("SOCIO-2")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ANEXOS WHERE idSocio = %1 AND foto = 1").arg(membro)), 1);
    EXPECT_EQ(fotoSocio(*conn, membro), QByteArray("SOCIO-2"));
    ASSERT_TRUE(gravaFotoSocio(*conn, sessao, membro, QByteArray()));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ANEXOS WHERE idSocio = %1 AND foto = 1 AND anexo IS NULL")
                        .arg(membro)),
              1);
}

TEST_F(DependentesTest, CardCaptionComesFromTheLatestCardRow)
{
    auto id = gravaDependente(*conn, sessao, membro, maria(), std::nullopt);
    ASSERT_TRUE(id);
    // Without any card row the caption is the invitation to request one.
    EXPECT_EQ(legendaCartaoDependente(*conn, *id), QString::fromUtf8("Pedir Cartão"));
    // Inserted in this order, the row with status 3 is the newer one. A caption taken from the
    // first row would speak of status 1 and fail the check.
    for (int status : {1, 3})
        admin().exec(QStringLiteral("INSERT INTO CartoesDep (idDep, status) VALUES (:d, :s)"),
                     {{QStringLiteral("d"), *id}, {QStringLiteral("s"), status}});
    EXPECT_EQ(legendaCartaoDependente(*conn, *id), QString::fromUtf8("Cartão Despachado"));
}

} // namespace
