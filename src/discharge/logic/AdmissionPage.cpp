/*
 * Lays out the authorisation page as a list of positioned draw commands without touching a
 * printer. A running vertical position starts from the heading, is set anew for the title, and
 * from there moves down only by the line heights the caller's function returns. Captions and
 * section headings come from two fixed lists whose indexes match the box numbers and the order of
 * the sections.
 */
#include "AdmissionPage.h"

namespace tarvix::discharge {

namespace {

const QString kDots = QString(200, QLatin1Char('.'));

} // namespace

const QStringList& authorisationCaptions()
{
    // The index is the box number. An empty caption belongs to a box that continues the one before
    // it, as 1 continues 0. Box 23 has no entry, as it is printed behind the second section
    // heading.
    static const QStringList captions{
        QStringLiteral("a) titularului de autorizatie : "),
        QString(),
        QStringLiteral("b) utilizatorului de autorizatie : "),
        QString(),
        QStringLiteral("c) proprietarului marfurilor : "),
        QString(),
        QStringLiteral("a) denumirea comerciala si/sau tehnica : "),
        QString(),
        QStringLiteral("b) indicatii referitoare la incadrarea in nomeclatura combinata : "),
        QString(),
        QStringLiteral("c) cantitatea prevazuta : "),
        QStringLiteral("d) valoarea prevazuta :"),
        QStringLiteral("3. Temeiul legal pentru solicitarea regimului : "),
        QStringLiteral("4. Modul in care urmeaza a fi utilizate marfurile : "),
        QStringLiteral("5. Locul sau locurile unde urmeaza sa fie utilizate marfurile : "),
        QStringLiteral("6. Termenul in care marfurilor importate trebuie sa li se dea o destinatie vamala : "),
        QStringLiteral("7. Modalitati de identificare admise de autoritatile vamale : "),
        QStringLiteral("a) de control : "),
        QStringLiteral("b) de acordare a regimului  : "),
        QStringLiteral("c) de incheiere a regimului : "),
        QStringLiteral("9. Termenul de valabilitate a autorizarii  : "),
        QStringLiteral("10. Utilizarea procedurilor de transfer : "),
        QStringLiteral("11. Anexe : ")};
    return captions;
}

const QStringList& authorisationSections()
{
    static const QStringList sections{QStringLiteral("1. Denumirea, actul constitutiv si sediul :"),
                                      QStringLiteral("2. Marfurile destinate utilizarii sub regim :"),
                                      QStringLiteral("8. Unitati vamale :")};
    return sections;
}

QList<PageCommand> authorisationCommands(const AuthorisationPage& page, const std::function<int(double)>& lineHeight)
{
    QList<PageCommand> out;
    int y = 0;
    // Places the text at the current position and then moves below it, so the order of the calls
    // is the layout.
    const auto text = [&](int left, double points, const QString& t, bool bold = false) {
        out.append(PageCommand{PageCommand::Kind::Text, left, y, points, bold, t, 0, 0});
        y += lineHeight(points);
    };
    const auto empty = [&](double points, int count = 1) { y += lineHeight(points) * count; };
    // An index past the end gives an empty text, so a short list of boxes still prints its
    // captions and dots.
    const auto box = [&](int k) { return page.boxes.value(k); };
    const auto boxLine = [&](int k, int left) {
        text(left, 12, authorisationCaptions().value(k) + QLatin1Char(' ') + box(k) + kDots);
    };

    const int h = page.logoHeight;
    if (page.withLogo)
        out.append(PageCommand{PageCommand::Kind::Picture, 1000, 250, 0, false, QString(), page.logoWidth, h});
    // An empty heading still gives one empty part, and a closing CR LF gives one more, which
    // counts in n and lowers the title by 200.
    const QStringList heading = page.heading.split(QStringLiteral("\r\n"));
    const int n = int(heading.size());
    for (int j = 1; j <= n; ++j) {
        // Each heading line sets its own position, overriding the move made by the line before.
        // With h = 1500 the first two stand at 1750 and 2000; without a logo they stand at 1000
        // and 1250.
        y = page.withLogo ? h + 250 * j : 1000 + 250 * (j - 1);
        text(1000, 11, heading.at(j - 1));
    }
    // The logo height counts here even when no logo is drawn, so it must be filled in both cases.
    // With h = 1500 and n = 2 the title stands at 2200.
    y = h + 200 * (n + 1) + 100;
    text(3000, 20, QStringLiteral("Autorizatie de Admitere Temporara"), true);
    empty(9);
    const QString dots26(26, QLatin1Char('.'));
    text(3800, 10, QStringLiteral("Referitor la cererea  : ") + dots26 + QStringLiteral(" din :") + dots26);
    empty(10, 2);
    text(1000, 12, authorisationSections().at(0));
    empty(5);
    for (int k = 0; k <= 5; ++k) {
        boxLine(k, 1100);
        empty(5);
    }
    text(1000, 12, authorisationSections().at(1) + QStringLiteral("       ") + box(23));
    empty(5);
    for (int k = 6; k <= 16; ++k) {
        // Lettered points 6 to 11 are indented by 100 twips; 12 to 16 carry their own numbers and
        // start at the margin.
        boxLine(k, k <= 11 ? 1100 : 1000);
        empty(5);
    }
    text(1000, 12, authorisationSections().at(2));
    empty(5);
    for (int k = 17; k <= 22; ++k) {
        boxLine(k, k <= 19 ? 1100 : 1000);
        empty(6);
    }
    empty(6, 3);
    text(2000, 10, QStringLiteral("Data: ") + QString(100, QLatin1Char(' ')) + QStringLiteral("Sef Birou Vamal,"));
    // Six spaces take the place of "Data: ", so the name starts after as many characters as the
    // title above it.
    text(2000, 10, QString(6, QLatin1Char(' ')) + QString(100, QLatin1Char(' ')) + page.signatory);
    return out;
}

} // namespace tarvix::discharge
