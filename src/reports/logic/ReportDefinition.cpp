/*
 * Turns the XML text of a definition file into report values and answers lookups on them. Loading
 * reads the bytes under a size limit and passes them to parsing, which runs a single-use reader
 * over them. The reader goes forward through the elements with one method per level of nesting,
 * skips elements it does not know, and throws at the first value it cannot accept, so a caller
 * gets the whole file's reports or an exception. Section names and numbers go through one shared
 * table, for the reader and the lookups alike. The lookups search in list order and return
 * pointers into the lists, which hold only while those lists stay unchanged.
 */
#include "ReportDefinition.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace tarvix::reports {

namespace {

// An alignment by name: the horizontal place ("Left", "Center", "Right") followed by the
// vertical one ("Top", "Middle", "Bottom"), "RightTop" say; a horizontal place alone is at the
// top. Letter case does not count.
std::optional<std::pair<HorizontalAlign, VerticalAlign>> namedAlign(const QString& lowerName)
{
    static const QList<std::pair<QString, HorizontalAlign>> horizontal{
        {QStringLiteral("left"), HorizontalAlign::Left},
        {QStringLiteral("center"), HorizontalAlign::Center},
        {QStringLiteral("right"), HorizontalAlign::Right}};
    // The empty first entry lets a horizontal place stand alone: "right" equals "right" plus
    // nothing and gives Right and Top.
    static const QList<std::pair<QString, VerticalAlign>> vertical{{QString(), VerticalAlign::Top},
                                                                   {QStringLiteral("top"), VerticalAlign::Top},
                                                                   {QStringLiteral("middle"), VerticalAlign::Middle},
                                                                   {QStringLiteral("bottom"), VerticalAlign::Bottom}};
    // Tries the twelve joined names; "rightbottom" matches at "right" + "bottom". The comparison
    // minds letter case, so the caller lowers the text first.
    for (const auto& [h, hAlign] : horizontal)
        for (const auto& [v, vAlign] : vertical)
            if (lowerName == h + v)
                return std::pair{hAlign, vAlign};
    return std::nullopt;
}

// The bound number() sets on both sides of zero, in twips: at 1440 to the inch about 694 inches,
// or 17.6 metres. Adding a few such values stays far inside an int.
constexpr int kLargest = 1000000;

// The path with every link in it resolved: the canonical path of its deepest part that exists,
// followed by the parts that do not exist (yet), which are no links. Empty when that deepest
// part is a link leading nowhere.
QString resolvedPath(const QString& path)
{
    // A relative path is taken from the current directory, so the walk upwards below has a root to
    // end at.
    QString existing = QFileInfo(path).absoluteFilePath();
    QString missing;
    // exists() follows links, so a link whose target is gone counts as not existing. The
    // isSymLink() test stops the walk at such a link instead of passing it off as a plain missing
    // name; its canonical path is then empty, and so is the result.
    for (QFileInfo info(existing); !info.exists() && !info.isSymLink(); info.setFile(existing)) {
        const QString parent = info.absolutePath();
        // A root is its own parent; without this stop a root that does not exist would keep the
        // loop going.
        if (parent == existing)
            break;
        // The walk goes from the last part upwards, so each name goes in front. For /data/a/b.png
        // with only /data existing, this grows from "/b.png" to "/a/b.png" while the existing part
        // shrinks to /data.
        missing.prepend(u'/' + info.fileName());
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // Cleaning drops the doubled slash that arises when the existing part is a root, which already
    // ends in one.
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical + missing);
}

// Indexed by the value of SectionKind, so the order must follow that enum: entry 3 is PageHeader.
// Both sectionName() and sectionKindOf() depend on it.
const char* const kSectionNames[] = {"Detail", "Header", "Footer", "Page Header", "Page Footer"};

// Reads one definition file element by element; every error names the file and the line.
class DefinitionReader {
public:
    // The stream only moves forward, so one reader serves for one call of read().
    DefinitionReader(const QByteArray& xml, QString folder, QString origin)
        : m_xml(xml),
          m_folder(std::move(folder)),
          m_origin(std::move(origin))
    {
    }

