#pragma once

#include "ReportDefinition.h"
#include "ReportRows.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvix::reports {

// What a report prints: its main rows (none for a report whose text is all in its
// definition) and the sub-reports attached to its fields.
class ReportData {
public:
    std::shared_ptr<const ReportRows> main;

    // Field `fieldName` of the main report prints report `definition` over `rows`: for each
    // main row the rows that the field's text, read as a link condition, selects. The field's
    // height bounds the sub-report unless the field can grow.
    void attach(const QString& fieldName, ReportDefinition definition, std::shared_ptr<const ReportRows> rows);

    struct Subreport {
        QString fieldName;
        ReportDefinition definition;
        std::shared_ptr<const ReportRows> rows;
    };
    const QList<Subreport>& subreports() const { return m_subreports; }

private:
    QList<Subreport> m_subreports;
};

// One thing printed on a page: a field's text or picture in a box, in twips from the page's
// top left corner. The field gives the font, alignment, border and margins; it belongs to the
// layout's own copy of the definition, so a page is used while its layout lives.
struct LayoutItem {
    const ReportField* field = nullptr;
    QRect rect;
    QString text;
    QImage picture;
};

struct LayoutPage {
    int number = 0; // from 1
    QList<LayoutItem> items;
};

// Lays a report out in pages: the Header once, then the Page Header on every page, the Detail
// once per main row (with the rows of its sub-reports), the Footer after the last row and the
// Page Footer at the foot of every page. Fields that can grow take the height of their text
// or sub-report and push what lies below them down; a band that does not fit the rest of the
// page goes to the next one, a band with a sub-report breaks between the sub-report's rows.
//
// Pages are handed to a sink one at a time, so a long report never holds more than one page
// of items; the page count ("{Pages}") comes from a first pass that keeps no items, run only
// when a field asks for it.
//
// What cannot be laid out as the definition says (a calculated field naming a column the data
// lack, a link condition that is no list of equalities, a missing picture, a sub-report
// attached to a field the report lacks) is listed in problems() and prints nothing.
class ReportLayout {
public:
    ReportLayout(ReportDefinition definition, ReportData data, QLocale locale = QLocale());
    ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    const ReportDefinition& definition() const;
    const QStringList& problems() const;

    // Lays out every page and hands each to `sink` in order; returns the number of pages.
    int run(const std::function<void(LayoutPage&&)>& sink) const;
    // The number of pages, without keeping any.
    int pageCount() const;
    // Every page at once, for a preview or a test.
    QList<LayoutPage> pages() const;

private:
    int layOut(int pageTotal, const std::function<void(LayoutPage&&)>& sink) const;

    struct Plan;
    std::unique_ptr<Plan> m_plan;
};

} // namespace tarvix::reports
