/*
 * Binds report definitions to their data once, then turns them into pages as often as asked.
 * Construction fills a plan with fonts, column numbers, pictures and sub-report links, and
 * collects what does not fit together as problems instead of throwing. A layout run builds a band
 * for each section and row, with texts measured and fields moved, and a paginator sets the bands
 * on pages and passes each finished page to the caller's sink. The runs leave the plan unchanged.
 * When a text asks for the page count, the whole layout runs twice.
 */
#include "ReportLayout.h"
#include "ReportFieldStyle.h"

#include "core/DisplayFormat.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvix::reports {

// Nothing is checked here: a field name that does not exist, or null rows, shows up among the
// problems when the layout is built. Of two attachments to one field the first is used.
void ReportData::attach(const QString& fieldName, ReportDefinition definition, std::shared_ptr<const ReportRows> rows)
{
    m_subreports.append({fieldName, std::move(definition), std::move(rows)});
}

namespace {

// Must match the number of SectionKind values, which index the sections of a plan.
constexpr int kSectionCount = 5;
// Below every real row index; textOf() prints calculated fields empty for it.
constexpr int kNoRow = -1;

struct SubPlan;

// A field as the layout uses it: its font at one twip to the pixel, its data column, its picture.
struct FieldPlan {
    // Points into the field list of the plan's own definition, which must stay as it is once
    // prepare() has run.
    const ReportField* field = nullptr;
    QFont font;
    int flags = 0;
    int column = -1;      // a calculated field's column in its rows
    bool unbound = false; // a calculated field whose column is missing: prints nothing
    QImage picture;
    // Set only for fields of the main report, so sub-reports do not nest.
    const SubPlan* sub = nullptr;
};

struct SectionPlan {
    // False for a section neither declared nor named by a field; it prints nothing.
    bool present = false;
    int height = 0;
    bool canGrow = true;
    bool visible = true;
    QList<FieldPlan> fields;
};

// One report (the main one or a sub-report) ready to lay out over its rows.
struct ReportPlan {
    ReportDefinition definition;
    // Borrowed: Plan::mainRows or SubPlan::rows keeps the data alive.
    const ReportRows* rows = nullptr;
    SectionPlan sections[kSectionCount];

    const SectionPlan& section(SectionKind kind) const { return sections[int(kind)]; }
};

struct SubPlan {
    QString fieldName;
    ReportPlan report;
    std::shared_ptr<const ReportRows> rows;
    std::optional<LinkIndex> index; // none: the link is unusable and the field prints nothing
};

// The height and the items of one section printed for one row, in twips from the band's top
// left corner, and the heights at which the band may be split across two pages.
struct Band {
    int height = 0;
    QList<LayoutItem> items;
    QVector<int> breaks;
};

// The pairs go first; replacing lone returns before them would make two line ends of each CR LF.
QString plainText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace

struct ReportLayout::Plan {
    QLocale locale;
    QStringList problems;
    ReportPlan main;
    std::shared_ptr<const ReportRows> mainRows;
    // Each is held on the heap, so the addresses kept in FieldPlan::sub do not depend on the
    // vector's storage.
    std::vector<std::unique_ptr<SubPlan>> subs;
    // One visible field with "{Pages}" is enough to set it, in a sub-report too.
    bool needsPageCount = false;

    // For the main report the sub-report plans must be there already, since its fields look them
    // up here.
    void prepare(ReportPlan& plan, bool isMain)
    {
        const ReportDefinition& d = plan.definition;
        for (const ReportSection& s : d.sections) {
            SectionPlan& sp = plan.sections[int(s.kind)];
            sp.present = true;
            sp.height = s.height;
            sp.canGrow = s.canGrow;
            sp.visible = s.visible;
        }
        for (const ReportField& f : d.fields) {
            SectionPlan& sp = plan.sections[int(f.section)];
            if (!sp.present) {
                // A section that only its fields name is as tall as they reach.
                sp.present = true;
                sp.height = 0;
            }
            // Asks the definition, because `present` has just been set for the undeclared section
            // too. Fields at 100 and 400, each 240 high, make such a section 640 high. Hidden
            // fields count as well, being skipped only afterwards.
            if (!d.section(f.section))
                sp.height = std::max(sp.height, f.top + f.height);
            if (!f.visible)
                continue;
            FieldPlan fp;
            fp.field = &f;
            fp.font = fieldFont(f.font);
            fp.flags = fieldTextFlags(f);
            if (f.calculated) {
                const QString column = f.text.trimmed();
                fp.column = plan.rows ? plan.rows->indexOf(column) : -1;
                if (fp.column < 0) {
                    fp.unbound = true;
                    // A report without any data is no problem in itself: its calculated fields
                    // simply stay empty.
                    if (plan.rows)
                        problems.append(QStringLiteral("Raportul %1, campul %2: datele nu au coloana \"%3\"")
                                            .arg(d.name, f.name, column));
                }
            }
            // Read once and used for each row. A picture that cannot be read is reported, and the
            // report still prints without it.
            if (!f.picture.isEmpty()) {
                QImageReader reader(f.picture);
                fp.picture = reader.read();
                if (fp.picture.isNull())
                    problems.append(QStringLiteral("Raportul %1, campul %2: imaginea %3 nu poate fi citita (%4)")
                                        .arg(d.name, f.name, f.picture, reader.errorString()));
            }
            if (f.pageNumbers && f.text.contains(QLatin1String("{Pages}")))
                needsPageCount = true;
            if (isMain)
                fp.sub = subFor(f);
            sp.fields.append(fp);
        }
    }

