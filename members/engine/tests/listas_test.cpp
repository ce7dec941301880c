// The general list, its filters, layout and export, and the restore of a
// removed member, against the real schema.
#include "members/engine/listas.h"
#include "core/alterado.h"
#include "tests/support/uniao_fixture.h"
#include "spreadsheet/sheet_writer.h"

using namespace qrv;
using namespace qrv::members;

namespace {

// Builds member lists from a few known rows and compares names, order, columns, print layout and
// exported cells, then covers restoring a removed member and the card list. Tests insert rows
// through the admin connection and fill an EscolhaLista, which geraLista turns into lines; the
// export takes those lines together with the same choice. Line cells are read by position, with
// the name at 0, the activity at 9, the last paid month at 10 and the id at 12, so a change in
// column order breaks these checks.
class ListasTest : public qrv::members::test::UniaoTest {
protected:
    // A member of the union with the given columns (test-written names).
    std::uint64_t membro(const QString &nome, const QString &extra = QString(), const QString &valores = QString())
    {
        // The extra names and values go into the SQL text as written, so they must match in number
        // and order and carry their own quotes. Both are filled in by a single arg call, so a
        // percent sign in the first is not taken for a placeholder.
        return admin()
            .exec(QStringLiteral("INSERT INTO DADOS (cod, nome, status, inadimplente%1) VALUES (:cod, :nome, 'A', 1%2)")
                      .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                           valores.isEmpty() ? QString() : QStringLiteral(", ") + valores),
                  {{QStringLiteral("cod"), cod}, {QStringLiteral("nome"), nome}})
            .insertId;
    }
    QStringList nomes(const EscolhaLista &e)
    {
        // One entry per line and in list order, so the comparisons also check sorting, and a
        // member with several lines would appear several times.
        QStringList n;
        for (const auto &l : geraLista(*conn, sessao, e).linhas)
            n << l[0].toString();
        return n;
    }
    void hoje(const QString &dia)
    {
        // Fixes the server's current time for this connection's session, so ages and birthdays do
        // not depend on the day of the run.
        conn->exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:d)"), {{QStringLiteral("d"), dia}});
    }
    void mensalidade(std::uint64_t id, int ano, int mes, int deletado = 0)
    {
        admin().exec(QStringLiteral("INSERT INTO FINANCEIRO (idSocio, ano, mes, valor, data, Total, agrupador, str, deletado) "
                                    "VALUES (:id, :ano, :mes, 10.00, CURDATE(), 10.00, 0, :cod, :del)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("ano"), ano}, {QStringLiteral("mes"), mes},
                      {QStringLiteral("cod"), cod}, {QStringLiteral("del"), deletado}});
    }
};

