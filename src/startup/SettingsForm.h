#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include "firmui/FirmWindow.h"

namespace tarvix {

// The work of the settings dialog, without its screen. Each edit control of the dialog is
// named after the setting it shows: <group>_<value name>, the setting living under the key
// Software\Korlan\Tarvix\Setari\<group>. Loading, checking and saving go by that name alone.
// The dialog hands in its controls' values in the form's control order and shows back what
// loading and confirming change.
class SettingsForm : private FirmWindow {
public:
    enum class Kind { Text, Flag, Colour };

    struct Field {
        QString controlName;
        Kind kind = Kind::Text;
        QVariant value; // Text: QString; Flag: 0 or 1; Colour: 0x00BBGGRR as quint32
        QString label;  // how the window labels the box, for its messages (the name when empty)
    };

    struct SettingName {
        QString group;
        QString valueName;
    };

    enum class Outcome {
        Stopped,     // a check failed and was shown; nothing was saved
        PartlySaved, // some values could not be stored; the list was shown
        Saved,       // every value was stored and the copies refreshed
    };

    // The control that holds the report definition folder.
    static QString reportFolderControl() { return QStringLiteral("Diverse_ReportDefinitionPath"); }
    // The control that holds the parcel's copy destination, the one text that may stay empty.
    static QString parcelDestinationControl() { return QStringLiteral("Diverse_ColetDestinatie"); }

    // The name rule: a control takes part when an underscore stands in its name after the
    // first character; the group is the text before the first underscore, the value name the
    // text after it, both trimmed of blanks.
    static std::optional<SettingName> settingOf(const QString& controlName);
    static QString keyOf(const QString& group);

    // The stored value of a control's setting, converted for a control of that kind (a text,
    // a 0/1 flag, a colour 0x000000..0xFFFFFF); nothing when the value is missing, cannot be
    // read or cannot be shown, in which case the control keeps what the form gave it.
    static std::optional<QVariant> load(const QString& controlName, Kind kind);

    // The folder ending with the platform's separator; a trailing "\" or "/" is accepted as it is.
    static QString withFinalSeparator(const QString& folder);

    // True when the text reads as a number, in the user's notation or with a decimal point.
    static bool readsAsNumber(const QString& text);

    // The dialog's OK: checks the required texts, the four decimals and the report definition
    // files (each failure shown under "EROARE", and nothing saved); then points the report
    // catalogue of the common database at the report folder, stores every field and refreshes
    // the settings copies of the application state. The report folder field receives its
    // final separator even when a later check stops. A value that could not be stored is
    // listed in one message, and the outcome is PartlySaved.
    static Outcome confirm(QList<Field>& fields);

private:
    static bool requiredPresent(const QList<Field>& fields);
    static bool decimalsAreNumbers(const QList<Field>& fields);
    static bool reportFilesExist(const QString& folder);
    static void pointReportsAt(const QString& folder, QStringList& failures);
    static void store(const QList<Field>& fields, QStringList& failures);
};

} // namespace tarvix