    const SubPlan* subFor(const ReportField& field) const
    {
        for (const auto& sub : subs)
            if (sub->fieldName.compare(field.name, Qt::CaseInsensitive) == 0)
                return sub.get();
        return nullptr;
    }

    // Whatever fails here, the sub-plan is still added, only without an index. Its field then
    // keeps its `sub` and prints no linked rows; without the plan it would print the link
    // condition as text.
    void prepareSub(const ReportData::Subreport& s)
    {
        auto sub = std::make_unique<SubPlan>();
        sub->rows = s.rows;
        sub->report.definition = s.definition;
        sub->report.rows = sub->rows.get();
        const ReportField* field = main.definition.field(s.fieldName);
        const QString where = QStringLiteral("Raportul %1, campul %2").arg(main.definition.name, s.fieldName);
        if (!field) {
            problems.append(where + QStringLiteral(": nu exista campul subraportului %1").arg(s.definition.name));
        } else if (!sub->rows) {
            problems.append(where + QStringLiteral(": subraportul %1 nu are date").arg(s.definition.name));
        } else if (const auto link = parseLinkCondition(field->text); !link) {
            problems.append(
                where + QStringLiteral(": legatura \"%1\" nu este o lista de egalitati intre coloane").arg(field->text));
        } else {
            QVector<int> subColumns;
            QVector<int> mainColumns;
            // The loop goes on after a missing column, so that all of them are reported together.
            // The index is built only when every pair has both columns.
            bool complete = true;
            for (const LinkPair& pair : *link) {
                const int subColumn = sub->rows->indexOf(pair.subColumn);
                const int mainColumn = mainRows ? mainRows->indexOf(pair.mainColumn) : -1;
                if (subColumn < 0)
                    problems.append(
                        where + QStringLiteral(": datele subraportului nu au coloana \"%1\"").arg(pair.subColumn));
                if (mainColumn < 0)
                    problems.append(where
                                    + QStringLiteral(": datele raportului nu au coloana \"%1\"").arg(pair.mainColumn));
                complete = complete && subColumn >= 0 && mainColumn >= 0;
                subColumns.append(subColumn);
                mainColumns.append(mainColumn);
            }
            if (complete)
                sub->index.emplace(*sub->rows, subColumns, mainColumns);
        }
        sub->fieldName = s.fieldName;
        prepare(sub->report, false);
        subs.push_back(std::move(sub));
    }

    QString textOf(const FieldPlan& fp, const ReportRows* rows, int row) const
    {
        const ReportField& f = *fp.field;
        if (!f.calculated)
            return plainText(f.text);
        // The Header and Footer of a report without rows come through here with no row.
        if (fp.unbound || !rows || row < 0)
            return QString();
        return DisplayFormat::format(rows->value(row, fp.column), f.format, locale);
    }

    static int textHeight(const FieldPlan& fp, const QString& text)
    {
        const ReportField& f = *fp.field;
        // Text wraps between the side margins: a box 2000 wide with margins of 60 wraps at 1880.
        // The least of 1 keeps a width for margins that fill the box.
        const qreal width = std::max(1, f.width - f.marginLeft - f.marginRight);
        // The rectangle is far taller than a text needs, so its height sets no limit.
        const QRectF bounds = QFontMetricsF(fp.font).boundingRect(QRectF(0, 0, width, 1e7), fp.flags, text);
        return int(std::ceil(bounds.height())) + f.marginTop + f.marginBottom;
    }

