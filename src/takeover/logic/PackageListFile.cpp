#include "takeover/logic/PackageListFile.h"

#include "core/Decimal.h"
#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "database/DbValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvix::takeover::package {

DeliveryListFile::DeliveryListFile(db::Database firm, QString path, CodePage codePage, QLocale locale)
    : m_firm(std::move(firm)),
      m_path(std::move(path)),
      m_codePage(codePage),
      m_locale(std::move(locale))
{
}

void DeliveryListFile::write(const QString& line, bool anew)
{
    QFile file(m_path);
    const QIODevice::OpenMode mode = anew ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    if (!file.open(mode)) {
        m_error = QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
        return;
    }
    const QByteArray bytes = m_codePage.encode(line).bytes + "\r\n";
    if (file.write(bytes) != bytes.size())
        m_error = QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
}

void DeliveryListFile::start()
{
    if (m_path.isEmpty())
        return;
    m_columns = TableColumns::of(m_firm, QStringLiteral("Iesiri_Antet"));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString line;
    for (const QString& name : std::as_const(m_columns.names))
        line += name + QLatin1Char('\t');
    write(line, true);
}

void DeliveryListFile::append(const db::DeliveryKey& key)
{
    if (m_path.isEmpty() || !m_error.isEmpty())
        return;
    const db::SqlCondition condition = key.condition();
    if (!m_row)
        m_row = m_firm.prepare(QStringLiteral("SELECT * FROM Iesiri_Antet") + condition.where());
    db::ResultSet row;
    try {
        row = m_row->query(condition.params);
    } catch (const db::DbError& e) {
        m_error = e.message();
        return;
    }
    if (row.isEmpty())
        return;
    QString line;
    for (int c = 0; c < row.fieldCount(); ++c) {
        QVariant value = row.value(0, c);
        const QChar kind = c < m_columns.kinds.size() ? m_columns.kinds.at(c) : QChar(u'T');
        if (kind == u'D' && !db::DbValue::isNull(value))
            value = db::DbValue::toDate(value);
        else if (kind == u'N') {
            if (const auto number = Decimal::fromVariant(value))
                value = number->toVariant();
        }
        line += DisplayFormat::format(value, QString(), m_locale) + QLatin1Char('\t');
    }
    write(line, false);
}

} // namespace tarvix::takeover::package
