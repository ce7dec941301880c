#pragma once
// The data-module fixture every test program of the application shares: the
// machine settings of the test server, a data module connected to it as a
// workstation's would be, and the scripted prompt that answers for the user.
// A GUI test program creates its QApplication (guiApp()) before SetUp runs
// this one; the others get a core application object.
#include "app/dm/frmDM.h"
#include "core/machine_settings.h"
#include "core/prompt.h"
#include "tests/support/test_app.h"
#include "tests/support/test_server.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace qrv::test {

// A data module connected to the test server over TCP, as a workstation's
// would be, for fixtures that cannot derive from DmFixture.
std::unique_ptr<app::TDM> dmDeTeste();

class DmFixture : public ::testing::Test {
    friend std::unique_ptr<app::TDM> dmDeTeste();

protected:
    void SetUp() override;
    void TearDown() override;

    // A data module as the start-up leaves it: connected to the test
    // server, with its session server, port and database.
    app::TDM &criaDM(const MachineSettings &s);
    app::TDM &criaDM() { return criaDM(settings); }
    // Points a data module made elsewhere (by the start-up) at the test server.
    static void apontaParaTeste(app::TDM &dm);

    // The test server's settings, without its socket (TCP as on a workstation).
    MachineSettings settings;
    std::unique_ptr<app::TDM> dm;
    ScriptedPrompt prompts;

private:
    std::unique_ptr<PromptGuard> guard_;
};

} // namespace qrv::test
