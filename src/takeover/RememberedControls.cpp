/*
 * Turns the contents of form controls into pairs of name and text and puts them back later,
 * matched by object name. controlValue and restoreOne are the two directions and must agree on the
 * text used for each control type. The file also keeps a required mark on a control and finds the
 * first required control that is missing its value.
 */
#include "takeover/RememberedControls.h"

#include "widgets/CheckRequired.h"
#include "widgets/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tarvix::takeover {

namespace {

const char kMarkProperty[] = "requiredMark";

void restoreOne(QWidget* control, const QString& value)
{
    // Blocking the control's own signals keeps a restore from running the slots tied to its
    // changes.
    const QSignalBlocker quiet(control);
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // A blank value ticks the box just as "1" does; a text that is neither "1" nor "0", such
        // as "x", leaves it as it was.
        if (value.isEmpty() || value == QLatin1String("1"))
            check->setChecked(true);
        else if (value == QLatin1String("0"))
            check->setChecked(false);
        return;
    }
    if (auto* lookup = qobject_cast<ui::LookupCombo*>(control)) {
        lookup->setValue(value.isEmpty() ? QVariant() : QVariant(value));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            combo->setEditText(value);
        else if (const int index = combo->findText(value, Qt::MatchExactly); index >= 0)
            combo->setCurrentIndex(index);
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // A value too long for the box is skipped whole, since setText would cut it: with a limit
        // of 3, "BUCA" leaves the old text.
        if (value.size() <= box->maxLength())
            box->setText(value);
    }
}

} // namespace

QString controlValue(const QWidget* control)
{
    if (const auto* check = qobject_cast<const QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* lookup = qobject_cast<const ui::LookupCombo*>(control)) {
        const QVariant value = lookup->value();
        return value.isNull() ? lookup->currentText() : value.toString();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    return {};
}

QList<RememberedValue> collectRememberedValues(const QList<QWidget*>& controls)
{
    QList<RememberedValue> values;
    values.reserve(controls.size());
    for (const QWidget* control : controls)
        values.append({control->objectName(), controlValue(control)});
    return values;
}

void restoreRememberedValues(const QList<QWidget*>& controls, const QList<RememberedValue>& values)
{
    // If two controls share a name, the later one gets the value. Stored names without a control
    // are passed over.
    QHash<QString, QWidget*> byName;
    for (QWidget* control : controls)
        byName.insert(control->objectName(), control);
    for (const RememberedValue& v : values)
        if (QWidget* control = byName.value(v.name))
            restoreOne(control, v.value);
}

void setRequiredMark(QWidget* control, const QString& mark)
{
    control->setProperty(kMarkProperty, mark);
}

QString requiredMark(const QWidget* control)
{
    return control->property(kMarkProperty).toString();
}

bool shownInWindow(const QWidget* control)
{
    // Asks whether the control would show once its window does, so it also works before the window
    // is shown; a hidden parent in between gives false.
    return control->isVisibleTo(control->window());
}

QWidget* firstMissingRequired(const QList<QWidget*>& controls, const std::function<bool(const QWidget*)>& required,
                              bool showMessage)
{
    ui::RequiredFields missing;
    QWidget* first = nullptr;
    for (QWidget* control : controls) {
        if (!required(control))
            continue;
        // The control that turns anyMissing from false to true is the first one. The loop goes on
        // so that the later ones are checked for the report too.
        const bool before = missing.anyMissing();
        missing.check(controlValue(control), ui::fieldLabel(control));
        if (!before && missing.anyMissing())
            first = control;
    }
    if (showMessage)
        missing.report();
    return first;
}

} // namespace tarvix::takeover
