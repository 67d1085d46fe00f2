#include "StateHandOver.h"

#include "session/AppState.h"

#include <QHash>
#include <functional>

namespace tarvix {

namespace {

using Setter = std::function<void(AppState&, const QVariant&)>;

const QHash<QString, Setter>& setters()
{
    static const QHash<QString, Setter> table = {
        {QStringLiteral("ReferenceTableType"), [](AppState& s, const QVariant& v) { s.ReferenceTableType = v.toInt(); }},
        {QStringLiteral("ReferenceListSql"), [](AppState& s, const QVariant& v) { s.ReferenceListSql = v.toString(); }},
        {QStringLiteral("LinkEditorMode"), [](AppState& s, const QVariant& v) { s.LinkEditorMode = v.toString(); }},
        {QStringLiteral("TariffBrowserSql"), [](AppState& s, const QVariant& v) { s.TariffBrowserSql = v.toString(); }},
        {QStringLiteral("TariffBrowserShowNotes"),
         [](AppState& s, const QVariant& v) { s.TariffBrowserShowNotes = v.toBool(); }},
        {QStringLiteral("TariffBrowserNotesColumn"),
         [](AppState& s, const QVariant& v) { s.TariffBrowserNotesColumn = v.toInt(); }},
        {QStringLiteral("TariffBrowserLevel"), [](AppState& s, const QVariant& v) { s.TariffBrowserLevel = v.toInt(); }},
        {QStringLiteral("FirmEditorCreateMode"),
         [](AppState& s, const QVariant& v) { s.FirmEditorCreateMode = v.toBool(); }},
        {QStringLiteral("EditorMode"),
         [](AppState& s, const QVariant& v) { s.EditorMode = static_cast<tarvix::EditorMode>(v.toInt()); }},
    };
    return table;
}

using Getter = std::function<QVariant(const AppState&)>;

// The session values a command can hand over as they stand when it runs.
const QHash<QString, Getter>& getters()
{
    static const QHash<QString, Getter> table = {
        {QStringLiteral("CurrentFirmFiscalCode"), [](const AppState& s) { return QVariant(s.CurrentFirmFiscalCode); }},
        {QStringLiteral("CurrentFirmName"), [](const AppState& s) { return QVariant(s.CurrentFirmName); }},
    };
    return table;
}

} // namespace

bool StateHandOver::knows(const QList<HandOverValue>& values)
{
    for (const HandOverValue& v : values)
        if (!setters().contains(v.name))
            return false;
    return canResolve(values);
}

bool StateHandOver::canResolve(const QList<HandOverValue>& values)
{
    for (const HandOverValue& v : values)
        if (!v.fromStateField.isEmpty() && !getters().contains(v.fromStateField))
            return false;
    return true;
}

QList<HandOverValue> StateHandOver::resolve(const QList<HandOverValue>& values)
{
    QList<HandOverValue> resolved = values;
    for (HandOverValue& v : resolved)
        if (const auto it = getters().constFind(v.fromStateField); it != getters().constEnd())
            v.value = (*it)(AppState::instance());
    return resolved;
}

void StateHandOver::apply(const QList<HandOverValue>& values)
{
    for (const HandOverValue& v : values)
        if (const auto it = setters().constFind(v.name); it != setters().constEnd())
            (*it)(AppState::instance(), v.value);
}

} // namespace tarvix