TEST_F(ListasTest, FiltersFormOneTable)
{
    // On 2024-02-29 ANA turns 64, BETO is 34, and CAIO is 73 until the next day. ANA's leap-day
    // birth and CAIO's on 1 March test both edges of the birthday filters.
    membro(QStringLiteral("ANA"), QStringLiteral("sexo, localidade, nascimento"), QStringLiteral("1, 'SAO JOSE', '1960-02-29'"));
    membro(QStringLiteral("BETO"), QStringLiteral("sexo, localidade, nascimento"), QStringLiteral("0, 'CENTRO', '1990-02-28'"));
    const std::uint64_t caio =
        membro(QStringLiteral("CAIO"), QStringLiteral("sexo, localidade, nascimento"), QStringLiteral("0, 'CENTRO', '1950-03-01'"));
    admin().exec(QStringLiteral("INSERT INTO Atividades VALUES (:id, 2)"), {{QStringLiteral("id"), caio}});
    hoje(QStringLiteral("2024-02-29 10:00:00"));

    struct Caso {
        const char *nome;
        CampoFiltro filtro;
        QString valor;
        OpcaoLista opcao;
        bool doMes;
        int de, ate;
        QStringList esperado;
    };
    const QStringList todos = {QStringLiteral("ANA"), QStringLiteral("BETO"), QStringLiteral("CAIO")};
    // An upper age of 0 switches the age filter off, so 60 to 0 returns all three, while 60 to 70
    // keeps ANA alone. An unrecognised sex text selects the same as FEMININO, but an unknown
    // activity selects nobody. The value with quotes is compared as plain text and matches no
    // locality. The month's birthdays put BETO, born on the 28th, before ANA, born on the 29th,
    // against name order.
    const std::vector<Caso> casos = {
        {"feminino", CampoFiltro::Sexo, QStringLiteral("FEMININO"), OpcaoLista::Geral, false, 0, 0, {QStringLiteral("ANA")}},
        {"outro texto", CampoFiltro::Sexo, QStringLiteral("X"), OpcaoLista::Geral, false, 0, 0, {QStringLiteral("ANA")}},
        {"atividade desconhecida", CampoFiltro::Atividade, QStringLiteral("PESCADOR"), OpcaoLista::Geral, false, 0, 0, {}},
        {"atividade", CampoFiltro::Atividade, QString::fromUtf8("PROPRIETÁRIO(A) RURAL"), OpcaoLista::Geral, false, 0, 0,
         {QStringLiteral("CAIO")}},
        {"de 60 ate 0", CampoFiltro::Nenhum, QString(), OpcaoLista::Geral, false, 60, 0, todos},
        {"de 60 ate 70", CampoFiltro::Nenhum, QString(), OpcaoLista::Geral, false, 60, 70, {QStringLiteral("ANA")}},
        {"injecao", CampoFiltro::Localidade, QStringLiteral("X' OR '1'='1"), OpcaoLista::Geral, false, 0, 0, {}},
        {"localidade", CampoFiltro::Localidade, QStringLiteral("CENTRO"), OpcaoLista::Geral, false, 0, 0,
         {QStringLiteral("BETO"), QStringLiteral("CAIO")}},
        {"aniversario do dia", CampoFiltro::Nenhum, QString(), OpcaoLista::Aniversariantes, false, 0, 0, {QStringLiteral("ANA")}},
        {"aniversario do mes", CampoFiltro::Nenhum, QString(), OpcaoLista::Aniversariantes, true, 0, 0,
         {QStringLiteral("BETO"), QStringLiteral("ANA")}},
    };
    for (const auto &c : casos) {
        EscolhaLista e;
        e.filtro = c.filtro;
        e.valorFiltro = c.valor;
        e.opcao = c.opcao;
        e.aniversarioDoMes = c.doMes;
        e.idadeDe = c.de;
        e.idadeAte = c.ate;
        EXPECT_EQ(nomes(e), c.esperado) << c.nome;
    }
    // CENTRO is offered once although two members live there, and the values come sorted.
    EXPECT_EQ(valoresFiltro(*conn, cod, CampoFiltro::Localidade), (QStringList{QStringLiteral("CENTRO"), QStringLiteral("SAO JOSE")}));
    // The one activity offered is the one a member actually has.
    EXPECT_EQ(valoresFiltro(*conn, cod, CampoFiltro::Atividade), QStringList{QString::fromUtf8("PROPRIETÁRIO(A) RURAL")});
}

TEST_F(ListasTest, DelinquentListRecomputesTheStoredFlag)
{
    const std::uint64_t id = membro(QStringLiteral("DEVEDOR"), QStringLiteral("associacao"), QStringLiteral("'2020-01-01'"));
    // The preset contradicts the dues on purpose: a list that trusted the stored flag would put
    // this member under EmDia.
    poeFlag(id, 1); // stored as in good standing; no dues say otherwise
    EscolhaLista e;
    e.opcao = OpcaoLista::Inadimplentes;
    EXPECT_EQ(nomes(e), QStringList{QStringLiteral("DEVEDOR")});
    e.opcao = OpcaoLista::EmDia;
    EXPECT_TRUE(nomes(e).isEmpty());
}