    QList<ReportDefinition> read()
    {
        QList<ReportDefinition> reports;
        // False for an empty text as well as for one that breaks before its first element.
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("fisierul nu contine nicio definitie de raport"));
        if (m_xml.name() != u"Reports")
            fail(QStringLiteral("elementul radacina este <%1>, nu <Reports>").arg(m_xml.name()));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Report")
                reports.append(readReport());
            else
                m_xml.skipCurrentElement();
        }
        // An XML error makes readNextStartElement() return false just as an end tag does, so the
        // nested loops end quietly with half-filled values. This check turns that into an
        // exception. A check further in may throw first, as when the text breaks off before a
        // report's <Name>.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return reports;
    }

private:
    // Being noreturn lets flag() and readOrientation() end in a call of it without returning a
    // value. The line given is where the stream stands, which after a value has been read is the
    // line of its end tag.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportDefinitionError(
            QStringLiteral("%1, linia %2: %3").arg(m_origin).arg(m_xml.lineNumber()).arg(what).toStdString());
    }

    // Leaves the stream on the element's end tag, so the calling loop goes on with the next
    // sibling and m_xml.name() still names this element in an error. A child element inside the
    // text is an XML error.
    QString text() { return m_xml.readElementText(); }

    // Negative values pass, and the callers check the sign where it matters. An empty element is
    // an error here, while flag() takes it as false.
    int number()
    {
        const QString value = text().trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        // Lengths beyond some metres are no lengths of a page (and would overflow sums).
        if (!ok || n < -kLargest || n > kLargest)
            fail(QStringLiteral("<%1> contine \"%2\", nu un numar intreg de twips").arg(m_xml.name(), value));
        return n;
    }

    // "-1", "1" and "true" are true; "0" and "false" false (any letter case).
    bool flag()
    {
        const QString value = text().trimmed().toLower();
        if (value == u"-1" || value == u"1" || value == u"true")
            return true;
        // An empty element, <Bold/> say, counts as false.
        if (value == u"0" || value == u"false" || value.isEmpty())
            return false;
        fail(QStringLiteral("<%1> contine \"%2\", nu o valoare da/nu").arg(m_xml.name(), value));
    }

    // Point sizes are written with a decimal point.
    double decimal()
    {
        const QString value = text().trimmed();
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || d <= 0)
            fail(QStringLiteral("<%1> contine \"%2\", nu o marime").arg(m_xml.name(), value));
        return d;
    }

    // Takes a name or a number: "page header" and "3" both give PageHeader.
    SectionKind sectionKind()
    {
        const QString value = text().trimmed();
        const auto kind = ReportDefinition::sectionKindOf(value);
        if (!kind)
            fail(QStringLiteral("\"%1\" nu numeste nicio sectiune").arg(value));
        return *kind;
    }

    // The children may come in any order. A repeated simple element overwrites the earlier value,
    // while repeated <Sections> and <Fields> add to the lists.
    ReportDefinition readReport()
    {
        ReportDefinition report;
        while (m_xml.readNextStartElement()) {
            // A view of the reader's own text, good until the stream moves on. The else-if chain
            // keeps to that: once a branch has read further, the name is not compared again.
            const auto name = m_xml.name();
            if (name == u"Name")
                report.name = text().trimmed();
            else if (name == u"Caption")
                report.caption = text();
            else if (name == u"Layout")
                readLayout(report);
            else if (name == u"Sections")
                readSections(report);
            else if (name == u"Fields")
                readFields(report);
            else
                m_xml.skipCurrentElement();
        }
        if (report.name.isEmpty())
            fail(QStringLiteral("un raport nu are <Name>"));
        return report;
    }

    // Writes over the defaults of PageSetup, so an element left out keeps A4 upright with margins
    // of 720.
    void readLayout(ReportDefinition& report)
    {
        PageSetup& page = report.page;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"PaperWidth")
                page.paperWidth = number();
            else if (name == u"PaperHeight")
                page.paperHeight = number();
            else if (name == u"Orientation")
                page.landscape = readOrientation();
            else if (name == u"MarginLeft")
                page.marginLeft = number();
            else if (name == u"MarginTop")
                page.marginTop = number();
            else if (name == u"MarginRight")
                page.marginRight = number();
            else if (name == u"MarginBottom")
                page.marginBottom = number();
            else if (name == u"DetailWhenEmpty")
                report.detailWhenEmpty = flag();
            else
                m_xml.skipCurrentElement();
        }
        // Checked after the loop, because the body depends on the paper, the orientation and the
        // margins together. A4 landscape with the default margins leaves 16838 - 1440 = 15398 by
        // 11906 - 1440 = 10466 twips.
        if (page.bodyWidth() <= 0 || page.bodyHeight() <= 0)
            fail(QStringLiteral("marginile raportului %1 nu lasa loc pe pagina").arg(report.name));
    }

    // The codes in a file are 0 and 1, unlike the 1 and 2 that applyPrinterLayout() takes. An
    // empty value is an error.
    bool readOrientation()
    {
        const QString value = text().trimmed().toLower();
        if (value == u"0" || value == u"portrait")
            return false;
        if (value == u"1" || value == u"landscape")
            return true;
        fail(QStringLiteral("\"%1\" nu este o orientare").arg(value));
    }

    void readSections(ReportDefinition& report)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"Section") {
                m_xml.skipCurrentElement();
                continue;
            }
            ReportSection section;
            // A new section's kind is already Detail, so one without a name would pass for the
            // Detail; this flag tells the two apart.
            bool named = false;
            while (m_xml.readNextStartElement()) {
                const auto name = m_xml.name();
                // Either element names the section; when both are present the later one counts.
                if (name == u"Name" || name == u"Type") {
                    section.kind = sectionKind();
                    named = true;
                } else if (name == u"Height") {
                    section.height = number();
                } else if (name == u"CanGrow") {
                    section.canGrow = flag();
                } else if (name == u"Visible") {
                    section.visible = flag();
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            if (!named)
                fail(QStringLiteral("o sectiune a raportului %1 nu are <Name>").arg(report.name));
            // The lookup returns the first section of a kind and the layout has one slot for each,
            // so a second one is refused. "Header" and "1" are the same kind and clash too.
            if (report.section(section.kind))
                fail(QStringLiteral("raportul %1 are doua sectiuni %2").arg(report.name, sectionName(section.kind)));
            report.sections.append(section);
        }
    }

    // Keeps the order of the file. Names may repeat, and a field may name a section that
    // <Sections> does not declare.
    void readFields(ReportDefinition& report)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Field")
                report.fields.append(readField());
            else
                m_xml.skipCurrentElement();
        }
    }

    void readAlign(ReportField& field)
    {
        const QString value = text().trimmed().toLower();
        bool ok = false;
        const int code = value.toInt(&ok);
        // Code 5 gives 5 / 3 = 1, Center, and 5 % 3 = 2, Bottom. A number outside 0 to 8 falls
        // through to the names, matches none and is refused.
        if (ok && code >= 0 && code <= 8) {
            // Horizontal place times three plus vertical place.
            field.align = HorizontalAlign(code / 3);
            field.verticalAlign = VerticalAlign(code % 3);
        } else if (const std::optional<std::pair<HorizontalAlign, VerticalAlign>> named = namedAlign(value)) {
            field.align = named->first;
            field.verticalAlign = named->second;
        } else {
            fail(QStringLiteral("\"%1\" nu este o aliniere").arg(value));
        }
    }

    // Changes the font it is given, so what the file leaves out keeps the default of FieldFont.
    void readFont(FieldFont& font)
    {
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"Name")
                font.family = text().trimmed();
            else if (name == u"Size")
                font.points = decimal();
            else if (name == u"Bold")
                font.bold = flag();
            else if (name == u"Italic")
                font.italic = flag();
            else if (name == u"Underline")
                font.underline = flag();
            else
                m_xml.skipCurrentElement();
        }
    }

    // A picture named by the definition lies in the definition's folder or below it, links
    // resolved: a link inside the folder may not lead out of it. The path returned is the
    // resolved one, so the picture read is the picture checked.
    QString picturePath(const QString& written)
    {
        // With one kind of slash and the inner ".." folded, a path that climbs out shows it at its
        // start: "img\..\..\x.png" becomes "../x.png".
        const QString relative = QDir::cleanPath(QString(written.trimmed()).replace(u'\\', u'/'));
        const auto refuse = [&] { fail(QStringLiteral("imaginea \"%1\" nu se afla in dosarul definitiei").arg(written)); };
        // The colon rules out a drive without a slash, "c:x.png", which is not an absolute path.
        // An empty <Picture> is refused as well.
        if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == u".."
            || relative.startsWith(QStringLiteral("../")) || relative.contains(u':'))
            refuse();
        // An empty folder stands for the current directory, and resolvedPath() needs that spelled
        // out.
        const QString folder = resolvedPath(m_folder.isEmpty() ? QStringLiteral(".") : m_folder);
        const QString picture = resolvedPath(QDir(m_folder).filePath(relative));
        // The slash after the folder keeps a neighbour out: /data/reports2/x.png does not begin
        // with "/data/reports/". A picture that does not exist passes here; the layout reports it
        // when it tries to read it.
        if (folder.isEmpty() || picture.isEmpty() || !picture.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            refuse();
        return picture;
    }

    ReportField readField()
    {
        ReportField field;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"Name")
                field.name = text().trimmed();
            else if (name == u"Section")
                field.section = sectionKind();
            else if (name == u"Text")
                field.text = text();
            else if (name == u"Calculated")
                field.calculated = flag();
            else if (name == u"Format")
                field.format = text();
            else if (name == u"Left")
                field.left = number();
            else if (name == u"Top")
                field.top = number();
            else if (name == u"Width")
                field.width = number();
            else if (name == u"Height")
                field.height = number();
            else if (name == u"Align")
                readAlign(field);
            else if (name == u"BorderStyle")
                field.border = number() != 0;
            else if (name == u"MarginLeft")
                field.marginLeft = number();
            else if (name == u"MarginTop")
                field.marginTop = number();
            else if (name == u"MarginRight")
                field.marginRight = number();
            else if (name == u"MarginBottom")
                field.marginBottom = number();
            else if (name == u"Font")
                readFont(field.font);
            else if (name == u"CanGrow")
                field.canGrow = flag();
            else if (name == u"Visible")
                field.visible = flag();
            else if (name == u"PageNumbers")
                field.pageNumbers = flag();
            else if (name == u"Picture")
                field.picture = picturePath(text());
            else
                m_xml.skipCurrentElement();
        }
        // Checked once the loop is over, since <Name> may come anywhere in the field.
        if (field.name.isEmpty())
            fail(QStringLiteral("un camp nu are <Name>"));
        // Negative places and margins are accepted; only the size must not be negative.
        if (field.width < 0 || field.height < 0)
            fail(QStringLiteral("campul %1 are o marime negativa").arg(field.name));
        return field;
    }

    QXmlStreamReader m_xml;
    QString m_folder;
    QString m_origin;
};

} // namespace

