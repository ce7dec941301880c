/*
 * Builds data modules that talk to the shared test server. Both ways of making one end in
 * apontaParaTeste(), which connects it and sets its server, port, database and version.
 */
#include "tests/support/dm_fixture.h"

namespace qrv::test {

std::unique_ptr<app::TDM> dmDeTeste()
{
    MachineSettings s = sharedServer().machineSettings();
    s.dbSocket.clear();
    auto dm = std::make_unique<app::TDM>(s, false);
    DmFixture::apontaParaTeste(*dm);
    return dm;
}

void DmFixture::SetUp()
{
    coreApp();
    settings = sharedServer().machineSettings();
    settings.dbSocket.clear();
    guard_ = std::make_unique<PromptGuard>(prompts);
}

void DmFixture::TearDown()
{
    // The module goes first, so the scripted prompt is still in place while it is destroyed.
    dm.reset();
    guard_.reset();
}

app::TDM &DmFixture::criaDM(const MachineSettings &s)
{
    dm = std::make_unique<app::TDM>(s, false);
    apontaParaTeste(*dm);
    return *dm;
}

void DmFixture::apontaParaTeste(app::TDM &d)
{
    d.Socios.setParams(sharedServer().appParams());
    d.Socios.connect();
    d.setServidor(sharedServer().appParams().host, QString::number(sharedServer().port()), QStringLiteral("SOCIOS2"));
    d.setVer(4042);
}

} // namespace qrv::test
