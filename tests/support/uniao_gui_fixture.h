#pragma once
// The members' page and dialog tests: a union of its own (UniaoTest) with
// the offscreen application, a data module connected to the test server on
// the union's session, the shared context and the scripted prompt.
#include "app/abas/contexto.h"
#include "app/dm/frmDM.h"
#include "core/prompt.h"
#include "tests/support/uniao_fixture.h"

#include <QByteArray>
#include <Qt>
#include <memory>

namespace qrv::members::test {

// A small JPEG of one colour, as a photo to store and show.
QByteArray jpeg(Qt::GlobalColor cor);

class UniaoGuiTest : public UniaoTest {
protected:
    void SetUp() override;

    std::unique_ptr<app::TDM> dm;
    app::Contexto ctx;
    ScriptedPrompt avisos;
    PromptGuard guarda{avisos};
};

} // namespace qrv::members::test
