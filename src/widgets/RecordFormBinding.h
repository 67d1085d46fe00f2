#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::ui {

// What a control of a record form holds, and so how its text is shown and read back.
enum class FormValue { Text, Date, Number, Code, Flag, Lines };

// The binding of a form's controls to the columns of a record set's current row (the header
// of a document, say): load() puts the row's values into the controls, read() takes the
// controls' values back as typed values, write() stores those that differ into the row.
//  - Text (QLineEdit or QPlainTextEdit): as typed; a blank text is Null.
//  - Date (QLineEdit): shown in the locale's short form, read in the user's notation
//    (GridValueParser); a text that is no date is refused: "<caption> : data nu este valida".
//  - Number (QLineEdit): shown in the locale's notation, read as an exact Decimal; a text that
//    is no number is refused: "<caption> : nu este un numar", and a number not above 0 too
//    when the field gives the message for it.
//  - Code (LookupCombo): the box's value; a stored code the list does not hold (a list that
//    could not be read) stays as stored.
//  - Flag (QCheckBox): ticked for any non-zero value (true was stored as -1 too); stored as 1 or
//    0, a ticked box keeping the non-zero value stored.
//  - Lines (QPlainTextEdit): a text of several lines, stored with CR LF between them.
// A refusal names the first field that cannot be read, and then nothing is written.
class RecordFormBinding {
public:
    struct Field {
        QWidget* control = nullptr;
        int column = -1;
        FormValue kind = FormValue::Text;
        QString caption;     // names the field in a refusal
        bool written = true; // false: the control only shows the column, whose stored value stays
        QString notPositive; // a Number: the refusal of a value not above 0 (empty: any number)
    };

    // Binds a control to a column (the control belongs to its window, which outlives the
    // binding); the field given back may be finished further.
    Field& add(QWidget* control, int column, FormValue kind, const QString& caption = {});
    const QList<Field>& fields() const { return m_fields; }

    // Puts the values of the set's current row into the controls; off any row, empties them.
    void load(const db::RecordSet& set);
    // True while load() fills the controls: a handler of a control's change that must not run
    // for a stored value asks this.
    bool loading() const { return m_loading; }

    // The controls' values, column by column (written fields only), or the refusal of the first
    // value that cannot be read (the values are then empty). The set gives the stored codes.
    struct Reading {
        QList<std::pair<int, QVariant>> values;
        QString refusal;
    };
    Reading read(const db::RecordSet& set) const;
    // Writes into the set's current row each value that differs from the row's; `changed` tells
    // whether any did. Returns the refusal (nothing written then) or the empty text.
    QString write(db::RecordSet& set, bool* changed = nullptr) const;

    // The typed value a bound control holds now: Null when blank or when it cannot be read.
    QVariant value(int column) const;

    // A flag stored as a number: set when non-zero.
    static bool flagSet(const QVariant& value);
    // Two stored values are the same: both Null, equal numbers (of whatever type the driver
    // reads), or equal values.
    static bool sameValue(const QVariant& a, const QVariant& b);

private:
    const Field* find(int column) const;
    // The field's value, or the refusal in `refusal`.
    QVariant typed(const Field& field, const QVariant& stored, QString& refusal) const;

    QList<Field> m_fields;
    bool m_loading = false;
};

} // namespace tarvix::ui
