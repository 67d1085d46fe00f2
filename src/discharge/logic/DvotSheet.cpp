#include "DvotSheet.h"

#include "core/Decimal.h"
#include "core/FileHelpers.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>

namespace tarvix::discharge {

namespace {

constexpr int kFixedColumns = 5;
const QString kTemplate = QStringLiteral("Fisa_DVOT_Sursa.xml");
const QString kDefinition = QStringLiteral("Fisa_DVOT.xml");
const QString kCrLf = QStringLiteral("\r\n");

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// One closing's column: its name and where it sorts.
struct ClosingColumn {
    QDate date;
    QString label;
    QString name;
};

// The font and the end of a field block, the same for headings and values.
QString fieldEnd()
{
    return QStringList{QStringLiteral("        <Font>"), QStringLiteral("        <Name>Times New Roman</Name>"),
                       QStringLiteral("        <Size>6.75</Size>"), QStringLiteral("        </Font>"),
                       QStringLiteral("    </Field>")}
               .join(kCrLf)
        + kCrLf;
}

QString headingFieldBlock(int index, const QString& heading, int k)
{
    return QStringList{QStringLiteral("    <Field>"),
                       QStringLiteral("        <Name>Field_%1_Lbl</Name>").arg(index),
                       QStringLiteral("        <Section>3</Section>"),
                       QStringLiteral("        <Text>") + escaped(heading) + QStringLiteral("</Text>"),
                       QStringLiteral("        <Left>%1</Left>").arg(4700 + 780 * k),
                       QStringLiteral("        <Width>785</Width>"),
                       QStringLiteral("        <Height>780</Height>"),
                       QStringLiteral("        <Align>6</Align>"),
                       QStringLiteral("        <BorderStyle>1</BorderStyle>"),
                       QStringLiteral("        <MarginLeft>50</MarginLeft>")}
               .join(kCrLf)
        + kCrLf + fieldEnd();
}

// The value field stands under its heading: the same left edge.
QString valueFieldBlock(int index, const QString& columnName, int k)
{
    return QStringList{QStringLiteral("    <Field>"),
                       QStringLiteral("        <Name>Field_%1_Ctl</Name>").arg(index),
                       QStringLiteral("        <Section>0</Section>"),
                       QStringLiteral("        <Text>") + escaped(columnName) + QStringLiteral("</Text>"),
                       QStringLiteral("        <Calculated>-1</Calculated>"),
                       QStringLiteral("        <Format>#,###.##</Format>"),
                       QStringLiteral("        <Left>%1</Left>").arg(4700 + 780 * k),
                       QStringLiteral("        <Width>780</Width>"),
                       QStringLiteral("        <Height>390</Height>"),
                       QStringLiteral("        <Align>8</Align>"),
                       QStringLiteral("        <BorderStyle>1</BorderStyle>")}
               .join(kCrLf)
        + kCrLf + fieldEnd();
}

} // namespace

db::ResultSet dvotSheetRows(const db::Database& firm, const db::DeclarationKey& dvot)
{
    const db::SqlCondition where = dvot.condition(QStringLiteral("a"));
    const db::ResultSet taken = firm.query(
        QStringLiteral(
            "SELECT a.Document_Numar, a.Document_Data, a.Cod_Magazie, a.Cod_Intrare, m.Document_Pozitia, "
            "m.Cod_MA_PF, m.Denumire, m.UM, m.Cantitate, i.DV_Numar, i.DV_Data, i.Document_Numar, i.Document_Data, "
            "c.Consum_Cantitate, c.Consum_Cantitate_Rebuturi "
            "FROM Magazie_Antet a JOIN Magazie_Continut m ON m.Document_Numar = a.Document_Numar "
            "AND m.Document_Data = a.Document_Data AND m.Cod_Magazie = a.Cod_Magazie AND m.Cod_Intrare = a.Cod_Intrare "
            "JOIN Iesiri_Consum c ON c.Consum_Document_Numar = m.Document_Numar AND c.Consum_Document_Data = "
            "m.Document_Data AND c.Consum_Cod_Magazie = m.Cod_Magazie AND c.Consum_Cod_Intrare = m.Cod_Intrare "
            "AND c.Consum_Document_Pozitia = m.Document_Pozitia "
            "JOIN Iesiri_Antet i ON i.Document_Numar = c.Document_Numar AND i.Document_Data = c.Document_Data "
            "AND i.Cod_Magazie_Sursa = c.Cod_Magazie_Sursa AND i.Cod_Intrare_Sursa = c.Cod_Intrare_Sursa")
            + where.where()
            + QStringLiteral(" ORDER BY a.Document_Data, a.Document_Numar, a.Cod_Magazie, a.Cod_Intrare, "
                             "m.Document_Pozitia"),
        where.params);

    // The closings' columns, each once, by date then label.
    QMap<QString, ClosingColumn> closings;
    const auto closingOf = [&taken](int r) {
        const QString number = taken.value(r, 9).toString().trimmed();
        const bool numbered = !number.isEmpty();
        const QDate date = db::DbValue::toDate(taken.value(r, numbered ? 10 : 12));
        const QString label = numbered ? number : taken.value(r, 11).toString();
        const QString name = (numbered ? QStringLiteral("DVE_") : QStringLiteral("LIV_")) + label
            + QLatin1Char('_') + date.toString(QStringLiteral("ddMMyyyy"));
        return ClosingColumn{date, label, name};
    };
    for (int r = 0; r < taken.rowCount(); ++r) {
        const ClosingColumn c = closingOf(r);
        closings.insert(c.date.toString(Qt::ISODate) + QLatin1Char('\x1f') + c.label + QLatin1Char('\x1f') + c.name, c);
    }
    QStringList fields{QStringLiteral("Poz"), QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"),
                       QStringLiteral("UM"), QStringLiteral("Cantitate")};
    QHash<QString, int> columnOf;
    for (const ClosingColumn& c : closings) {
        if (!columnOf.contains(c.name)) {
            columnOf.insert(c.name, int(fields.size()));
            fields << c.name;
        }
    }

    db::ResultSet sheet(fields);
    QString lastLine;
    QVector<std::optional<Decimal>> sums;
    QVector<QVariant> fixed;
    const auto flush = [&] {
        if (lastLine.isEmpty())
            return;
        QVector<QVariant> row = fixed;
        for (const std::optional<Decimal>& s : sums)
            row << (s ? s->toVariant() : QVariant());
        sheet.appendRow(row);
    };
    for (int r = 0; r < taken.rowCount(); ++r) {
        QStringList keyParts;
        for (int c = 0; c < 5; ++c)
            keyParts << taken.value(r, c).toString();
        const QString line = keyParts.join(QLatin1Char('\x1f'));
        if (line != lastLine) {
            flush();
            lastLine = line;
            fixed = {taken.value(r, 4), taken.value(r, 5), taken.value(r, 6), taken.value(r, 7), taken.value(r, 8)};
            sums = QVector<std::optional<Decimal>>(fields.size() - kFixedColumns);
        }
        const int at = columnOf.value(closingOf(r).name) - kFixedColumns;
        const Decimal net = Decimal::fromVariant(taken.value(r, 13)).value_or(Decimal());
        const Decimal waste = Decimal::fromVariant(taken.value(r, 14)).value_or(Decimal());
        sums[at] = sums[at].value_or(Decimal()) + net + waste;
    }
    flush();
    return sheet;
}

QString sheetHeading(const QString& columnName)
{
    if (columnName.size() < 13)
        return columnName.mid(4);
    const QString date = columnName.right(8);
    return columnName.mid(4, columnName.size() - 13) + kCrLf + date.left(2) + QLatin1Char('.') + date.mid(2, 2)
        + QLatin1Char('.') + date.mid(4);
}

qint32 sheetReportNumber(int variableColumns)
{
    return variableColumns > 13 ? 99998 : 99997;
}

QString sheetDefinitionFolder(const QString& installationFolder)
{
    return QDir(installationFolder).filePath(QStringLiteral("System/ReportDefinition"));
}

QString writeSheetDefinition(const QString& folder, const QStringList& columns)
{
    const QDir dir(folder);
    QFile source(dir.filePath(kTemplate));
    if (!source.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Nu se poate citi sablonul fisei: ") + QDir::toNativeSeparators(source.fileName()));
    QString definition = QString::fromUtf8(source.readAll());

    QString headings;
    QString values;
    for (int i = kFixedColumns; i < columns.size(); ++i) {
        headings += headingFieldBlock(i, sheetHeading(columns.at(i)), i - kFixedColumns);
        values += valueFieldBlock(i, columns.at(i), i - kFixedColumns);
    }
    static const QRegularExpression first(QRegularExpression::escape(QStringLiteral("<###STRING_1###>")),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression second(QRegularExpression::escape(QStringLiteral("<###STRING_2###>")),
                                           QRegularExpression::CaseInsensitiveOption);
    // Replacement texts hold no back-references: split and join keeps them as they are.
    definition = definition.split(first).join(headings);
    definition = definition.split(second).join(values);

    const QString path = dir.filePath(kDefinition);
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(definition.toUtf8()) < 0 || !out.commit())
        throw FileError(QStringLiteral("Nu se poate scrie definitia fisei: ") + QDir::toNativeSeparators(path));
    return path;
}

void registerSheetProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("DVOT_Fisa"), 3, [](const db::Database& firm, db::ProcedureParameters& p) {
        return dvotSheetRows(firm, {p.text(0), p.date(1, u"data declaratiei"), p.text(2)});
    });
}

} // namespace tarvix::discharge
