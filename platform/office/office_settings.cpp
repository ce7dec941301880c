#include "office/office_settings.h"

#include "core/machine_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace qrv::office {
namespace {

std::mutex g_mutex;
std::optional<OfficeSettings> g_current;

} // namespace

OfficeSettings OfficeSettings::fromMachine(const MachineSettings &m)
{
    // The module and the timeout are not taken from the machine settings and keep their defaults.
    OfficeSettings s;
    s.program = m.officeProgram;
    s.pipe = m.officePipe;
    return s;
}

QString OfficeSettings::pipeName() const
{
    if (!pipe.isEmpty())
        return pipe;
    // The user id keeps users of one machine on separate pipes: id 1000 gives
    // quorvane_office_1000.
    return QStringLiteral("quorvane_office_%1").arg(::getuid());
}

QString OfficeSettings::modulePath() const
{
    if (!module.isEmpty())
        return module;
    // lib/quorvane/ beside the program's bin/ when installed; a program of
    // the build tree (tests and benchmarks sit some folders deeper) finds
    // the build's lib/quorvane/ the same way, a few folders up.
    const QString relativo = QStringLiteral("/lib/quorvane/qrv_sheet_uno.so");
    if (!QCoreApplication::instance())
        return relativo.mid(1);
    QDir pasta(QCoreApplication::applicationDirPath());
    for (int nivel = 0; nivel < 5 && pasta.cdUp(); ++nivel)
        if (const QString caminho = pasta.absolutePath() + relativo; QFileInfo::exists(caminho))
            return caminho;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("..") + relativo);
}

OfficeSettings officeSettings()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Settings set before the first read keep the file from being read at all.
    if (!g_current) {
        const auto m = MachineSettings::load(MachineSettings::configFilePath());
        g_current = OfficeSettings::fromMachine(m ? *m : MachineSettings{});
    }
    return *g_current;
}

void setOfficeSettings(const OfficeSettings &s)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = s;
}

} // namespace qrv::office