    // The sub-report's bands for one main row: its Header, a Detail per linked row, its Footer;
    // none when it has no rows for the main row (unless its Detail prints when empty).
    QList<Band> subBands(const SubPlan& sub, const ReportRows* mainRowsOf, int mainRow) const
    {
        // Outlives the call, so `rows` can refer to it when nothing is linked.
        static const QVector<int> kNone;
        // A link that takes all rows is tested before the main row, because it needs none.
        const QVector<int>& rows = !sub.index ? kNone
            : sub.index->linksAll()           ? sub.index->all()
            : !mainRowsOf || mainRow < 0      ? kNone
                                              : sub.index->rowsFor(*mainRowsOf, mainRow);
        QList<Band> bands;
        const ReportRows* data = sub.rows.get();
        const int first = rows.isEmpty() ? kNoRow : rows.first();
        const int last = rows.isEmpty() ? kNoRow : rows.last();
        // The sub-report's own fields carry no sub-reports, so no main row is passed on.
        auto add = [&](SectionKind kind, int row) {
            Band b = band(sub.report, kind, data, row, nullptr, kNoRow);
            if (b.height > 0)
                bands.append(std::move(b));
        };
        // A sub-report without rows prints nothing: no heading row over an empty table.
        if (rows.isEmpty() && !sub.report.definition.detailWhenEmpty)
            return bands;
        // The Header takes its values from the first linked row and the Footer from the last; with
        // no rows both print without one.
        add(SectionKind::Header, first);
        if (rows.isEmpty() && sub.report.definition.detailWhenEmpty)
            add(SectionKind::Detail, kNoRow);
        for (int row : rows)
            add(SectionKind::Detail, row);
        add(SectionKind::Footer, last);
        return bands;
    }

    // Section `kind` of `plan` printed for row `row` of `rows`; for the main report's Detail,
    // `mainRowsOf` and `mainRow` choose the linked rows of its sub-reports.
    Band band(const ReportPlan& plan, SectionKind kind, const ReportRows* rows, int row, const ReportRows* mainRowsOf,
              int mainRow) const
    {
        const SectionPlan& sp = plan.section(kind);
        Band b;
        // The empty band has no height, so placing it changes nothing.
        if (!sp.present || !sp.visible)
            return b;
        // Three passes follow: the height each field needs, how far each one moves down, and the
        // items at their final places.
        const int count = int(sp.fields.size());
        QVector<int> grown(count);
        QVector<QString> texts(count);
        QVector<QList<Band>> subContent(count);
        bool anyGrowth = false;
        for (int i = 0; i < count; ++i) {
            const FieldPlan& fp = sp.fields.at(i);
            const ReportField& f = *fp.field;
            grown[i] = f.height;
            if (fp.sub) {
                subContent[i] = subBands(*fp.sub, mainRowsOf, mainRow);
                // Growth needs the consent of both the field and its section, here and for texts
                // below.
                if (f.canGrow && sp.canGrow) {
                    int total = 0;
                    for (const Band& sb : subContent[i])
                        total += sb.height;
                    grown[i] = std::max(f.height, total);
                }
            } else {
                texts[i] = textOf(fp, rows, row);
                if (f.canGrow && sp.canGrow && !texts[i].isEmpty())
                    grown[i] = std::max(f.height, textHeight(fp, texts[i]));
            }
            anyGrowth = anyGrowth || grown[i] > f.height;
        }
        // A field moves down by the growth of the fields that end above its top.
        QVector<int> shift(count, 0);
        int extra = 0;
        if (anyGrowth) {
            // A field at 0, 240 high and grown to 720, moves one at 240 down by 480. One starting
            // at 100 stands beside it and stays. Where several fields above end clear of it, the
            // largest growth counts.
            for (int j = 0; j < count; ++j) {
                const ReportField& fj = *sp.fields.at(j).field;
                for (int i = 0; i < count; ++i) {
                    const ReportField& fi = *sp.fields.at(i).field;
                    if (i != j && grown[i] > fi.height && fi.top + fi.height <= fj.top)
                        shift[j] = std::max(shift[j], grown[i] - fi.height);
                }
            }
            // The section grows by the furthest that any field's bottom edge has moved, which
            // keeps the space below that field.
            for (int i = 0; i < count; ++i)
                extra = std::max(extra, shift[i] + grown[i] - sp.fields.at(i).field->height);
        }
        b.height = sp.height + extra;
        for (int i = 0; i < count; ++i) {
            const FieldPlan& fp = sp.fields.at(i);
            const ReportField& f = *fp.field;
            const int top = f.top + shift[i];
            if (fp.sub) {
                int offset = 0;
                for (const Band& sb : subContent[i]) {
                    if (offset + sb.height > grown[i])
                        break; // a sub-report that cannot grow shows what fits its field
                    // A band may be split only between the bands of a sub-report, not above the
                    // first of them. Texts give no such places.
                    if (offset > 0)
                        b.breaks.append(top + offset);
                    for (const LayoutItem& item : sb.items) {
                        LayoutItem moved = item;
                        // From the corner of the sub-report's band to that of the main band.
                        moved.rect.translate(f.left, top + offset);
                        b.items.append(std::move(moved));
                    }
                    offset += sb.height;
                }
                continue;
            }
            if (texts[i].isEmpty() && fp.picture.isNull() && !f.border)
                continue;
            // The item keeps a pointer to the field in the plan, so pages must not be used after
            // the ReportLayout is gone.
            b.items.append(LayoutItem{&f, QRect(f.left, top, f.width, grown[i]), texts[i], fp.picture});
        }
        return b;
    }
};

namespace {

// Places bands on pages and hands each finished page to the sink.
class Paginator {
public:
    using BandOf = std::function<Band(SectionKind, int row)>;

