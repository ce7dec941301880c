#pragma once
// What the benchmarks share: the time a call takes, their private server
// with the administrator's and the workstations' connections, and the
// building of a large union step by step.
#include "db/connection.h"
#include "tests/support/test_server.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace qrv::test {

// The time `f` takes, in seconds and in milliseconds.
double segundos(const std::function<void()> &f);
double milissegundos(const std::function<void()> &f);

// A benchmark's private server, ready to build a large union: the
// administrator's reads wait up to 15 minutes (a million rows take longer
// than a workstation waits) and the buffer pool takes 1 GiB (the test
// server's small one makes building take minutes).
class ServidorDeBench {
public:
    ServidorDeBench();
    TestServer &servidor() { return servidor_; }
    db::Connection &admin() { return *admin_; }
    // A new connection as a workstation opens it.
    std::unique_ptr<db::Connection> estacao();

private:
    TestServer servidor_;
    std::unique_ptr<db::Connection> admin_;
};

// Runs each statement of `passos` on `c`, printing its time and its first
// words as it goes; returns the seconds of all of them.
double constroi(db::Connection &c, const QStringList &passos);

} // namespace qrv::test
