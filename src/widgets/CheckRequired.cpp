/*
 * Finds out which required boxes of a window are unfilled and tells the user in one message. A
 * widget is reduced to a plain value by boxValue and to a readable name by fieldLabel;
 * RequiredFields passes both through CheckRequired with the message switched off, collects the
 * missing labels, and report shows them together.
 */
#include "CheckRequired.h"

#include "LookupCombo.h"
#include "MessageBox.h"
#include "core/ValueHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarvix::ui {

namespace {

const char kFieldLabelProperty[] = "fieldLabel";
const QString kRequiredText = QStringLiteral("  -  Obligatoriu de completat !");

// A label's text as the user reads it: no shortcut mark, no closing ":".
QString readLabel(const QString& text)
{
    QString shown = text;
    // A doubled "&&" is a real ampersand, so it is parked as \x01 while the single marks are
    // removed: "R&&D &cost:" becomes "R&D cost".
    shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    shown = shown.simplified();
    while (shown.endsWith(QLatin1Char(':')))
        shown = shown.chopped(1).trimmed();
    return shown;
}

} // namespace

bool CheckRequired(const QVariant& value, const QString& label, int showMessage)
{
    if (!isMissing(value))
        return false;
    if (showMessage == ShowRequiredMessage)
        MessageBox::show(label + kRequiredText, MessageBox::titleError(), MessageBox::Icon::Error,
                         MessageBox::Buttons::Ok);
    return true;
}

QString fieldLabel(const QWidget* box)
{
    if (!box)
        return {};
    const QVariant given = box->property(kFieldLabelProperty);
    // A label set to the empty text is still a valid property, so it is returned and the buddy
    // search is skipped.
    if (given.isValid())
        return given.toString();
    if (const QWidget* window = box->window())
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == box)
                return readLabel(label->text());
    return {};
}

void setFieldLabel(QWidget* box, const QString& label)
{
    box->setProperty(kFieldLabelProperty, label);
}

QVariant boxValue(const QWidget* box)
{
    // A lookup is asked for its value before the plain combo case; the text in its box stands in
    // when that value is missing.
    if (const auto* lookup = qobject_cast<const LookupCombo*>(box)) {
        const QVariant value = lookup->value();
        return isMissing(value) ? QVariant(lookup->currentText()) : value;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(box))
        return button->isChecked();
    return {};
}

RequiredFields& RequiredFields::check(const QVariant& value, const QString& label)
{
    if (CheckRequired(value, label, NoRequiredMessage))
        m_missing << label;
    return *this;
}

RequiredFields& RequiredFields::check(const QWidget* box)
{
    return check(boxValue(box), fieldLabel(box));
}

bool RequiredFields::report() const
{
    // The list is not emptied by reporting, so a second call shows the same message again.
    if (m_missing.isEmpty())
        return false;
    QStringList lines;
    for (const QString& label : m_missing)
        lines << label + kRequiredText;
    MessageBox::show(lines.join(QStringLiteral("\r\n")), MessageBox::titleError(), MessageBox::Icon::Error,
                     MessageBox::Buttons::Ok);
    return true;
}

} // namespace tarvix::ui
