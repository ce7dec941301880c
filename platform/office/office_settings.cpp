/*
 * Holds the office settings in force for the whole process and fills in what a setting leaves
 * empty. They are read on first use or set by a caller, under one mutex, and handed out as copies.
 */
#include "office/office_settings.h"

#include "core/machine_settings.h"

#include <QCoreApplication>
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
    // Installed beside the program, else where the build put it.
    if (QCoreApplication::instance()) {
        // The application's folder is known only once an application object exists, hence the
        // check above.
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/qrv_sheet_uno.so");
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral(QRV_SHEET_MODULE);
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
