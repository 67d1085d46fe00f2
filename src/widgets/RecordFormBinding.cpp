#include "RecordFormBinding.h"
#include "core/DisplayFormat.h"

#include "GridValueParser.h"
#include "LookupCombo.h"

#include "core/Decimal.h"
#include "database/RecordSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace tarvix::ui {

namespace {

QString controlText(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    return {};
}

void setControlText(QWidget* control, const QString& text)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(text);
}

bool onRow(const db::RecordSet& set)
{
    return set.position() >= 0 && set.position() < set.rowCount();
}

// The text a text box shows for a stored value.
QString shownText(const QVariant& value, FormValue kind, const QLocale& locale)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate || (kind == FormValue::Date && value.canConvert<QDate>()))
        return DisplayFormat::shortDate(value.toDate(), locale);
    if (kind == FormValue::Number)
        return GridValueParser::editText(value, GridValueKind::Number, locale);
    if (kind == FormValue::Lines)
        return value.toString().replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return value.toString();
}

} // namespace

RecordFormBinding::Field& RecordFormBinding::add(QWidget* control, int column, FormValue kind, const QString& caption)
{
    Field field;
    field.control = control;
    field.column = column;
    field.kind = kind;
    field.caption = caption;
    m_fields << field;
    return m_fields.last();
}

const RecordFormBinding::Field* RecordFormBinding::find(int column) const
{
    for (const Field& f : m_fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

bool RecordFormBinding::flagSet(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return false;
    const auto number = Decimal::fromVariant(value);
    return number && !number->isZero();
}

bool RecordFormBinding::sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (const auto x = Decimal::fromVariant(a); x && a.typeId() != QMetaType::QString)
        if (const auto y = Decimal::fromVariant(b))
            return *x == *y;
    return a == b;
}

void RecordFormBinding::load(const db::RecordSet& set)
{
    const bool row = onRow(set);
    const QLocale locale;
    m_loading = true;
    for (const Field& f : m_fields) {
        const QVariant value = row ? set.value(f.column) : QVariant();
        switch (f.kind) {
        case FormValue::Code:
            static_cast<LookupCombo*>(f.control)->setValue(value);
            break;
        case FormValue::Flag:
            static_cast<QCheckBox*>(f.control)->setChecked(flagSet(value));
            break;
        default:
            setControlText(f.control, shownText(value, f.kind, locale));
            break;
        }
    }
    m_loading = false;
}

QVariant RecordFormBinding::typed(const Field& f, const QVariant& stored, QString& refusal) const
{
    switch (f.kind) {
    case FormValue::Flag: {
        // A ticked box keeps a stored non-zero value (-1 stays -1).
        const bool ticked = static_cast<const QCheckBox*>(f.control)->isChecked();
        if (ticked && flagSet(stored))
            return stored;
        return ticked ? 1 : 0;
    }
    case FormValue::Code: {
        const auto* combo = static_cast<const LookupCombo*>(f.control);
        const bool keep = combo->valueRow() < 0 && !stored.isNull() && combo->text() == stored.toString();
        return keep ? stored : combo->value();
    }
    default:
        break;
    }
    const QString text = controlText(f.control);
    if (text.trimmed().isEmpty())
        return {};
    if (f.kind == FormValue::Text)
        return text;
    if (f.kind == FormValue::Lines)
        return QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QLocale locale;
    if (f.kind == FormValue::Date) {
        const auto date = GridValueParser::parse(text, GridValueKind::Date, locale);
        if (!date || !date->toDate().isValid()) {
            refusal = f.caption + QStringLiteral(" : data nu este valida");
            return {};
        }
        return date->toDate();
    }
    const auto parsed = GridValueParser::parse(text, GridValueKind::Number, locale);
    const auto number = parsed ? Decimal::fromVariant(*parsed) : std::nullopt;
    if (!number) {
        refusal = f.caption + QStringLiteral(" : nu este un numar");
        return {};
    }
    if (!f.notPositive.isEmpty() && number->sign() <= 0) {
        refusal = f.notPositive;
        return {};
    }
    return number->toVariant();
}

RecordFormBinding::Reading RecordFormBinding::read(const db::RecordSet& set) const
{
    const bool row = onRow(set);
    Reading reading;
    for (const Field& f : m_fields) {
        if (!f.written)
            continue;
        const QVariant value = typed(f, row ? set.value(f.column) : QVariant(), reading.refusal);
        if (!reading.refusal.isEmpty()) {
            reading.values.clear();
            return reading;
        }
        reading.values.append({f.column, value});
    }
    return reading;
}

QString RecordFormBinding::write(db::RecordSet& set, bool* changed) const
{
    if (changed)
        *changed = false;
    const Reading reading = read(set);
    if (!reading.refusal.isEmpty())
        return reading.refusal;
    for (const auto& [column, value] : reading.values) {
        if (sameValue(set.value(column), value))
            continue;
        set.setValue(column, value);
        if (changed)
            *changed = true;
    }
    return {};
}

QVariant RecordFormBinding::value(int column) const
{
    const Field* f = find(column);
    if (!f)
        return {};
    QString refusal;
    const QVariant v = typed(*f, QVariant(), refusal);
    return refusal.isEmpty() ? v : QVariant();
}

} // namespace tarvix::ui
