#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace tarvix::ui {

// showMessage values of CheckRequired: only -1 shows the message.
inline constexpr int ShowRequiredMessage = -1;
inline constexpr int NoRequiredMessage = 0;

// True when the value is missing (Null, Empty, the empty text, a single blank, or a value
// that cannot be compared with a text). When it is missing and showMessage is exactly -1,
// the label followed by "  -  Obligatoriu de completat !" is shown under "EROARE" with the
// error icon; any other showMessage (0, 1) shows nothing.
bool CheckRequired(const QVariant& value, const QString& label, int showMessage);

// The one place a box's label comes from, for every message that names the box: the label
// given to the box (setFieldLabel), else the text of the window's label whose buddy the box
// is, without its shortcut mark and a closing ":". Empty when the window shows none.
QString fieldLabel(const QWidget* box);
// Names a box that shares a label of the window, or has none of its own, as the user reads
// it (a second line of an address: "Destinatar (rand 2)").
void setFieldLabel(QWidget* box, const QString& label);

// The required values of one check, every missing one reported in a single message: each
// missing label followed by "  -  Obligatoriu de completat !", one a line, under "EROARE"
// with the error icon (CheckRequired's message when one is missing).
class RequiredFields {
public:
    // Notes the value as missing under the label when CheckRequired finds it missing.
    RequiredFields& check(const QVariant& value, const QString& label);
    // A box's value (its text; a combo's text) under its label (fieldLabel).
    RequiredFields& check(const QWidget* box);

    bool anyMissing() const { return !m_missing.isEmpty(); }
    const QStringList& missing() const { return m_missing; }
    // Shows the message when a value is missing; true when one was.
    bool report() const;

private:
    QStringList m_missing;
};

// A box's value as a required check reads it: a text box's or combo's text, a check box's
// state; Null for any other widget.
QVariant boxValue(const QWidget* box);

} // namespace tarvix::ui
