/*
 * Keeps the last known on-line state and emits mudou() only when a new answer differs from it.
 * liga() chooses between the platform's change signal and the one-second timer, and both end in
 * verifica(). online() asks the probe first, then the platform, then the interfaces.
 */
#include "app/shell/vigia_internet.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace qrv::app {

VigiaInternet::VigiaInternet(QObject *parent) : QObject(parent)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &VigiaInternet::verifica);
}

void VigiaInternet::setSonda(Sonda sonda)
{
    sonda_ = std::move(sonda);
    plataforma_ = false;
    // The new probe's answer becomes the baseline, so exchanging probes emits nothing by itself.
    ultimo_ = online();
}

bool VigiaInternet::interfaceAtiva()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
            && !f.testFlag(QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

bool VigiaInternet::online() const
{
    if (sonda_)
        return sonda_();
    // Only a definite Disconnected counts as off-line; an unknown reachability counts as on-line.
    if (plataforma_)
        if (QNetworkInformation *info = QNetworkInformation::instance())
            return info->reachability() != QNetworkInformation::Reachability::Disconnected;
    return interfaceAtiva();
}

void VigiaInternet::liga()
{
    if (ligado_)
        return;
    ligado_ = true;
    if (!sonda_ && QNetworkInformation::loadDefaultBackend()) {
        if (QNetworkInformation *info = QNetworkInformation::instance()) {
            plataforma_ = info->supports(QNetworkInformation::Feature::Reachability);
            if (plataforma_)
                connect(info, &QNetworkInformation::reachabilityChanged, this, &VigiaInternet::verifica,
                        Qt::UniqueConnection);
        }
    }
    // The state at switch-on is the baseline: mudou() reports later changes, not the first answer.
    ultimo_ = online();
    if (!plataforma_)
        timer_.start();
}

void VigiaInternet::desliga()
{
    ligado_ = false;
    timer_.stop();
    // Drops every connection from the platform's object to this watcher, so a later liga() can
    // connect again.
    if (QNetworkInformation *info = QNetworkInformation::instance())
        disconnect(info, nullptr, this, nullptr);
}

void VigiaInternet::verifica()
{
    const bool agora = online();
    if (agora == ultimo_)
        return;
    ultimo_ = agora;
    emit mudou(agora);
}

} // namespace qrv::app
