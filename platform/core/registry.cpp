/*
 * Maps backslash-separated key paths and value names onto slash-separated entries of one QSettings
 * INI store. Registry creates the store, and openKey hands out RegistryKey objects that share it
 * through a shared_ptr, so a key stays usable after its Registry is gone. Paths and names are
 * upper-cased before they reach the store, so callers may spell them in any case.
 */
#include "core/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace qrv {
namespace {

// "\SOFTWARE\QRV3\" and "\Software\QRV3" name the same key.
QString normalisedGroup(const QString &path)
{
    QStringList parts;
    // Skipping empty parts drops leading, trailing and doubled backslashes: "\Software\QRV3\"
    // becomes HKEY_CURRENT_USER/SOFTWARE/QRV3.
    for (const QString &p : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << p.toUpper();
    return QStringLiteral("HKEY_CURRENT_USER/") + parts.join(QLatin1Char('/'));
}

} // namespace

RegistryKey::RegistryKey(std::shared_ptr<QSettings> store, QString group)
    : store_(std::move(store)), group_(std::move(group))
{
}

RegistryKey::~RegistryKey() { close(); }
RegistryKey::RegistryKey(RegistryKey &&) noexcept = default;
RegistryKey &RegistryKey::operator=(RegistryKey &&) noexcept = default;

QString RegistryKey::keyFor(const QString &name) const
{
    return group_ + QLatin1Char('/') + name.toUpper();
}

bool RegistryKey::valueExists(const QString &name) const
{
    // store_ is null once the key has been moved from; such a key reports no values and ignores
    // writes.
    return store_ && store_->contains(keyFor(name));
}

QString RegistryKey::readString(const QString &name) const
{
    return store_ ? store_->value(keyFor(name)).toString() : QString();
}

void RegistryKey::writeString(const QString &name, const QString &value)
{
    if (store_)
        store_->setValue(keyFor(name), value);
}

void RegistryKey::close()
{
    // The store is kept, so the key can still read and write after close().
    if (store_)
        store_->sync();
}

Registry::Registry() : Registry(defaultFilePath()) {}

Registry::Registry(const QString &filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    store_ = std::make_shared<QSettings>(filePath, QSettings::IniFormat);
}

Registry::~Registry() = default;

std::optional<RegistryKey> Registry::openKey(const QString &path, bool create)
{
    const QString group = normalisedGroup(path);
    if (!create) {
        store_->beginGroup(group);
        // A key also exists when only a subkey below it holds something.
        const bool exists = !store_->allKeys().isEmpty() || !store_->childGroups().isEmpty();
        store_->endGroup();
        // An INI group has no existence without entries, so the ".key" entry marks a key that was
        // created but holds no values yet.
        if (!exists && !store_->contains(group + QStringLiteral("/.key")))
            return std::nullopt;
    } else if (!store_->contains(group + QStringLiteral("/.key"))) {
        store_->setValue(group + QStringLiteral("/.key"), QString());
    }
    return RegistryKey(store_, group);
}

QString Registry::filePath() const { return store_->fileName(); }

QString Registry::defaultFilePath()
{
    const QByteArray env = qgetenv("QRV_REGISTRY_FILE");
    // An empty variable counts as unset.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quorvane/registry.ini");
}

} // namespace qrv
