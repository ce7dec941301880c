#pragma once
// The federation's attachment portal: a file goes up as the multipart field
// "arquivo" of a POST to "/Anexos.php" and comes back by a GET of
// "/Anexos/" + its stored name. Every transfer is HTTPS with the portal's
// certificate verified (TLS 1.2 or newer) unless the machine setting allows
// plain HTTP. Calls wait for their answer while the event loop runs, so the
// window stays painted and the progress signal reaches its bar; a call made
// while another is running is refused.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace qrv {
struct MachineSettings;
}

namespace qrv::net {

struct PortalConfig {
    QString host;             // host or host:port
    bool plainHttp = false;
    QString caFile;           // added to the system's trusted certificates
    int timeoutMs = 60000;

    static PortalConfig from(const MachineSettings &m);
};

class PortalClient : public QObject {
    Q_OBJECT
public:
    explicit PortalClient(PortalConfig config, QObject *parent = nullptr);
    ~PortalClient() override;

    // Empty on success, else the error's text. Any answer without an error
    // status counts as success.
    QString envia(const QString &nomeArquivo, const QByteArray &conteudo, const QString &contentType);
    // The file's bytes; nullopt with the error's text for anything but a
    // complete answer of status 200.
    std::optional<QByteArray> baixa(const QString &nomeArquivo, QString *erro = nullptr);

    bool ocupado() const { return ocupado_; }
    const PortalConfig &config() const { return config_; }

signals:
    void progresso(qint64 feito, qint64 total);

private:
    QString espera(QNetworkReply *reply);
    QString url(const QString &path) const;

    PortalConfig config_;
    QNetworkAccessManager *nam_;
    bool ocupado_ = false;
};

} // namespace qrv::net
