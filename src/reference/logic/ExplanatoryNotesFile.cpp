#include "ExplanatoryNotesFile.h"

#include "NotePrint.h"
#include "TariffNoteText.h"

#include "database/DbValue.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tarvix {

namespace {

const QString kTitle = QStringLiteral("Tarif Vamal  -  Note Explicative");

// One note of the body: a chapter (2 digits) or a heading (4 digits).
struct NoteEntry {
    QString code;
    int digits = 2;

    QString table() const { return digits == 2 ? QStringLiteral("HS_Note_2") : QStringLiteral("HS_Note_4"); }
    QString title() const { return (digits == 2 ? QStringLiteral("Capitolul ") : QStringLiteral("Pozitia ")) + code; }
};

// The notes that hold text, each chapter before its headings (codes compared as texts:
// "84" < "8471" < "85").
QList<NoteEntry> noteEntries(const db::Database& common)
{
    QList<NoteEntry> entries;
    for (int digits : {2, 4}) {
        const NoteEntry probe{QString(), digits};
        const db::ResultSet codes = common.query(
            QStringLiteral("SELECT HS_Code FROM %1 WHERE Note_Description IS NOT NULL").arg(probe.table()));
        for (int row = 0; row < codes.rowCount(); ++row)
            entries.append({codes.value(row, 0).toString(), digits});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NoteEntry& a, const NoteEntry& b) { return a.code < b.code; });
    return entries;
}

// Reads the notes one at a time (the whole body is large) and hands each one on.
int forEachNote(const db::Database& common, const std::function<void(const NoteEntry&, const QString&)>& take)
{
    int count = 0;
    for (const NoteEntry& entry : noteEntries(common)) {
        const QVariant note = common.scalar(
            QStringLiteral("SELECT Note_Description FROM %1 WHERE HS_Code = ?").arg(entry.table()), {entry.code});
        if (db::DbValue::isNull(note) || note.toString().trimmed().isEmpty())
            continue;
        take(entry, note.toString());
        ++count;
    }
    return count;
}

QString css(const QTextCharFormat& format)
{
    QStringList parts;
    if (format.fontWeight() > QFont::Normal)
        parts << QStringLiteral("font-weight:bold");
    if (format.fontItalic())
        parts << QStringLiteral("font-style:italic");
    if (format.fontUnderline() && format.fontStrikeOut())
        parts << QStringLiteral("text-decoration:underline line-through");
    else if (format.fontUnderline())
        parts << QStringLiteral("text-decoration:underline");
    else if (format.fontStrikeOut())
        parts << QStringLiteral("text-decoration:line-through");
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        parts << QStringLiteral("font-size:%1pt").arg(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        parts << QStringLiteral("color:%1").arg(format.foreground().color().name());
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        parts << QStringLiteral("background-color:%1").arg(format.background().color().name());
    return parts.join(u';');
}

QString alignmentCss(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("text-align:center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("text-align:right");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("text-align:justify");
    return QString();
}

// Writes the file whole or not at all.
void save(const QString& path, const std::function<void(QSaveFile&)>& writeTo)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error(
            QStringLiteral("Dosarul %1 nu a putut fi creat.").arg(info.absolutePath()).toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu a putut fi scris: %2").arg(path, file.errorString()).toStdString());
    writeTo(file);
    if (!file.commit())
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu a putut fi scris: %2").arg(path, file.errorString()).toStdString());
}

int writeHtml(const db::Database& common, const QString& path)
{
    QString body;
    const int count = forEachNote(common, [&body](const NoteEntry& entry, const QString& note) {
        const QString tag = entry.digits == 2 ? QStringLiteral("h2") : QStringLiteral("h3");
        body += QStringLiteral("<%1 id=\"n%2\">%3</%1>\n")
                    .arg(tag, entry.code.toHtmlEscaped(), entry.title().toHtmlEscaped());
        QTextDocument document;
        TariffNoteText::fill(document, note);
        body += QStringLiteral("<div class=\"nota\">\n") + ExplanatoryNotesFile::htmlOf(document)
            + QStringLiteral("</div>\n");
    });
    if (count == 0)
        return 0;
    const QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ro\">\n<head>\n<meta charset=\"utf-8\">\n"
                                        "<title>%1</title>\n<style>\n"
                                        "body { font-family: sans-serif; margin: 2em; }\n"
                                        "p { margin: 0 0 0.3em 0; white-space: pre-wrap; }\n"
                                        "div.nota { margin-bottom: 1.5em; }\n"
                                        "</style>\n</head>\n<body>\n<h1>%1</h1>\n")
                             .arg(kTitle.toHtmlEscaped())
        + body + QStringLiteral("</body>\n</html>\n");
    save(path, [&html](QSaveFile& file) { file.write(html.toUtf8()); });
    return count;
}

int writePdf(const db::Database& common, const QString& path)
{
    QTextDocument all;
    QTextCursor cursor(&all);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(14);
    cursor.insertText(kTitle, title);
    const int count = forEachNote(common, [&cursor](const NoteEntry& entry, const QString& note) {
        QTextCharFormat heading;
        heading.setFontWeight(QFont::Bold);
        heading.setFontPointSize(entry.digits == 2 ? 13 : 12);
        QTextBlockFormat space;
        space.setTopMargin(12);
        cursor.insertBlock(space, heading);
        cursor.insertText(entry.title(), heading);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextDocument document;
        TariffNoteText::fill(document, note);
        cursor.insertFragment(QTextDocumentFragment(&document));
    });
    if (count == 0)
        return 0;
    save(path, [&all](QSaveFile& file) {
        QPdfWriter writer(&file);
        writer.setTitle(kTitle);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        if (NotePrint::print(all, writer) == 0)
            throw std::runtime_error("Notele explicative nu au putut fi scrise ca PDF.");
    });
    return count;
}

} // namespace

int ExplanatoryNotesFile::write(const db::Database& common, Format format, const QString& path)
{
    return format == Format::Html ? writeHtml(common, path) : writePdf(common, path);
}

QString ExplanatoryNotesFile::htmlOf(const QTextDocument& document)
{
    QString html;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString align = alignmentCss(block.blockFormat().alignment());
        html += align.isEmpty() ? QStringLiteral("<p>") : QStringLiteral("<p style=\"%1\">").arg(align);
        bool empty = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            empty = false;
            QString text = fragment.text().toHtmlEscaped();
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            const QString style = css(fragment.charFormat());
            html += style.isEmpty() ? text : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
        }
        if (empty)
            html += QStringLiteral("<br>");
        html += QStringLiteral("</p>\n");
    }
    return html;
}

} // namespace tarvix
