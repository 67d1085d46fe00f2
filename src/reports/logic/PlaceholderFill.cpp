/*
 * Writes texts into the named fields of a loaded report definition, either whole or by replacing
 * placeholders in the text already there. Both ways go through requiredField, so a missing field
 * stops the printout with an exception before anything is written to it.
 */
#include "PlaceholderFill.h"

namespace tarvix::reports {

QString substitutePlaceholders(QString text, const QList<Placeholder>& placeholders)
{
    // A nameless placeholder is skipped because replacing an empty search text would insert the
    // value between the characters.
    for (const Placeholder& p : placeholders)
        if (!p.name.isEmpty())
            text.replace(p.name, p.value, Qt::CaseSensitive);
    return text;
}

ReportField& requiredField(ReportDefinition& definition, const QString& section, const QString& field)
{
    ReportField* found = definition.field(section, field);
    if (!found)
        throw ReportDefinitionError(QStringLiteral("Raportul %1 nu are campul \"%2\" in sectiunea \"%3\".")
                                        .arg(definition.name, field, section)
                                        .toStdString());
    return *found;
}

void setRequiredFieldText(ReportDefinition& definition, const QString& section, const QString& field,
                          const QString& text)
{
    requiredField(definition, section, field).text = text;
}

void fillPlaceholders(ReportDefinition& definition, const QString& section, const QString& field,
                      const QList<Placeholder>& placeholders)
{
    ReportField& f = requiredField(definition, section, field);
    // The result overwrites the template text, so a later call no longer finds the placeholders
    // replaced here.
    f.text = substitutePlaceholders(f.text, placeholders);
}

} // namespace tarvix::reports