TEST_F(ListasTest, ActivityLinesCountMembersAndLastPaidMonth)
{
    // Three activities give this member three lines, and the one without activities still gets a
    // line: four lines, but two members.
    const std::uint64_t tres = membro(QStringLiteral("ZECA"));
    for (int a : {0, 1, 3})
        admin().exec(QStringLiteral("INSERT INTO Atividades VALUES (:id, :a)"), {{QStringLiteral("id"), tres}, {QStringLiteral("a"), a}});
    const std::uint64_t nenhuma = membro(QStringLiteral("ZECA"));
    mensalidade(tres, 2024, 2);
    mensalidade(tres, 2024, 3);
    // May is later than March but deleted, so the last paid month stays 3/2024.
    mensalidade(tres, 2024, 5, 1); // deleted later month

    EscolhaLista e;
    e.colunas[static_cast<int>(Coluna::Atividade)] = true;
    e.colunas[static_cast<int>(Coluna::UltimaMensalidade)] = true;
    const Lista l = geraLista(*conn, sessao, e);
    ASSERT_EQ(l.linhas.size(), 4u);
    EXPECT_EQ(l.socios, 2);
    // Same names: the id keeps one member's lines together.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.linhas[i][12].toULongLong(), tres);
        EXPECT_EQ(l.linhas[i][10].toString(), QStringLiteral("3/2024"));
    }
    EXPECT_EQ(l.linhas[3][12].toULongLong(), nenhuma);
    // Without payments or activities the cells are empty text, and the line is still there.
    EXPECT_EQ(l.linhas[3][10].toString(), QString());
    EXPECT_EQ(l.linhas[3][9].toString(), QString());
    EXPECT_EQ(l.linhas[0][9].toString(), QStringLiteral("ASSALARIADO(A)"));
}

TEST_F(ListasTest, LayoutAndSlots)
{
    struct Caso {
        int n, linhas;
        double banda;
    };
    // Two slots share a line of height 5, rounded up: 13 slots need 7 lines and a frame of 35. The
    // band adds 1 once there is more than one line, giving 36, while a single line stays at 5.
    for (const Caso &c : {Caso{1, 1, 5}, Caso{2, 1, 5}, Caso{3, 2, 11}, Caso{13, 7, 36}}) {
        const Faixa f = faixaLista(c.n);
        EXPECT_EQ(f.linhas, c.linhas) << c.n;
        EXPECT_DOUBLE_EQ(f.alturaBanda, c.banda) << c.n;
        EXPECT_DOUBLE_EQ(f.alturaMoldura, c.linhas * 5.0) << c.n;
    }
    EscolhaLista todas;
    todas.colunas.fill(true);
    // The 12 columns are numbered from 2 to 13. The signature slot has a caption but no field, as
    // there is no stored value to print in it.
    const auto casas = casasLista(todas);
    ASSERT_EQ(casas.size(), 12u);
    EXPECT_EQ(casas.front().numero, 2);
    EXPECT_EQ(casas.front().legenda, QString::fromUtf8("Matrícula:"));
    EXPECT_EQ(casas.back().numero, 13);
    EXPECT_EQ(casas.back().legenda, QStringLiteral("Assinatura:"));
    EXPECT_TRUE(casas.back().campo.isEmpty());
}

