// The dues receipt's text lines and report texts.
#include "members/engine/recibo_mensalidade.h"
#include "tests/support/uniao_fixture.h"

#include <QLocale>
#include <map>

using namespace qrv;
using namespace qrv::members;

namespace {

// Fixed values from which the expected texts below can be worked out: member 1234, receipt 42,
// last row id 567, total 150.00.
DadosRecibo exemplo()
{
    DadosRecibo d;
    d.sindicato = QStringLiteral("STR DE TOLEDO");
    d.endereco = QStringLiteral("RUA A, 10");
    d.cep = QStringLiteral("85900-000");
    d.municipio = QStringLiteral("TOLEDO");
    d.cnpj = QStringLiteral("12.345.678/0001-95");
    d.idSocio = 1234;
    d.nome = QStringLiteral("JOSE DA SILVA");
    d.cpf = QStringLiteral("111.444.777-35");
    d.matricula = QStringLiteral("77");
    d.enderecoSocio = QStringLiteral("SITIO BOA VISTA");
    d.localidade = QStringLiteral("LINHA GAUCHA");
    d.recibo = 42;
    d.ultimoId = 567;
    d.total = Money::fromReais(150);
    d.listaMeses = QString::fromUtf8("Março Abril de 2024");
    d.formaCurta = QStringLiteral("De 03 ate 04/2024");
    d.data = QDate(2024, 3, 12);
    d.usuario = QStringLiteral("MARIA");
    return d;
}

TEST(ReciboTexto, LinesOfBothCopiesWhateverTheLocale)
{
    // A locale with a decimal point, so "150,00" below shows that the receipt does not follow the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const DadosRecibo d = exemplo();
    // Three copies still mean only two in text form, one means one, and no printing means none.
    EXPECT_EQ(copiasTexto(Vias::Tres), 2);
    EXPECT_EQ(copiasTexto(Vias::Uma), 1);
    EXPECT_EQ(copiasTexto(Vias::NaoImprimir), 0);
    // The time is passed in rather than read from the clock, so the authentication line can be
    // compared exactly.
    const QDateTime agora(QDate(2024, 3, 12), QTime(9, 5, 7));
    const QStringList l1 = linhasRecibo(d, 1, agora), l2 = linhasRecibo(d, 2, agora);
    ASSERT_EQ(l1.size(), 12);
    EXPECT_EQ(l1[3], QStringLiteral("Matricula: 77    REC. No: 000042"));
    EXPECT_EQ(l1[5], QStringLiteral("------------ 1 Via -------------"));
    EXPECT_EQ(l2[5], QStringLiteral("------------ 2 Via -------------"));
    EXPECT_TRUE(l1[7].endsWith(QStringLiteral("150,00")));
    EXPECT_EQ(l1[9], QStringLiteral("Valor Total:              150,00"));
    // Member in 6 digits, receipt in 6 and last row id in 7: 001234, 000042, 0000567. With the
    // label, two spaces and the time this makes 48 characters.
    EXPECT_EQ(l1[11], QStringLiteral("Autent.:0012340000420000567  12/03/2024 09:05:07"));
    EXPECT_EQ(l1[11].size(), 48);
    DadosRecibo longo = d;
    longo.matricula = QStringLiteral("1234567890");
    longo.nome = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA");
    // A short matricula is padded so that the line fills 32 columns; a long one is kept whole and
    // pushes the receipt number right. The name is cut instead, to stay within the 32.
    EXPECT_EQ(linhasRecibo(longo, 1, agora)[3], QStringLiteral("Matricula: 1234567890 REC. No: 000042"));
    EXPECT_EQ(linhasRecibo(longo, 1, agora)[4], QStringLiteral("Nome: MARIA APARECIDA DOS SANTOS"));
    QLocale::setDefault(QLocale::system());
}

TEST(ReciboTexto, ReportTextsByName)
{
    // Keyed by name, so the order in which the texts are returned does not matter; at() throws if
    // an expected name is absent.
    std::map<QString, QString> t;
    for (const auto &[nome, texto] : textosRpRecibo(exemplo()))
        t[nome] = texto;
    EXPECT_EQ(t.at(QStringLiteral("Memo4")), QString::fromUtf8("RECIBO Nº 00042"));
    EXPECT_EQ(t.at(QStringLiteral("Memo41")), QStringLiteral("Valor R$ 150,00"));
    // The amount in words ends with a space, which is part of the expected text.
    EXPECT_EQ(t.at(QStringLiteral("Memo16")), QStringLiteral("CENTO E CINQUENTA REAIS "));
    EXPECT_EQ(t.at(QStringLiteral("Memo13")), QString::fromUtf8("Autencicação: 0001234000042000000567"));
    // Member in 7 digits and receipt in 6 in both memos, but the last row id takes 9 digits in
    // Memo13 and 10 here. The two codes are therefore not interchangeable.
    EXPECT_EQ(t.at(QStringLiteral("Memo31")), QString::fromUtf8("Autencicação: 00012340000420000000567"));
    EXPECT_EQ(t.at(QStringLiteral("Memo50")), QStringLiteral("JOSE DA SILVA - CPF:111.444.777-35"));
    EXPECT_EQ(t.at(QStringLiteral("Memo29")), QString::fromUtf8("TOLEDO, 12 de março de 2024"));
    EXPECT_EQ(t.at(QStringLiteral("Memo56")), QString::fromUtf8("Usuário: MARIA"));
    EXPECT_EQ(bandasRpRecibo(Vias::Duas), (std::vector<std::pair<QString, bool>>{{QStringLiteral("PageHeader1"), true},
                                                                                {QStringLiteral("ReportSummary1"), false}}));
}

// Only these checks need the database; the text tests above work on a filled DadosRecibo alone.
class ReciboDados : public qrv::members::test::UniaoTest {};

TEST_F(ReciboDados, MemberByKeyAndTheFederationsLogo)
{
    const std::uint64_t id = socio(0);
    admin().exec(QStringLiteral("UPDATE Config SET logo = 'PROPRIO', usaTarvenna = 1 WHERE codstr = :c"),
                 {{QStringLiteral("c"), cod}});
    admin().exec(QStringLiteral("UPDATE Config SET logo = 'FEDERACAO' WHERE codstr = '9999'"));
    PagamentoGravado g;
    // The payment needs no stored rows here: member, union and logo are looked up by the member's
    // id and the session.
    g.recibo = 3;
    const DadosRecibo d = leDadosRecibo(*conn, sessao, id, g, QDate(2024, 1, 2));
    EXPECT_EQ(d.nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(d.sindicato, QStringLiteral("SINDICATO DOS TRABALHADORES RURAIS"));
    EXPECT_EQ(d.logo, QByteArray("FEDERACAO"));
    // Turning the setting off must bring back the union's own logo on the next read, with the same
    // connection and session.
    admin().exec(QStringLiteral("UPDATE Config SET usaTarvenna = 0 WHERE codstr = :c"), {{QStringLiteral("c"), cod}});
    EXPECT_EQ(leDadosRecibo(*conn, sessao, id, g, QDate(2024, 1, 2)).logo, QByteArray("PROPRIO"));
}

} // namespace
