#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace tarvix::reports {

// A definition file that cannot be read: the file, the line and what is wrong.
class ReportDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The five kinds of section, by the numbers a field's <Section> may give instead of the name.
enum class SectionKind { Detail = 0, Header = 1, Footer = 2, PageHeader = 3, PageFooter = 4 };
QString sectionName(SectionKind kind);

// Where a field's text stands in its box: the horizontal and the vertical place.
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct FieldFont {
    QString family = QStringLiteral("Arial");
    double points = 9.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One field of a section. Geometry in twips, relative to the section's top left corner (the
// page's left margin). A plain field prints its text as written ("[Regim]" included: callers
// replace their placeholders before the layout); a calculated field prints the value of the
// data column its text names, under its format; a picture field prints its picture. A field
// that a caller attaches a sub-report to (ReportData::attach) prints, for each main row, the
// sub-report's rows that its text, read as a link condition, selects.
struct ReportField {
    QString name;
    SectionKind section = SectionKind::Detail;
    QString text;
    bool calculated = false;
    QString format;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool border = false;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    FieldFont font;
    bool canGrow = false;
    bool visible = true;
    // "{Page}" and "{Pages}" in the text become the page number and the page count.
    bool pageNumbers = false;
    // A full path: a definition's picture is resolved under its file's folder at load, a
    // caller may set any path of its own (the firm's letterhead).
    QString picture;
};

struct ReportSection {
    SectionKind kind = SectionKind::Detail;
    int height = 0;
    bool canGrow = true;
    bool visible = true;
};

// Page size and margins in twips (A4 portrait and half-inch margins unless the definition
// says otherwise).
struct PageSetup {
    int paperWidth = 11906;
    int paperHeight = 16838;
    bool landscape = false;
    int marginLeft = 720;
    int marginTop = 720;
    int marginRight = 720;
    int marginBottom = 720;

    int pageWidth() const { return landscape ? paperHeight : paperWidth; }
    int pageHeight() const { return landscape ? paperWidth : paperHeight; }
    int bodyWidth() const { return pageWidth() - marginLeft - marginRight; }
    int bodyHeight() const { return pageHeight() - marginTop - marginBottom; }
};

// The two page-layout values a report catalogue row gives its definition, as the printer
// settings codes of the system: the orientation (1 portrait, 2 landscape) and the paper (1
// Letter, 5 Legal, 8 A3, 9 A4, 11 A5). Any other value, 0 included, leaves that setting as the
// definition has it.
void applyPrinterLayout(PageSetup& page, int orientation, int paper);

// One named report: page setup, its five sections and their fields. A value: a caller takes
// a copy from its file and changes texts, pictures and visibility before laying it out.
class ReportDefinition {
public:
    QString name;
    // The report's caption: the document's title, in a PDF and as the print job's name.
    QString caption;
    PageSetup page;
    // The Detail prints once, without a row, when the main data have no rows (letters whose
    // text is all in the definition).
    bool detailWhenEmpty = false;
    QList<ReportSection> sections; // one per kind at most
    QList<ReportField> fields;     // in the order of the file

    // Nullptr when the report has no such section or field; names compare without regard to
    // case, sections by their names "Header", "Page Header", "Detail", "Footer", "Page Footer".
    // The caption, or the name where the definition gives none.
    QString title() const { return caption.isEmpty() ? name : caption; }

    ReportSection* section(SectionKind kind);
    const ReportSection* section(SectionKind kind) const;
    ReportField* field(const QString& fieldName);
    ReportField* field(const QString& sectionName, const QString& fieldName);
    const ReportField* field(const QString& fieldName) const;
    const ReportField* field(const QString& sectionName, const QString& fieldName) const;

    // The section kind of a section name or number as written in a file; nullopt for others.
    static std::optional<SectionKind> sectionKindOf(const QString& text);
};

// A definition file: named reports. Sub-reports are reports of the same file.
class ReportFile {
public:
    // The largest definition file load() reads (4 MB). The shipped files are under 50 KB and a
    // report of a thousand fields stays under 1 MB; a larger file is no definition, and its
    // reading would cost many times its size in memory.
    static constexpr qint64 MaxFileBytes = qint64(4) << 20;

    // Throws ReportDefinitionError when the file is missing, larger than MaxFileBytes or no
    // definition file.
    static ReportFile load(const QString& path);
    // `folder` is where pictures named in the definition are looked for.
    static ReportFile parse(const QByteArray& xml, const QString& folder, const QString& origin = QString());

    QStringList reportNames() const;
    bool hasReport(const QString& reportName) const;
    // A copy of the named report (names compare without regard to case); throws
    // ReportDefinitionError when the file has none of that name.
    ReportDefinition report(const QString& reportName) const;
    const ReportDefinition* find(const QString& reportName) const;

    const QString& origin() const { return m_origin; }

private:
    QString m_origin;
    QList<ReportDefinition> m_reports;
};

} // namespace tarvix::reports
