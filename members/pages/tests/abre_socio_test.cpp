// Opening a member on the 'Sócios' page as the office does it (the name
// typed in the search and Enter), offscreen against the real schema: what
// the record and its sub-pages show, and the round trips the step takes
// on the session's first opening and again.
#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "db/query.h"
#include "members/pages/pagina_socios.h"
#include "members/pages/subpaginas_socio.h"
#include "tests/support/test_app.h"
#include "tests/support/uniao_gui_fixture.h"
#include "ui_pagDependentes.h"
#include "ui_pagPosses.h"
#include "ui_pagSocios.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <cstdio>

using namespace qrv;
using namespace qrv::members;

namespace {

QByteArray jpeg(Qt::GlobalColor cor)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return b;
}

class AbreSocioTest : public qrv::members::test::UniaoGuiTest {
protected:
    void SetUp() override
    {
        UniaoGuiTest::SetUp();
        const db::Params c{{QStringLiteral("c"), cod}};
        maria = admin()
                    .exec(QStringLiteral(
                              "INSERT INTO DADOS (cod, matricula, nome, cpf, ci, endereco, localidade, cidade, cep, fone, "
                              "email, sexo, nascimento, associacao, apelido, previdencia, cei, tp, titulo, CT, renda, pai, "
                              "mae, civil, dtaEstCivil, atividade, perdesc, obs, tipoSocio, status, inadimplente, edicao) "
                              "VALUES (:c, '12', 'MARIA DA SILVA', '529.982.247-25', '1234567', 'RUA A, 5', 'LINHA SECA', "
                              "'TOLEDO', '85900-000', '(45)3252-1111', 'maria@exemplo.org', 1, '1970-03-04', "
                              "'2001-02-03', 'MARIAZINHA', 'NIT123', 'CEI9', 'TP1', 'TIT7', 'CT55', 1234.56, 'PAI DELA', "
                              "'MAE DELA', 0, '1995-06-07', 2, 12.50, 'OBS DA MARIA', 1, 'A', 1, 3)"),
                          c)
                    .insertId;
        jose = socio(0);
        const db::Params m{{QStringLiteral("m"), maria}, {QStringLiteral("c"), cod}};
        admin().execScript(QStringLiteral("INSERT INTO CONJUGE (idSocio, nome, ci, cpf, nascimento, atividade, dependente) "
                                          "VALUES (%1, 'JOAO DA SILVA', '7654321', '111.444.777-35', '1968-09-10', "
                                          "'PEDREIRO', 0);"
                                          "INSERT INTO Atividades (id_Socio, Atividade) VALUES (%1, 1), (%1, 3);"
                                          "INSERT INTO Cartoes (codStr, idSocio, status) VALUES ('%2', %1, 1), ('%2', %1, 3);"
                                          "INSERT INTO DEPENDENTES (idSocio, nome, parentesco, ci, cpf, sexo, nascimento) "
                                          "VALUES (%1, 'PEDRO DA SILVA', 'FILHO', '11', '   .   .   -  ', 0, '2005-01-02'),"
                                          "(%1, 'ANA DA SILVA', 'FILHA', '22', '   .   .   -  ', 1, '2007-03-04');"
                                          "INSERT INTO POSSES (idSocio, tipo, descricao, quantidade) "
                                          "VALUES (%1, 'TRATOR', 'VERMELHO', 1);"
                                          "INSERT INTO CRIACOES (idSocio, tipo, quantidade) VALUES (%1, 'GALINHAS', 30);"
                                          "INSERT INTO PROPRIEDADES (idSocio, itr, incra, tipo, ha, matricula) "
                                          "VALUES (%1, 'ITR1', 'INC1', 'PRÓPRIA', 10.50, 'M1'), "
                                          "(%1, 'ITR2', 'INC2', 'ARRENDADA', 4.00, 'M2');")
                               .arg(maria)
                               .arg(cod));
        ana = admin().scalar(QStringLiteral("SELECT id FROM DEPENDENTES WHERE idSocio = :m AND nome = 'ANA DA SILVA'"), m)
                  .toULongLong();
        const std::uint64_t prop =
            admin().scalar(QStringLiteral("SELECT MIN(id) FROM PROPRIEDADES WHERE idSocio = :m"), m).toULongLong();
        admin().execScript(QStringLiteral("INSERT INTO CULTURAS (idProp, tipo, ha, safra) VALUES (%1, 'MILHO', 6.00, 0), "
                                          "(%1, 'SOJA', 2.25, 1);"
                                          "INSERT INTO CartoesDep (idDep, status) VALUES (%2, 2);")
                               .arg(prop)
                               .arg(ana));
        admin().exec(QStringLiteral("INSERT INTO ANEXOS (idSocio, foto, anexo) VALUES (:m, 1, :f)"),
                     {{QStringLiteral("m"), maria}, {QStringLiteral("f"), db::Blob{jpeg(Qt::red)}}});
        admin().exec(QStringLiteral("INSERT INTO AnexosG (idG, tipo, anexo) VALUES (:d, 0, :f)"),
                     {{QStringLiteral("d"), ana}, {QStringLiteral("f"), db::Blob{jpeg(Qt::blue)}}});

        dm->abreConsultas();
        pagina = std::make_unique<PaginaSocios>(ctx);
        sub = instalaSubPaginas(*pagina, {});
        pagina->resize(1366, 768);
        pagina->show();
        QCoreApplication::processEvents();
    }

    // The name typed in the search and Enter; the round trips of the Enter.
    int abre(const QString &nome)
    {
        pagina->ui->Edit1->clear();
        QTest::keyClicks(pagina->ui->Edit1, nome);
        const auto antes = dm->Socios.roundTrips();
        QTest::keyClick(pagina->ui->Edit1, Qt::Key_Return);
        return int(dm->Socios.roundTrips() - antes);
    }

    Ui::PaginaSocios &s() { return *pagina->ui; }
    Ui::PaginaDependentes &d() { return *sub.dependentes->ui; }
    Ui::PaginaPosses &p() { return *sub.posses->ui; }

    std::unique_ptr<PaginaSocios> pagina;
    SubPaginasSocio sub;
    std::uint64_t maria = 0, jose = 0, ana = 0;
};

TEST_F(AbreSocioTest, Probe)
{
    const QString thread = dm->Socios.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toString();
    const QString log = QStringLiteral("/tmp/t27m-probe.log");
    QFile::remove(log);
    admin().execScript(QStringLiteral("SET GLOBAL general_log_file = '%1'; SET GLOBAL log_output = 'FILE'; SET GLOBAL general_log = 1;").arg(log));
    for (QWidget *tab : {s().TabDadosAdicionais, s().TabDependentes, s().TabPosses}) {
        s().PageControl2->setCurrentWidget(tab);
        for (const char *nome : {"MARIA", "JOS", "MARIA"}) {
            admin().exec(QStringLiteral("SELECT 'probe %1 %2'").arg(tab->objectName(), QLatin1String(nome)));
            const int n = abre(QLatin1String(nome));
            std::printf("%s %s: %d trips\n", qPrintable(tab->objectName()), nome, n);
        }
    }
    admin().execScript(QStringLiteral("SET GLOBAL general_log = 0;"));
    std::printf("thread %s\n", qPrintable(thread));
}

} // namespace
