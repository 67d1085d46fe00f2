#include "SettingsForm.h"

#include "reports/logic/ReportCatalogue.h"

#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsError.h"
#include "session/settings/SettingsReaders.h"
#include "session/settings/SettingsStore.h"

#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "widgets/CheckRequired.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QLocale>

namespace tarvix {

using settings::SettingsCatalogue;
using settings::SettingsConversion;
using settings::SettingsValueType;
using ui::MessageBox;

namespace {

const QString ColourGroup = QStringLiteral("Culori");

void showError(const QString& text)
{
    MessageBox::show(text, MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok);
}

SettingsForm::Field* findField(QList<SettingsForm::Field>& fields, const QString& name)
{
    for (SettingsForm::Field& f : fields) {
        if (f.controlName == name)
            return &f;
    }
    return nullptr;
}

const SettingsForm::Field* findField(const QList<SettingsForm::Field>& fields, const QString& name)
{
    return findField(const_cast<QList<SettingsForm::Field>&>(fields), name);
}

bool isColourGroup(const QString& group)
{
    return group.compare(ColourGroup, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<SettingsForm::SettingName> SettingsForm::settingOf(const QString& controlName)
{
    const qsizetype at = controlName.indexOf(QLatin1Char('_'));
    if (at < 1)
        return std::nullopt;
    return SettingName{controlName.left(at).trimmed(), controlName.mid(at + 1).trimmed()};
}

QString SettingsForm::keyOf(const QString& group)
{
    return SettingsCatalogue::groupKey(group);
}

std::optional<QVariant> SettingsForm::load(const QString& controlName, Kind kind)
{
    const auto setting = settingOf(controlName);
    if (!setting)
        return std::nullopt;
    QVariant stored;
    try {
        stored = settings::SettingsStore::instance().SettingsGetValue(SettingsCatalogue::Root,
                                                                      keyOf(setting->group), setting->valueName);
    } catch (const std::exception&) {
        return std::nullopt; // the local file could not be read: the control keeps its design value
    }
    if (!stored.isValid())
        return std::nullopt;
    switch (kind) {
    case Kind::Text:
        return QVariant(SettingsConversion::toText(stored));
    case Kind::Flag:
        if (const auto flag = SettingsConversion::toFlag(stored))
            return QVariant(*flag ? 1 : 0);
        return std::nullopt;
    case Kind::Colour:
        if (const auto n = SettingsConversion::toWholeNumber(stored, 0, 0xFFFFFF))
            return QVariant(quint32(*n));
        return std::nullopt;
    }
    return std::nullopt;
}

QString SettingsForm::withFinalSeparator(const QString& folder)
{
    return WithFinalSeparator(folder);
}

bool SettingsForm::readsAsNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale().toDouble(t, &ok);
    if (!ok)
        QLocale::c().toDouble(t, &ok);
    return ok;
}

bool SettingsForm::requiredPresent(const QList<Field>& fields)
{
    // Every empty box is named, in the form's order, in one message.
    ui::RequiredFields required;
    for (const Field& f : fields) {
        const auto setting = settingOf(f.controlName);
        if (!setting || isColourGroup(setting->group) || f.controlName == parcelDestinationControl())
            continue;
        required.check(f.value, f.label.isEmpty() ? f.controlName : f.label);
    }
    return !required.report();
}

bool SettingsForm::decimalsAreNumbers(const QList<Field>& fields)
{
    for (const char* name : {"Zecimale_ZecRotCalcule", "Zecimale_ZecRotLEI", "Zecimale_ZecRotValuta",
                             "Zecimale_NrZecTaxare"}) {
        const Field* f = findField(fields, QLatin1String(name));
        if (f && !readsAsNumber(f->value.toString())) {
            showError((f->label.isEmpty() ? f->controlName : f->label) + QStringLiteral(" - NU ESTE NUMAR"));
            return false;
        }
    }
    return true;
}

bool SettingsForm::reportFilesExist(const QString& folder)
{
    for (const char* file : {"Export.xml", "Import.xml", "Deblocari.xml"}) {
        const QString path = folder + QLatin1String(file);
        if (!FileExists(path)) {
            showError(QStringLiteral("Nu exista fisierul: ") + path);
            return false;
        }
    }
    return true;
}

void SettingsForm::pointReportsAt(const QString& folder, QStringList& failures)
{
    const db::Database& common = commonDatabase();
    if (!common.isOpen())
        return; // no common database yet: the catalogue is pointed at the folder on the next OK
    try {
        reports::pointCatalogueAt(common, folder);
    } catch (const db::DbError& e) {
        failures << QStringLiteral("Reports (XML_PATH) - ") + e.message();
    }
}

void SettingsForm::store(const QList<Field>& fields, QStringList& failures)
{
    const settings::SettingsStore& store = settings::SettingsStore::instance();
    for (const Field& f : fields) {
        const auto setting = settingOf(f.controlName);
        if (!setting)
            continue;
        QVariant value;
        int type = SettingsValueType::Text;
        switch (f.kind) {
        case Kind::Text:
            value = f.value.toString();
            break;
        case Kind::Flag:
            value = f.value.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case Kind::Colour:
            value = qint32(f.value.toUInt() & 0xFFFFFF);
            type = SettingsValueType::Number;
            break;
        }
        try {
            store.SettingsSetValueChecked(SettingsCatalogue::Root, keyOf(setting->group), setting->valueName, value,
                                          type);
        } catch (const settings::SettingsError& e) {
            failures << f.controlName + QStringLiteral(" - ") + e.message();
        } catch (const db::DbError& e) {
            failures << f.controlName + QStringLiteral(" - ") + e.message();
        }
    }
}

SettingsForm::Outcome SettingsForm::confirm(QList<Field>& fields)
{
    if (!requiredPresent(fields) || !decimalsAreNumbers(fields))
        return Outcome::Stopped;

    Field* folderField = findField(fields, reportFolderControl());
    QString folder;
    if (folderField) {
        folder = withFinalSeparator(folderField->value.toString());
        folderField->value = folder;
        if (!reportFilesExist(folder))
            return Outcome::Stopped;
        session().ReportDefinitionFolder = folder;
    }

    QStringList failures;
    if (folderField)
        pointReportsAt(folder, failures);
    store(fields, failures);
    settings::SettingsReaders::ReadAll(session(), settings::SettingsStore::instance());

    if (failures.isEmpty())
        return Outcome::Saved;
    showError(QStringLiteral("Urmatoarele setari nu au putut fi salvate:\n") + failures.join(QLatin1Char('\n')));
    return Outcome::PartlySaved;
}

} // namespace tarvix
