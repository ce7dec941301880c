#pragma once
// An office of one's own, for test programs and the benchmark: its profile
// and pipe live in a temporary folder, it shows nothing unless asked for
// windows, and it is ended (terminate, then by its process id) when the
// object goes, also when the process leaves through exit().
#include "office/office_link.h"

#include <QTemporaryDir>
#include <memory>
#include <sys/types.h>

namespace qrv::office {

class PrivateOffice {
public:
    // withWindows: a real office window on the current display instead
    // of a headless office.
    explicit PrivateOffice(bool withWindows = false);
    ~PrivateOffice();
    PrivateOffice(const PrivateOffice &) = delete;
    PrivateOffice &operator=(const PrivateOffice &) = delete;

    bool started() const { return office_ != nullptr; }
    QString error() const { return error_; }
    // Settings that only connect to this office.
    OfficeSettings settings() const { return settings_; }
    Office &office() { return *office_; }
    pid_t pid() const { return pid_; }
    qint64 startMs() const { return startMs_; }
    void stop();

private:
    QTemporaryDir dir_;
    OfficeSettings settings_;
    std::shared_ptr<Office> office_;
    pid_t pid_ = 0;
    qint64 startMs_ = 0;
    QString error_;
};

} // namespace qrv::office
