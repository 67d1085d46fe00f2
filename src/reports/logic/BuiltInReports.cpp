/*
 * Keeps the printout builders in one process-wide hash, keyed by the trimmed upper-case code, so "
 * dvot-sg " finds "DVOT-SG". The trimmed original spelling is stored beside each builder for
 * listing.
 */
#include "BuiltInReports.h"

#include <algorithm>

namespace tarvix::reports {

BuiltInReports& BuiltInReports::instance()
{
    static BuiltInReports registry;
    return registry;
}

void BuiltInReports::add(const QString& code, ReportBuilder builder)
{
    m_entries.insert(code.trimmed().toUpper(), Entry{code.trimmed(), std::move(builder)});
}

bool BuiltInReports::contains(const QString& code) const
{
    return m_entries.contains(code.trimmed().toUpper());
}

const ReportBuilder* BuiltInReports::find(const QString& code) const
{
    const auto it = m_entries.constFind(code.trimmed().toUpper());
    // Points into the hash, so use it before the next add.
    return it == m_entries.constEnd() ? nullptr : &it->builder;
}

QStringList BuiltInReports::codes() const
{
    QStringList list;
    for (const Entry& e : m_entries)
        list << e.code;
    // QHash has no stable order.
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace tarvix::reports