// The kind must be one of the five, as it is used as an index unchecked.
QString sectionName(SectionKind kind)
{
    return QString::fromLatin1(kSectionNames[int(kind)]);
}

void applyPrinterLayout(PageSetup& page, int orientation, int paper)
{
    if (orientation == 1 || orientation == 2)
        page.landscape = orientation == 2;
    struct Paper {
        int code;
        int width;
        int height;
    };
    // The sizes are those of the upright sheet, so Letter is 8.5 * 1440 = 12240 wide. Landscape
    // does not swap them here: PageSetup does that when asked, and A3 with orientation 2 gives a
    // pageWidth() of 23811.
    static const Paper papers[] = {
        {1, 12240, 15840}, {5, 12240, 20160}, {8, 16838, 23811}, {9, 11906, 16838}, {11, 8391, 11906}};
    for (const Paper& p : papers)
        if (p.code == paper) {
            page.paperWidth = p.width;
            page.paperHeight = p.height;
        }
}

std::optional<SectionKind> ReportDefinition::sectionKindOf(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Text that is a number is settled here: "7" names no section and is not compared with the
    // names.
    if (ok)
        return n >= 0 && n <= 4 ? std::optional(SectionKind(n)) : std::nullopt;
    for (int k = 0; k <= 4; ++k)
        if (text.compare(QLatin1String(kSectionNames[k]), Qt::CaseInsensitive) == 0)
            return SectionKind(k);
    return std::nullopt;
}

