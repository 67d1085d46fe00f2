#pragma once

#include "ReportDefinition.h"

#include <QList>
#include <QString>

namespace tarvix::reports {

// One placeholder of a definition's text ("[Regim]", brackets included) and the value that
// replaces it.
struct Placeholder {
    QString name;
    QString value;
};

// Rule: the placeholders are replaced one after another, in the order given, over the running
// text: every occurrence, compared exactly (letter case and brackets included); the value goes
// in as it is (an empty value removes the placeholder). A placeholder the text lacks changes
// nothing and a bracketed word not listed stays. A value that holds a placeholder listed later
// is therefore replaced too.
// Example: "Subsemnatul [NumeDirector], [Functia]" with [NumeDirector] = "Ion [Functia]" and
// [Functia] = "director" gives "Subsemnatul Ion director, director".
QString substitutePlaceholders(QString text, const QList<Placeholder>& placeholders);

// The field of a report that a printout fills; ReportDefinitionError naming the report, the
// section and the field when the definition lacks it (the printout then stops and says so).
ReportField& requiredField(ReportDefinition& definition, const QString& section, const QString& field);

// The field's whole text becomes `text` (requiredField).
void setRequiredFieldText(ReportDefinition& definition, const QString& section, const QString& field,
                          const QString& text);
// The field's own text with its placeholders replaced (substitutePlaceholders).
void fillPlaceholders(ReportDefinition& definition, const QString& section, const QString& field,
                      const QList<Placeholder>& placeholders);

} // namespace tarvix::reports
