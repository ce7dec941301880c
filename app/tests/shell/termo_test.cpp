// The member record's 'Imprimir Termo' and 'Anexos' as the main window wires
// them to their dialogs.
#include "app/programa.h"
#include "members/frmAnexos.h"
#include "members/frmSorteio.h"
#include "members/pages/pagina_socios.h"
#include "tests/support/shell_fixture.h"
#include "ui_pagSocios.h"

#include <QTimer>

namespace qrv::app::teste {
namespace {

// The fixture adds one member, with id 90, and creates the two dialogs itself, storing them in the
// global pointers through which the main window reaches them. The raffle dialog's preview is
// replaced by a function that only notes the PDF file name. The test then edits the member on the
// page, clicks the buttons and checks which member each dialog received. On the way out the
// globals are cleared before the dialogs are deleted, so none is left pointing at a deleted one.
class TermoTest : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        exec(QStringLiteral("DELETE FROM SOCIOS2.DADOS WHERE id = 90;"
                            "INSERT INTO SOCIOS2.DADOS (id, cod, nome, matricula, cpf, endereco, cidade, nascimento, sexo, status) "
                            "VALUES (90, '0301', 'JOSE DA SILVA', '12', '529.982.247-25', 'RUA A', 'VILA NOVA', '1970-01-01', 0, 'A');"
                            "DELETE FROM SOCIOS2.wTipoSocio WHERE codStr = '0301';"
                            "INSERT INTO SOCIOS2.wTipoSocio (codStr, status, master) VALUES ('0301', 0, 1)"));
        sorteio = new members::TfSorteio;
        fSorteio = sorteio;
        sorteio->setMostra([this](const report::PreparedReport &, const report::PreviewOptions &o) {
            previas << o.pdfFileName;
        });
        anexos = new members::TfAnexos;
        fAnexos = anexos;
    }
    void TearDown() override
    {
        fSorteio = nullptr;
        fAnexos = nullptr;
        delete sorteio;
        delete anexos;
        Shell::TearDown();
    }
    members::PaginaSocios &socios()
    {
        // The first call also creates the main window. A missing page throws, which fails the test
        // instead of handing out a reference to nothing.
        auto *p = janela().findChild<members::PaginaSocios *>();
        if (!p)
            throw std::runtime_error("no PaginaSocios");
        return *p;
    }
    members::TfSorteio *sorteio = nullptr;
    members::TfAnexos *anexos = nullptr;
    QStringList previas;
};

TEST_F(TermoTest, EmptyAddressSavesTheMemberThenStops)
{
    auto &p = socios();
    p.editaSocio(QStringLiteral("90"));
    p.ui->edNome->setText(QStringLiteral("JOSE NOVO"));
    p.ui->edEndereco->clear();
    p.ui->BitBtn19->click();
    EXPECT_EQ(avisos.messages, QStringList{QStringLiteral("Você deve informar o endereço!")});
    // The new name is in the table although the address was refused, so saving comes before the
    // check.
    EXPECT_EQ(valor(QStringLiteral("SELECT nome FROM SOCIOS2.DADOS WHERE id = 90")).toString(), QStringLiteral("JOSE NOVO"));
    EXPECT_TRUE(previas.isEmpty());

    // With the address the dialog opens for this member.
    p.ui->edEndereco->setText(QStringLiteral("RUA B"));
    // Queued before the click, because the click doesn't return while the dialog is open. The
    // dialog's own event loop runs this, which makes the preview and closes it again.
    QTimer::singleShot(0, sorteio, [this] {
        sorteio->BitBtn1Click();
        sorteio->reject();
    });
    p.ui->BitBtn19->click();
    EXPECT_EQ(sorteio->idSocio, 90);
    EXPECT_EQ(previas, QStringList{QStringLiteral("Termo JOSE NOVO.pdf")});

    QTimer::singleShot(0, anexos, [this] { anexos->reject(); });
    p.ui->BitBtn62->click();
    EXPECT_EQ(anexos->idSocio, 90);
    EXPECT_EQ(anexos->windowTitle(), QStringLiteral("Controle de Anexos de JOSE NOVO"));
}

} // namespace
} // namespace qrv::app::teste
