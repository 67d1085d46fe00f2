#include "ShowError.h"

#include "MessageBox.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/RecordSetDataError.h"

#include <QRegularExpression>

namespace tarvix::ui {

namespace {

// A text without the name of the procedure or rule that raised it ("IMP_Setare_DvNumar: ..."):
// the user reads what went wrong, never an internal name.
QString withoutInternalName(const QString& text)
{
    static const QRegularExpression internal(QStringLiteral("^[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*: +"));
    const QRegularExpressionMatch found = internal.match(text);
    if (!found.hasMatch() || found.capturedLength() == text.size())
        return text;
    QString rest = text.mid(found.capturedLength());
    rest[0] = rest.at(0).toUpper();
    return rest;
}

} // namespace

QString errorText(const std::exception& e)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
        return withoutInternalName(dbError->message());
    return withoutInternalName(QString::fromUtf8(e.what()));
}

void showError(const std::exception& e, const QString& prefix, QWidget* parent)
{
    MessageBox::show(prefix + errorText(e), MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok,
                     parent);
}

QString numberedErrorText(const std::exception& e)
{
    QString number;
    if (const auto* data = dynamic_cast<const db::RecordSetDataError*>(&e))
        number = QString::number(data->number());
    else if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
        number = dbError->nativeCode();
    return QStringLiteral("Eroare : ") + number + QStringLiteral("\r\n") + errorText(e);
}

void showCommandFailure(const std::exception* e)
{
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    const QString text = e ? QStringLiteral("Comanda nu a putut fi dusa la capat.\r\n") + errorText(*e)
                           : QStringLiteral("Comanda nu a putut fi dusa la capat: eroare necunoscuta.");
    try {
        MessageBox::show(text, MessageBox::titleError(), MessageBox::Icon::Error);
    } catch (...) {
        // the box itself failed: nothing more can be shown
    }
    showing = false;
}

void showProgramFailure(const std::exception* e)
{
    const QString text = e ? QStringLiteral("Programul nu poate continua.\r\n") + errorText(*e)
                           : QStringLiteral("Programul nu poate continua: eroare necunoscuta.");
    try {
        MessageBox::show(text, MessageBox::titleError(), MessageBox::Icon::Error);
    } catch (...) {
        // the box itself failed: nothing more can be shown
    }
}

void showDeleteRefusal(const std::exception& e, const db::Dialect& dialect)
{
    QString text;
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e)) {
        text = db::EngineDialect::of(dialect.engine()).isIntegrityViolation(*dbError)
            ? QStringLiteral("NU SE POATE STERGE\r\nDin aceast document s-a consumat")
            : QStringLiteral("Eroare:") + dbError->nativeCode() + QStringLiteral("\r\n") + dbError->message();
    } else {
        text = QStringLiteral("Eroare:\r\n") + QString::fromUtf8(e.what());
    }
    MessageBox::show(text, MessageBox::titleMessage(), MessageBox::Icon::Error);
}

} // namespace tarvix::ui
