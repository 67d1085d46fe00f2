#include "takeover/logic/PackageListFile.h"

#include "core/Decimal.h"
#include "core/DisplayFormat.h"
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

void DeliveryListFile::write(const QString& line)
{
    const QByteArray bytes = m_codePage.encode(line).bytes + "\r\n";
    if (m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        m_error =
            QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(QDir::toNativeSeparators(m_path), m_file->errorString());
        m_file.reset();
    }
}

void DeliveryListFile::start()
{
    if (m_path.isEmpty())
        return;
    m_columns = TableColumns::of(m_firm, QStringLiteral("Iesiri_Antet"));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error =
            QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(QDir::toNativeSeparators(m_path), m_file->errorString());
        m_file.reset();
        return;
    }
    QString line;
    for (const QString& name : std::as_const(m_columns.names))
        line += name + QLatin1Char('\t');
    write(line);
}

void DeliveryListFile::append(const db::ResultSet& row)
{
    if (!m_file || row.isEmpty())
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
    write(line);
}

} // namespace tarvix::takeover::package
