#include "PasswordEcho.h"

#include <QLineEdit>

namespace tarvix::ui {

void PasswordEcho(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    static const QString property = QStringLiteral("lineedit-password-character: 42;"); // 42 is "*"
    const QString sheet = box->styleSheet();
    if (sheet.contains(QLatin1String("lineedit-password-character")))
        return;
    // A style sheet is either bare declarations or rules with selectors; the property joins it
    // in the same form.
    QString joined;
    if (sheet.trimmed().isEmpty() || sheet.contains(QLatin1Char('{')))
        joined = sheet + QStringLiteral("\nQLineEdit { ") + property + QStringLiteral(" }");
    else
        joined = sheet + (sheet.trimmed().endsWith(QLatin1Char(';')) ? QStringLiteral(" ") : QStringLiteral("; ")) + property;
    // A box not yet shown takes a changed style sheet only at its next style change, and the
    // password character is read only then: dropping the old sheet first makes that happen now.
    box->setStyleSheet(QString());
    box->setStyleSheet(joined);
}

} // namespace tarvix::ui
