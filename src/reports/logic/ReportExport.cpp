/*
 * Names an export file, writes a laid out report to it and words the messages shown afterwards.
 * The path is made from the installation folder, the kind, the base name and the day alone, so
 * working it out touches no disk; the export itself first creates the folder and then hands layout
 * and path to the HTML or PDF writer.
 */
#include "ReportExport.h"

#include "ReportRender.h"
#include "core/Decimal.h"
#include "core/DisplayFormat.h"
#include "core/FileHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace tarvix::reports {

QString exportFilePath(const QString& installationFolder, ExportKind kind, const QString& baseName, const QDate& day)
{
    QString base = SafeFileNamePart(baseName);
    if (base.isEmpty())
        base = QStringLiteral("Raport");
    const bool html = kind == ExportKind::Html;
    // With forward slashes throughout, the one test below also sees the end of "C:\App\".
    QString folder = QDir::fromNativeSeparators(installationFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + (html ? QStringLiteral("System/Rapoarte/HTML/") : QStringLiteral("System/Rapoarte/PDF/")) + base
        + u'_' + day.toString(QStringLiteral("dd.MM.yyyy")) + (html ? QStringLiteral(".Htm") : QStringLiteral(".Pdf"));
}

QString exportReport(const ReportLayout& layout, ExportKind kind, const QString& installationFolder,
                     const QString& baseName, const QDate& day)
{
    const QString path = exportFilePath(installationFolder, kind, baseName, day);
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw std::runtime_error(
            QStringLiteral("Nu pot crea folderul %1").arg(QDir::toNativeSeparators(folder)).toStdString());
    if (kind == ExportKind::Html)
        writeHtml(layout, path);
    else
        writePdf(layout, path);
    return path;
}

QString exportQuestion(const QString& path)
{
    return QStringLiteral("A FOST GENERAT FISIERUL: \r\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\nDESCHID FISIERUL ?");
}

QString timingLine(qint64 elapsedMilliseconds, const QLocale& locale)
{
    // Seconds exactly as the milliseconds give them, rounded to two decimals. Always a number,
    // however short the time: "0.00" rather than "#.##", which writes a lone separator under a
    // hundredth (as the registers' load time).
    const qint64 ms = qMax<qint64>(0, elapsedMilliseconds);
    // The rest is padded to three digits: 45 ms gives "0.045", where without the padding it would
    // read "0.45". Building the decimal from text avoids the rounding of a division in floating
    // point.
    const std::optional<Decimal> seconds =
        Decimal::fromString(QStringLiteral("%1.%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0')));
    return QStringLiteral("Raport generat in: ")
        + DisplayFormat::format(seconds ? seconds->toVariant() : QVariant(), QStringLiteral("0.00"), locale)
        + QStringLiteral(" secunde");
}

QString exportTimingLine(ExportKind kind, qint64 elapsedMilliseconds, const QLocale& locale)
{
    return (kind == ExportKind::Html ? QStringLiteral("HTML - ") : QStringLiteral("PDF - "))
        + timingLine(elapsedMilliseconds, locale);
}

} // namespace tarvix::reports
