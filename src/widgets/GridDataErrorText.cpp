/*
 * Turns a data error number and what is known of the column into a Romanian sentence for the user.
 * gridDataErrorDescription chooses the sentence by number, and a blank heading selects the wording
 * for a whole row. Type errors of a named column go on to typeDescription, which adds the expected
 * number or date form in the locale together with an example. No state is kept between calls.
 */
#include "GridDataErrorText.h"

#include "core/DisplayFormat.h"

#include <QDate>

namespace tarvix::ui {

namespace {

// "Coloana "Cantitate"" or, for an error of the whole row, "O coloana a randului".
QString columnSubject(const GridErrorColumn& column)
{
    // simplified() also turns line breaks inside a heading into single spaces, so a heading on two
    // lines reads as one within the sentence.
    return column.heading.trimmed().isEmpty()
        ? QStringLiteral("O coloana a randului")
        : QStringLiteral("Coloana \"%1\"").arg(column.heading.simplified());
}

// The date form in the user's letters: "dd.MM.yyyy" reads "zz.ll.aaaa".
QString dateForm(const QLocale& locale)
{
    // None of the letters put in (z, l, a) is searched for by a later step, so the replacements do
    // not disturb each other. The search is case-sensitive and leaves a small m as it is.
    QString form = DisplayFormat::shortDateFormat(locale);
    form.replace(QLatin1Char('d'), QLatin1Char('z'));
    form.replace(QLatin1Char('M'), QLatin1Char('l'));
    form.replace(QLatin1Char('y'), QLatin1Char('a'));
    return form;
}

QString numberForm(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    const QString name = point == QLatin1String(",") ? QStringLiteral("virgula zecimala")
                                                     : QStringLiteral("punct zecimal");
    // With a comma this reads "un numar scris cu virgula zecimala (de exemplu 1234,56)". The
    // digits 56 are an argument because, written directly after %2, they would be read as part of
    // the marker's number.
    return QStringLiteral("un numar scris cu %1 (de exemplu 1234%2%3)").arg(name, point, QStringLiteral("56"));
}

QString typeDescription(const GridErrorColumn& column, const QLocale& locale)
{
    const QString subject = columnSubject(column);
    switch (column.kind) {
    case GridValueKind::Number:
        return QStringLiteral("%1 primeste %2.").arg(subject, numberForm(locale));
    case GridValueKind::Date:
        // With the short form dd.MM.yyyy the user reads "zz.ll.aaaa" and the example 28.12.2026.
        return QStringLiteral("%1 primeste o data in forma %2 (de exemplu %3).")
            .arg(subject, dateForm(locale), DisplayFormat::shortDate(QDate(2026, 12, 28), locale));
    // A text has no form to describe, so it gets the general sentence below.
    case GridValueKind::Text:
        break;
    }
    return QStringLiteral("%1 nu primeste valoarea scrisa.").arg(subject);
}

} // namespace

QString gridDataErrorDescription(int number, const GridErrorColumn& column, const QLocale& locale,
                                 const QString& fallback)
{
    // The same test as in columnSubject, so both agree on what counts as a blank heading.
    const bool wholeRow = column.heading.trimmed().isEmpty();
    const QString subject = columnSubject(column);
    switch (number) {
    case GridDataError::TypeMismatch:
    case GridDataError::WrongType:
        return wholeRow ? QStringLiteral("O valoare a randului nu are forma ceruta de coloana ei.")
                        : typeDescription(column, locale);
    case GridDataError::TooLong:
        if (wholeRow)
            return QStringLiteral("Un cod sau un text al randului este mai lung decat primeste coloana lui.");
        // A maxLength of 0 means the limit is unknown, and the sentence then names no number.
        return column.maxLength > 0
            ? QStringLiteral("%1 primeste un cod sau un text de cel mult %2 caractere.").arg(subject).arg(column.maxLength)
            : QStringLiteral("%1 primeste un cod sau un text mai scurt decat cel scris.").arg(subject);
    case GridDataError::NotNull:
        return wholeRow ? QStringLiteral("O coloana obligatorie a randului a ramas necompletata.")
                        : QStringLiteral("%1 trebuie completata.").arg(subject);
    case GridDataError::Reference:
        // For a whole row two causes are possible, a code missing from its list or a row still
        // used elsewhere, so the text names both; with a known column it names only the first.
        return wholeRow ? QStringLiteral("Un cod al randului nu este in lista de coduri, sau randul este folosit in "
                                         "alte documente.")
                        : QStringLiteral("%1: codul scris nu este in lista de coduri.").arg(subject);
    case GridDataError::UniqueIndex:
    case GridDataError::UniqueKey:
        return wholeRow ? QStringLiteral("Randul repeta o valoare care trebuie sa fie unica.")
                        : QStringLiteral("%1: valoarea scrisa exista deja pe alt rand.").arg(subject);
    default:
        // Other numbers keep the caller's text unchanged, even when a heading is given.
        return fallback;
    }
}

} // namespace tarvix::ui
