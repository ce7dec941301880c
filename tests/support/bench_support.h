#pragma once
// What the benchmarks share: the time a call takes, connections to their
// private server, and the building of a large union step by step.
#include "db/connection.h"
#include "tests/support/test_server.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace qrv::test {

// The time `f` takes, in seconds and in milliseconds.
double segundos(const std::function<void()> &f);
double milissegundos(const std::function<void()> &f);

// A connection opened with `p`; a build of a million rows reads longer than
// a workstation waits, so `esperaSegundos` lifts the read timeout.
std::unique_ptr<db::Connection> conecta(db::ConnectionParams p, int esperaSegundos = 0);

// Gives the server a buffer pool of 1 GiB: its small one makes building a
// large union take minutes. Run on the administrator's connection.
void ampliaBufferPool(db::Connection &admin);

// Runs each statement of `passos` on `c`, printing its time and its first
// words as it goes.
void constroi(db::Connection &c, const QStringList &passos);

} // namespace qrv::test
