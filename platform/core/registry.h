#pragma once
// Per-user settings behind a registry-like interface: keys such as
// "\SOFTWARE\QRV3\" under the current user, holding text values. Key paths
// and value names are not case-sensitive. The store is an INI file in the
// user's configuration folder (QRV_REGISTRY_FILE overrides its path).
#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace qrv {

class RegistryKey {
public:
    ~RegistryKey();
    RegistryKey(RegistryKey &&) noexcept;
    RegistryKey &operator=(RegistryKey &&) noexcept;

    bool valueExists(const QString &name) const;
    // An empty text for a value that does not exist.
    QString readString(const QString &name) const;
    void writeString(const QString &name, const QString &value);
    // Writes pending values to the file; also done when the key is closed.
    void close();

private:
    friend class Registry;
    RegistryKey(std::shared_ptr<QSettings> store, QString group);
    QString keyFor(const QString &name) const;
    std::shared_ptr<QSettings> store_;
    QString group_;
};

class Registry {
public:
    // The current user's store.
    Registry();
    // A store in the given file (tests).
    explicit Registry(const QString &filePath);
    ~Registry();

    // Opens a key; with create false a missing key gives nullopt.
    std::optional<RegistryKey> openKey(const QString &path, bool create);
    QString filePath() const;

    static QString defaultFilePath();

private:
    std::shared_ptr<QSettings> store_;
};

} // namespace qrv