    // The page setup and the sink are kept by reference and must outlive the paginator. The caller
    // asks for the first page header itself, later pages get theirs from newPage(), and a last
    // finish() hands over the page still open.
    Paginator(const PageSetup& page, BandOf bandOf, int pageFooterHeight, int pageTotal,
              const std::function<void(LayoutPage&&)>& sink)
        : m_page(page),
          m_bandOf(std::move(bandOf)),
          m_footerHeight(pageFooterHeight),
          m_total(pageTotal),
          m_sink(sink)
    {
        m_current.number = 1;
        m_y = m_page.marginTop;
        m_bodyStart = m_y;
    }

    int number() const { return m_current.number; }

    void pageHeader()
    {
        const Band header = m_bandOf(SectionKind::PageHeader, m_row);
        put(header, 0, header.height, m_y);
        m_y += header.height;
        // Marks where the body begins; place() compares with it to see whether the page already
        // holds something.
        m_bodyStart = m_y;
    }

    // Page headers and footers take their values from this row, so it is set before the row's band
    // is placed: a page break on the way already uses it.
    void setRow(int row) { m_row = row; }

    void place(Band band)
    {
        while (true) {
            const int room = bottom() - m_y;
            if (band.height <= room) {
                put(band, 0, band.height, m_y);
                m_y += band.height;
                return;
            }
            // The lowest split that still fits: with 1000 twips of room and breaks at 400, 800 and
            // 1200 it is 800.
            int split = 0;
            for (int at : band.breaks)
                if (at <= room)
                    split = std::max(split, at);
            // Nothing can be split off, so the band tries again on a fresh page. There m_y equals
            // m_bodyStart, so this branch is not taken a second time and no endless row of empty
            // pages arises.
            if (split == 0 && m_y > m_bodyStart) {
                newPage();
                continue;
            }
            if (split == 0) {
                // Taller than a page and no place to split it before the foot: split at the
                // first place it allows, or print it whole and let the page cut it.
                for (int at : band.breaks)
                    if (at > 0 && (split == 0 || at < split))
                        split = at;
                if (split == 0) {
                    put(band, 0, band.height, m_y);
                    m_y += band.height;
                    return;
                }
            }
            put(band, 0, split, m_y);
            // What begins at or below the split moves up by it and goes round again as a band of
            // its own. An item that reaches across the split stays where it begins. The split is
            // above zero, so the rest gets shorter each time.
            Band rest;
            rest.height = band.height - split;
            for (LayoutItem& item : band.items)
                if (item.rect.top() >= split) {
                    item.rect.translate(0, -split);
                    rest.items.append(std::move(item));
                }
            for (int at : band.breaks)
                if (at > split)
                    rest.breaks.append(at - split);
            band = std::move(rest);
            newPage();
        }
    }

    void finish()
    {
        const Band footer = m_bandOf(SectionKind::PageFooter, m_row);
        // The page footer stands at a fixed height above the bottom margin, however full the page
        // is.
        put(footer, 0, footer.height, m_page.pageHeight() - m_page.marginBottom - m_footerHeight);
        // Kept aside because the page, number included, is moved into the sink.
        const int n = m_current.number;
        m_sink(std::move(m_current));
        m_current = LayoutPage();
        m_current.number = n + 1;
    }

private:
    int bottom() const { return m_page.pageHeight() - m_page.marginBottom - m_footerHeight; }

    // The order matters: finish() has already raised the number when the new page's header prints
    // it.
    void newPage()
    {
        finish();
        m_y = m_page.marginTop;
        pageHeader();
    }

