/*
 * Sends and fetches files over HTTP with calls that look blocking to the caller. envia() and
 * baixa() build a request with pedido() and hand the reply to espera(), which runs a local event
 * loop until it ends and returns an error text, empty on success. Because that loop still handles
 * timers and other events, a second call can arrive during the first; ocupado_ turns it away. The
 * reply stays with the caller, who reads the body before releasing it.
 */
#include "net/portal_client.h"

#include "core/machine_settings.h"

#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

namespace qrv::net {

PortalConfig PortalConfig::from(const MachineSettings &m)
{
    PortalConfig c;
    c.host = m.portalHost;
    c.plainHttp = m.portalPlainHttp;
    c.caFile = m.portalCa;
    return c;
}

namespace {

// Clears the busy mark however the call ends.
struct Ocupado {
    bool &mark;
    explicit Ocupado(bool &m) : mark(m) { mark = true; }
    ~Ocupado() { mark = false; }
};

const QString kRecusaOcupado = QStringLiteral("Outra transferência ainda está em andamento.");

} // namespace

PortalClient::PortalClient(PortalConfig config, QObject *parent)
    : QObject(parent), config_(std::move(config)), nam_(new QNetworkAccessManager(this))
{
    // Redirects are not followed: a 302 comes back as the reply itself, and espera() reports it as
    // an error.
    nam_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

PortalClient::~PortalClient() = default;

QString PortalClient::url(const QString &path) const
{
    return (config_.plainHttp ? QStringLiteral("http://") : QStringLiteral("https://")) + config_.host + path;
}

namespace {

// Builds a request with the client's timeout and, for https, its TLS settings: TLS 1.2 or later
// and a verified server certificate.
QNetworkRequest pedido(const QUrl &url, const PortalConfig &config)
{
    QNetworkRequest r(url);
    if (!config.plainHttp) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!config.caFile.isEmpty()) {
            // The configured certificates are added to the system's, so servers known to the
            // system are still accepted.
            auto cas = ssl.caCertificates();
            cas += QSslCertificate::fromPath(config.caFile, QSsl::Pem);
            ssl.setCaCertificates(cas);
        }
        r.setSslConfiguration(ssl);
    }
    r.setTransferTimeout(config.timeoutMs);
    return r;
}

} // namespace

QString PortalClient::espera(QNetworkReply *reply)
{
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Qt may report a total of 0 or -1 when there is no upload or its size is unknown; those
    // reports are dropped.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 feito, qint64 total) {
        if (total > 0)
            emit progresso(feito, total);
    });
    // A whole-call limit besides the transfer's idle timeout.
    QTimer limite;
    limite.setSingleShot(true);
    // abort() makes the reply finish with an error, which ends the loop below and returns the
    // error text. The timer is local, so it cannot fire after this method has returned.
    connect(&limite, &QTimer::timeout, reply, [reply] { reply->abort(); });
    limite.start(config_.timeoutMs);
    // A reply that has already finished would not emit the signal again, and the loop would wait
    // for the limit. User input is held back while waiting.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    // Catches what Qt does not count as an error, such as the redirects left unfollowed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300)
        return QStringLiteral("O portal respondeu %1 %2")
            .arg(status)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    return QString();
}

QString PortalClient::envia(const QString &nomeArquivo, const QByteArray &conteudo, const QString &contentType)
{
    if (ocupado_)
        return kRecusaOcupado;
    // Marked only after the check, and released on every return, also when something throws.
    Ocupado marca(ocupado_);
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart parte;
    parte.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QString nome = nomeArquivo;
    // A quote inside the name would end the filename field early.
    nome.remove(QLatin1Char('"'));
    parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral("form-data; name=\"arquivo\"; filename=\"%1\"").arg(nome));
    parte.setBody(conteudo);
    multi->append(parte);
    QNetworkReply *reply = nam_->post(pedido(QUrl(url(QStringLiteral("/Anexos.php"))), config_), multi);
    // The upload reads from the multipart while it runs, so it must live as long as the reply and
    // is deleted with it.
    multi->setParent(reply);
    const QString erro = espera(reply);
    reply->deleteLater();
    // Reports the full size at the end, so listeners reach 100% even if the last upload report
    // fell short.
    if (erro.isEmpty())
        emit progresso(conteudo.size(), conteudo.size());
    return erro;
}

std::optional<QByteArray> PortalClient::baixa(const QString &nomeArquivo, QString *erro)
{
    QString e;
    std::optional<QByteArray> out;
    if (ocupado_) {
        e = kRecusaOcupado;
    } else {
        Ocupado marca(ocupado_);
        QNetworkReply *reply = nam_->get(pedido(QUrl(url(QStringLiteral("/Anexos/") + nomeArquivo)), config_));
        e = espera(reply);
        if (e.isEmpty()) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Stricter than espera(): a 204 or 206 passes there, but only a 200 counts as the
            // whole file.
            if (status != 200)
                e = QStringLiteral("O portal respondeu %1").arg(status);
            else
                out = reply->readAll();
        }
        reply->deleteLater();
    }
    // Written on success too, so a text from an earlier call is cleared. An empty file returns an
    // empty array, a failure no value.
    if (erro)
        *erro = e;
    return out;
}

} // namespace qrv::net