// Walking the list as non-const detaches it from copies that share it, so a change through the
// pointer stays in this report.
ReportSection* ReportDefinition::section(SectionKind kind)
{
    for (ReportSection& s : sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

const ReportSection* ReportDefinition::section(SectionKind kind) const
{
    return const_cast<ReportDefinition*>(this)->section(kind);
}

// Searches all sections and returns the first match in file order; where sections repeat a name,
// the overload with a section tells them apart.
ReportField* ReportDefinition::field(const QString& fieldName)
{
    for (ReportField& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const ReportField* ReportDefinition::field(const QString& fieldName) const
{
    return const_cast<ReportDefinition*>(this)->field(fieldName);
}

// The section may be given by name or by number. An unknown section gives nullptr just as a
// missing field does.
ReportField* ReportDefinition::field(const QString& sectionText, const QString& fieldName)
{
    const auto kind = sectionKindOf(sectionText);
    if (!kind)
        return nullptr;
    for (ReportField& f : fields)
        if (f.section == *kind && f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const ReportField* ReportDefinition::field(const QString& sectionText, const QString& fieldName) const
{
    return const_cast<ReportDefinition*>(this)->field(sectionText, fieldName);
}

ReportFile ReportFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportDefinitionError(QStringLiteral("Fisierul de definitie a raportului %1 nu poate fi citit: %2")
                                        .arg(path, file.errorString())
                                        .toStdString());
    // Read one byte past the limit rather than trust the size: a file may grow, or be no file.
    const QByteArray xml = file.read(MaxFileBytes + 1);
    // A file of exactly 4194304 bytes still passes. The shift in the message turns bytes into MB.
    if (xml.size() > MaxFileBytes)
        throw ReportDefinitionError(QStringLiteral("Fisierul de definitie a raportului %1 are peste %2 MB: nu este o definitie de raport.")
                                        .arg(path)
                                        .arg(MaxFileBytes >> 20)
                                        .toStdString());
    // The path itself becomes the origin that error messages quote.
    return parse(xml, QFileInfo(path).absolutePath(), path);
}

ReportFile ReportFile::parse(const QByteArray& xml, const QString& folder, const QString& origin)
{
    ReportFile file;
    // Set before the reader runs, because its errors quote it.
    file.m_origin = origin.isEmpty() ? QStringLiteral("report definition") : origin;
    file.m_reports = DefinitionReader(xml, folder, file.m_origin).read();
    return file;
}

QStringList ReportFile::reportNames() const
{
    QStringList names;
    for (const ReportDefinition& r : m_reports)
        names.append(r.name);
    return names;
}

// The pointer leads into this ReportFile and must not outlive it. Of two reports with one name the
// first is found.
const ReportDefinition* ReportFile::find(const QString& reportName) const
{
    for (const ReportDefinition& r : m_reports)
        if (r.name.compare(reportName, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

bool ReportFile::hasReport(const QString& reportName) const
{
    return find(reportName) != nullptr;
}

ReportDefinition ReportFile::report(const QString& reportName) const
{
    if (const ReportDefinition* r = find(reportName))
        return *r;
    throw ReportDefinitionError(QStringLiteral("%1 nu contine niciun raport numit %2").arg(m_origin, reportName).toStdString());
}

} // namespace tarvix::reports
