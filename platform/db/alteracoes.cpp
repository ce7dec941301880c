/*
 * Collects the table names of writes under one mutex and hands them to the listeners as a single
 * announcement. anota() adds a name to the pending ones; confirma() then delivers and empties
 * them, while descarta() only empties them. The lower-case set spots repeats and the list keeps
 * spelling and order, so the two must change together.
 */
#include "db/alteracoes.h"

#include <QRegularExpression>

namespace qrv::db {

QString tabelaEscrita(const QString &sql)
{
    // Comments and the statement's options before the table (LOW_PRIORITY,
    // IGNORE, INTO, FROM) are skipped; a quoted or database-qualified name
    // gives its last part.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:/\\*.*?\\*/\\s*)*(?:INSERT|REPLACE|UPDATE|DELETE)\\b"
                       "(?:\\s+(?:LOW_PRIORITY|DELAYED|HIGH_PRIORITY|QUICK|IGNORE)\\b)*"
                       "(?:\\s+(?:INTO|FROM)\\b)?\\s*((?:`[^`]+`|\\w+)(?:\\s*\\.\\s*(?:`[^`]+`|\\w+))?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return QString();
    // "`SOCIOS2` . `Log`" is cut after its last dot to " `Log`", then loses the blank and the
    // quotes.
    QString nome = m.captured(1);
    if (const int ponto = nome.lastIndexOf(QLatin1Char('.')); ponto >= 0)
        nome = nome.mid(ponto + 1);
    nome = nome.trimmed();
    nome.remove(QLatin1Char('`'));
    return nome;
}

Alteracoes::Assinatura Alteracoes::ouve(Ouvinte o)
{
    auto a = std::make_shared<const Ouvinte>(std::move(o));
    const std::lock_guard<std::mutex> g(m_);
    ouvintes_.push_back(a);
    return a;
}

void Alteracoes::setUniao(const QString &uniao)
{
    const std::lock_guard<std::mutex> g(m_);
    uniao_ = uniao;
}

QString Alteracoes::uniao() const
{
    const std::lock_guard<std::mutex> g(m_);
    return uniao_;
}

void Alteracoes::anota(const QString &sql)
{
    const QString t = tabelaEscrita(sql);
    if (t.isEmpty())
        return;
    const std::lock_guard<std::mutex> g(m_);
    // After "vCaixa", a write to "VCAIXA" is already in the set, so the list keeps the first
    // spelling alone.
    if (pendentes_.insert(t.toLower()).second)
        ordem_ << t;
}

void Alteracoes::descarta()
{
    const std::lock_guard<std::mutex> g(m_);
    pendentes_.clear();
    ordem_.clear();
}

QStringList Alteracoes::pendentes() const
{
    const std::lock_guard<std::mutex> g(m_);
    return ordem_;
}

void Alteracoes::anunciaGravadas(const QStringList &tabelas)
{
    {
        const std::lock_guard<std::mutex> g(m_);
        for (const QString &t : tabelas)
            if (pendentes_.insert(t.toLower()).second)
                ordem_ << t;
    }
    // Called once the lock above is released: confirma() takes m_ itself, and a std::mutex cannot
    // be locked twice by one thread.
    confirma();
}

void Alteracoes::confirma()
{
    Alteracao a;
    // Strong handles, so a listener let go during the calls still exists when its turn comes.
    std::vector<Assinatura> agora;
    {
        const std::lock_guard<std::mutex> g(m_);
        if (pendentes_.empty())
            return;
        a = Alteracao{ordem_, uniao_};
        pendentes_.clear();
        ordem_.clear();
        // The listeners of this moment; the ones gone are dropped.
        std::vector<std::weak_ptr<const Ouvinte>> vivos;
        for (const auto &w : ouvintes_)
            if (auto s = w.lock()) {
                agora.push_back(s);
                vivos.push_back(w);
            }
        ouvintes_ = std::move(vivos);
    }
    // Called without the lock, so a listener may itself use this object, for example to add
    // another listener.
    for (const Assinatura &o : agora)
        (*o)(a);
}

} // namespace qrv::db