    // The band's items that begin in [from, to), placed with `from` at height `y`.
    void put(const Band& band, int from, int to, int y)
    {
        for (const LayoutItem& item : band.items) {
            // The upper end is excluded, so an item exactly at a split goes to the next page and
            // not to both. A field whose top is at or past its section's height is not placed.
            if (item.rect.top() < from || item.rect.top() >= to)
                continue;
            LayoutItem placed = item;
            placed.rect.translate(m_page.marginLeft, y - from);
            if (placed.field && placed.field->pageNumbers) {
                // The closing brace keeps "{Page}" from matching inside "{Pages}". The numbers go
                // in only now, after the text was measured with the placeholders.
                placed.text.replace(QLatin1String("{Page}"), QString::number(m_current.number));
                placed.text.replace(QLatin1String("{Pages}"),
                                    m_total > 0 ? QString::number(m_total) : QStringLiteral("?"));
            }
            m_current.items.append(std::move(placed));
        }
    }

    const PageSetup& m_page;
    BandOf m_bandOf;
    int m_footerHeight;
    int m_total;
    const std::function<void(LayoutPage&&)>& m_sink;
    LayoutPage m_current;
    int m_y = 0;
    int m_bodyStart = 0;
    int m_row = kNoRow;
};

} // namespace

ReportLayout::ReportLayout(ReportDefinition definition, ReportData data, QLocale locale)
    : m_plan(std::make_unique<Plan>())
{
    Plan& plan = *m_plan;
    plan.locale = std::move(locale);
    plan.mainRows = data.main;
    plan.main.definition = std::move(definition);
    plan.main.rows = plan.mainRows.get();
    // The sub-reports need the main definition and rows set above, and the main fields need the
    // finished sub-plans, so the main report is prepared last.
    for (const ReportData::Subreport& s : data.subreports())
        plan.prepareSub(s);
    plan.prepare(plan.main, true);
}

// Defined here, where Plan is complete, because unique_ptr needs that to delete it.
ReportLayout::~ReportLayout() = default;

const ReportDefinition& ReportLayout::definition() const
{
    return m_plan->main.definition;
}

const QStringList& ReportLayout::problems() const
{
    return m_plan->problems;
}

int ReportLayout::run(const std::function<void(LayoutPage&&)>& sink) const
{
    // Both passes break the pages alike, since the heights are settled before the page count is
    // written in.
    return layOut(m_plan->needsPageCount ? pageCount() : 0, sink);
}

int ReportLayout::layOut(int total, const std::function<void(LayoutPage&&)>& sink) const
{
    const Plan& plan = *m_plan;
    const ReportPlan& report = plan.main;
    const ReportRows* rows = report.rows;
    const int rowCount = rows ? rows->rowCount() : 0;
    const SectionPlan& footer = report.section(SectionKind::PageFooter);
    // The declared height is kept free at the foot of each page; a hidden or absent footer takes
    // none.
    const int footerHeight = footer.present && footer.visible ? footer.height : 0;
    // The row serves twice: for the section's own values and for choosing the linked rows of its
    // sub-reports.
    auto bandOf = [&](SectionKind kind, int row) { return plan.band(report, kind, rows, row, rows, row); };

    Paginator pages(report.definition.page, bandOf, footerHeight, total, sink);
    pages.setRow(rowCount > 0 ? 0 : kNoRow);
    // The report Header goes before the first page header and so stands above it on page one.
    pages.place(bandOf(SectionKind::Header, rowCount > 0 ? 0 : kNoRow));
    pages.pageHeader();
    if (rowCount == 0 && report.definition.detailWhenEmpty)
        pages.place(bandOf(SectionKind::Detail, kNoRow));
    for (int row = 0; row < rowCount; ++row) {
        pages.setRow(row);
        pages.place(bandOf(SectionKind::Detail, row));
    }
    pages.place(bandOf(SectionKind::Footer, rowCount > 0 ? rowCount - 1 : kNoRow));
    // Read before finish(), which moves the number on to a page that is not printed.
    const int count = pages.number();
    pages.finish();
    return count;
}

int ReportLayout::pageCount() const
{
    // The same layout without keeping its pages.
    return layOut(0, [](LayoutPage&&) {});
}

// Holds all pages in memory at once, while run() hands them over one by one.
QList<LayoutPage> ReportLayout::pages() const
{
    QList<LayoutPage> all;
    run([&all](LayoutPage&& page) { all.append(std::move(page)); });
    return all;
}

} // namespace tarvix::reports