TEST_F(ListasTest, ExportWritesChosenFields)
{
    const std::uint64_t id = membro(QStringLiteral("ANA"), QStringLiteral("cpf"), QStringLiteral("'111.444.777-35'"));
    mensalidade(id, 2024, 3);
    membro(QStringLiteral("BIA"));
    EscolhaLista e;
    e.colunas[static_cast<int>(Coluna::CPF)] = true;
    e.colunas[static_cast<int>(Coluna::UltimaMensalidade)] = true;
    spreadsheet::SheetRecord rec;
    {
        // The recorder must be in place before the sheet is created. The block ends both, the
        // sheet first, before rec is examined.
        spreadsheet::RecordingSheets guarda(rec);
        auto sheet = spreadsheet::Create(spreadsheet::skExcel, true, false);
        exportaLista(*sheet, geraLista(*conn, sessao, e), e);
    }
    // Nome is exported without being chosen; the chosen columns follow it.
    EXPECT_EQ(rec.cell(1, 1), QStringLiteral("Nome"));
    EXPECT_EQ(rec.cell(1, 2), QStringLiteral("CPF"));
    EXPECT_EQ(rec.cell(1, 3), QStringLiteral("Mensa"));
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(rec.isBold(1, c));
    EXPECT_EQ(rec.cell(2, 2), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(rec.cell(2, 3), QStringLiteral("3/2024"));
    EXPECT_EQ(rec.cell(3, 1), QStringLiteral("BIA"));
    // Nothing is written to the right of the last chosen column.
    EXPECT_TRUE(rec.cell(1, 4).isNull());
    int ajustes = 0;
    // The comparison counts as 0 or 1, so the sum is the number of AutoFit calls, which equals the
    // three columns.
    for (const auto &c : rec.calls)
        ajustes += c.op == QStringLiteral("AutoFit");
    EXPECT_EQ(ajustes, 3);
}

TEST_F(ListasTest, RestoreAppliesOnlyToTheRowSeen)
{
    const std::uint64_t id = membro(QStringLiteral("FALECIDO JOSE"), QStringLiteral("modificacao"),
                                    QStringLiteral("'2023-05-06 07:08:09'"));
    admin().exec(QStringLiteral("UPDATE DADOS SET status = 'F', inadimplente = 0 WHERE id = :id"), {{QStringLiteral("id"), id}});
    // A member with another removal status, who must not appear in the list for F.
    admin().exec(QStringLiteral("UPDATE DADOS SET status = 'M' WHERE id = :id"),
                 {{QStringLiteral("id"), membro(QStringLiteral("MUDOU"))}});

    const Comando k = comandoExcluidos(cod, QStringLiteral("F"));
    const auto r = conn->select(k.sql, k.params);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][3].toString(), QStringLiteral("FALECIDO"));
    EXPECT_EQ(r.rows[0][4].toDate(), QDate(2023, 5, 6));

    // Changed meanwhile at another computer: nothing written.
    const SocioExcluido visto{id, QStringLiteral("F"), QStringLiteral("FALECIDO JOSE")};
    admin().exec(QStringLiteral("UPDATE DADOS SET status = 'O' WHERE id = :id"), {{QStringLiteral("id"), id}});
    const auto recusado = restauraSocio(*conn, sessao, visto);
    EXPECT_FALSE(recusado);
    EXPECT_EQ(recusado.mensagem(), textoListaAlterada());
    // The refusal must not leave a log row either, which also lets the later log query expect a
    // single row.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Log WHERE codstr = :cod")), 0);

    admin().exec(QStringLiteral("UPDATE DADOS SET status = 'F' WHERE id = :id"), {{QStringLiteral("id"), id}});
    ASSERT_TRUE(restauraSocio(*conn, sessao, visto));
    // Status becomes A, while the flag stays 0 and the modification time keeps its old value.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(status, inadimplente, modificacao) FROM DADOS WHERE cod = :cod "
                                   "AND nome = 'FALECIDO JOSE'")).toString(),
              QStringLiteral("A02023-05-06 07:08:09"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(acao, '|', modulo, '|', dados) FROM Log WHERE codstr = :cod")).toString(),
              QString::fromUtf8("Restaurou|Sócios|FALECIDO JOSE"));
    EscolhaLista e;
    EXPECT_TRUE(nomes(e).contains(QStringLiteral("FALECIDO JOSE")));
}

} // namespace

namespace {

TEST_F(ListasTest, CardListByCardAndTerm)
{
    const std::uint64_t a = membro(QStringLiteral("A"));
    const std::uint64_t b = membro(QStringLiteral("B"));
    // A has a signed term and a card with status 2. B has a card with status 0 and no ANEXOS row,
    // which must give NAO and not drop B from the list.
    admin().exec(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, termo) VALUES (:id, 0, 1)"), {{QStringLiteral("id"), a}});
    admin().exec(QStringLiteral("INSERT INTO Cartoes (codStr, idSocio, status) VALUES (:c, :a, 2), (:c, :b, 0)"),
                 {{QStringLiteral("c"), cod}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
    auto linhas = [&](int opcao) {
        QStringList v;
        const Comando k = comandoListaCartoes(cod, opcao);
        // Joins the name and the two yes or no columns: A, SIM, SIM reads ASIMSIM.
        for (const auto &l : conn->select(k.sql, k.params).rows)
            v << l[2].toString() + l[3].toString() + l[4].toString();
        return v;
    };
    // Option 0 takes the member with both, option 1 the one with neither, and option 2 lists the
    // two in name order.
    EXPECT_EQ(linhas(0), QStringList{QStringLiteral("ASIMSIM")});
    EXPECT_EQ(linhas(1), QStringList{QStringLiteral("BNAONAO")});
    EXPECT_EQ(linhas(2), (QStringList{QStringLiteral("ASIMSIM"), QStringLiteral("BNAONAO")}));
}

} // namespace
