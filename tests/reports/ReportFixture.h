#pragma once

// Small report definitions and rows for the report engine's tests.

#include "database/ResultSet.h"
#include "reports/logic/ReportDefinition.h"
#include "reports/logic/ReportLayout.h"

#include <QStringList>
#include <QVariant>

namespace tarvix::test {

// Rows of a procedure's result: column names and rows of values.
inline std::shared_ptr<const reports::ReportRows> reportRows(const QStringList& columns,
                                                             const QList<QVector<QVariant>>& rows)
{
    db::ResultSet result(columns);
    for (const QVector<QVariant>& row : rows)
        result.appendRow(row);
    return reports::rowsOf(std::move(result));
}

// A <Field> block of a definition.
inline QString fieldXml(const QString& name, const QString& section, const QString& text, int left, int top, int width,
                        int height, const QString& more = QString())
{
    return QStringLiteral("<Field><Name>%1</Name><Section>%2</Section><Text>%3</Text><Left>%4</Left><Top>%5</Top>"
                          "<Width>%6</Width><Height>%7</Height>%8</Field>\n")
        .arg(name, section, text.toHtmlEscaped())
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(height)
        .arg(more);
}

// A definition file of reports, each given as its inner XML.
inline reports::ReportFile reportFile(const QStringList& reports, const QString& folder = QString())
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Reports>\n");
    for (const QString& r : reports)
        xml += QStringLiteral("<Report>") + r + QStringLiteral("</Report>\n");
    xml += QStringLiteral("</Reports>\n");
    return reports::ReportFile::parse(xml.toUtf8(), folder, QStringLiteral("test.xml"));
}

// Every text the layout prints, page after page, in the order of the items.
inline QStringList layoutTexts(const QList<reports::LayoutPage>& pages)
{
    QStringList texts;
    for (const reports::LayoutPage& page : pages)
        for (const reports::LayoutItem& item : page.items)
            if (!item.text.isEmpty())
                texts.append(item.text);
    return texts;
}

} // namespace tarvix::test
