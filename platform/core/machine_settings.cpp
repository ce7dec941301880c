/*
 * Loads and saves the machine settings as an INI file, and picks the path of that file. A single
 * table ties each plain text key to its member, and both directions walk it, so reading and
 * writing cannot drift apart. The server list and the two switches are not plain text and are
 * handled by hand in both methods. Neither method looks for the file itself: the caller passes a
 * path, such as the one configFilePath() gives.
 */
#include "core/machine_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>

namespace qrv {
namespace {

// A pointer to member lets one loop reach any text setting: with "database/user", m.*(e.text) is
// m.dbUser.
struct Entry {
    const char *key;
    QString MachineSettings::*text;
};

// The part before the slash becomes the INI section. Renaming a key makes existing files lose that
// value, and load() then falls back to the default.
const Entry kEntries[] = {
    {"database/defaultServer", &MachineSettings::defaultServer},
    {"database/user", &MachineSettings::dbUser},
    {"database/password", &MachineSettings::dbPassword},
    {"database/socket", &MachineSettings::dbSocket},
    {"database/tlsCa", &MachineSettings::dbTlsCa},
    {"security/passwordKey", &MachineSettings::passwordKey},
    {"security/accessCode", &MachineSettings::accessCode},
    {"security/cardCheckKey", &MachineSettings::cardCheckKey},
    {"federation/siteHost", &MachineSettings::siteHost},
    {"federation/portalHost", &MachineSettings::portalHost},
    {"federation/portalCa", &MachineSettings::portalCa},
    {"federation/state", &MachineSettings::federationState},
    {"federation/confederationName", &MachineSettings::confederationName},
    {"federation/cardCheckHost", &MachineSettings::cardCheckHost},
    {"federation/webSystemHost", &MachineSettings::webSystemHost},
    {"federation/webSystemName", &MachineSettings::webSystemName},
    {"office/program", &MachineSettings::officeProgram},
    {"office/pipe", &MachineSettings::officePipe},
};

} // namespace

// Entries are trimmed and blank ones dropped: "a, ,b:3307" gives "a" and "b:3307".
QStringList MachineSettings::otherServerList() const
{
    QStringList out;
    for (const QString &s : otherServers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    return out;
}

std::optional<MachineSettings> MachineSettings::load(const QString &filePath)
{
    // QSettings treats a missing file as an empty one without an error, so this check is what
    // keeps it from loading as all defaults.
    if (!QFileInfo(filePath).isReadable())
        return std::nullopt;
    QSettings s(filePath, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return std::nullopt;
    MachineSettings m;
    // The member's current value is the fallback, so an absent key keeps its default, while a key
    // present but empty replaces it with empty text.
    for (const Entry &e : kEntries)
        m.*(e.text) = s.value(QLatin1String(e.key), m.*(e.text)).toString();
    // Written by hand as "a, b", the INI reader hands it over as a list.
    m.otherServers = s.value(QStringLiteral("database/otherServers")).toStringList().join(QLatin1Char(','));
    m.dbTls = s.value(QStringLiteral("database/tls"), false).toBool();
    m.portalPlainHttp = s.value(QStringLiteral("federation/portalPlainHttp"), false).toBool();
    return m;
}

bool MachineSettings::save(const QString &filePath) const
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // It holds the account password and the keys: created owner-only.
    struct UmaskGuard {
        // The umask belongs to the whole process, so the destructor puts it back on every way out,
        // the early return included.
        mode_t old = ::umask(077);
        ~UmaskGuard() { ::umask(old); }
    } ownerOnly;
    {
        // The inner block ends the QSettings object, and with it any writing, before the
        // permissions are set.
        QSettings s(filePath, QSettings::IniFormat);
        for (const Entry &e : kEntries)
            s.setValue(QLatin1String(e.key), this->*(e.text));
        if (!otherServers.isEmpty())
            s.setValue(QStringLiteral("database/otherServers"), otherServerList());
        s.setValue(QStringLiteral("database/tls"), dbTls);
        s.setValue(QStringLiteral("federation/portalPlainHttp"), portalPlainHttp);
        // Writes now instead of later, so that status() can report a failed write.
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    // The umask affects only newly created files; this also narrows one that already existed with
    // wider permissions.
    return QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString MachineSettings::configFilePath()
{
    const QByteArray env = qgetenv("QRV_CONFIG");
    // A path from the environment wins even if nothing exists there; load() then returns nullopt
    // instead of trying another file.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/quorvane/quorvane.conf");
    if (QFileInfo::exists(user))
        return user;
    return QStringLiteral("/etc/quorvane/quorvane.conf");
}

} // namespace qrv
