#pragma once
// What the benchmarks share: the time a call takes, their private server
// with the administrator's and the workstations' connections, and the
// building of a large union step by step.
#include "core/prompt.h"
#include "db/connection.h"
#include "tests/support/test_server.h"

#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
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

// A benchmark of the whole program, offscreen: the widget application,
// the scripted prompt answering for the user, and a registry of its own in
// a temporary folder.
struct ProgramaDeBench {
    ProgramaDeBench();
    ScriptedPrompt prompts;
    PromptGuard guarda{prompts};
    QTemporaryDir dir;
};

// Lets the event loop run for `ms` milliseconds: what a showing sets going
// (the start-up task) is not the next step's.
void assenta(int ms);

// Enters every enabled, visible tab of `abas`, each from the one before and
// the one shown first last: `antes` with the step's name ("tab 'Sócios'")
// before the change, `depois` once its events are done.
void percorreAbas(QTabWidget &abas, const std::function<void(const QString &passo)> &antes,
                  const std::function<void()> &depois);

// Runs each statement of `passos` on `c`, printing its time and its first
// words as it goes; returns the seconds of all of them.
double constroi(db::Connection &c, const QStringList &passos);

} // namespace qrv::test
