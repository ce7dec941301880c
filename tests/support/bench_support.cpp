#include "tests/support/bench_support.h"

#include <chrono>
#include <cstdio>

namespace qrv::test {

namespace {

std::unique_ptr<db::Connection> conecta(const db::ConnectionParams &p)
{
    auto c = std::make_unique<db::Connection>();
    c->setParams(p);
    c->connect();
    return c;
}

} // namespace

double segundos(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double milissegundos(const std::function<void()> &f) { return segundos(f) * 1000.0; }

ServidorDeBench::ServidorDeBench()
{
    db::ConnectionParams p = servidor_.adminParams();
    p.readTimeoutSeconds = 900;
    admin_ = conecta(p);
    admin_->execScript(QStringLiteral("SET GLOBAL innodb_buffer_pool_size = 1024 * 1024 * 1024"));
}

std::unique_ptr<db::Connection> ServidorDeBench::estacao() { return conecta(servidor_.appParams()); }

double constroi(db::Connection &c, const QStringList &passos)
{
    return segundos([&] {
        for (const QString &p : passos) {
            const double t = segundos([&] { c.execScript(p); });
            std::printf("  %5.1f s  %s\n", t, qPrintable(p.section(QLatin1Char(' '), 0, 2)));
            std::fflush(stdout);
        }
    });
}

} // namespace qrv::test
