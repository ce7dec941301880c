#pragma once
// Watches whether the computer is on-line and reports every change. The
// platform's network information is used when a backend for it loads;
// otherwise a timer asks the network interfaces: the computer counts as
// on-line while one interface that is not the loopback is up and running.
#include <QObject>
#include <QTimer>
#include <functional>

namespace qrv::app {

class VigiaInternet : public QObject {
    Q_OBJECT
public:
    using Sonda = std::function<bool()>;

    explicit VigiaInternet(QObject *parent = nullptr);

    // Replaces the question asked at each check (tests); turns the
    // platform's backend off so that only the probe decides.
    void setSonda(Sonda sonda);
    void setIntervalo(int ms) { timer_.setInterval(ms); }
    void liga();
    void desliga();
    bool ligado() const { return ligado_; }

    // The current answer, asked now.
    bool online() const;
    // One check: emits mudou() when the answer differs from the last one.
    void verifica();

    // The interfaces' answer.
    static bool interfaceAtiva();

signals:
    void mudou(bool online);

private:
    Sonda sonda_;
    QTimer timer_;
    bool ultimo_ = true;
    bool ligado_ = false;
    bool plataforma_ = false;
};

} // namespace qrv::app
