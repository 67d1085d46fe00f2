#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tarvix::discharge {

// The temporary admission authorisation (FRM_ATMP) as one A4 page of draw commands, in twips
// from the top left corner of the printable area, in the order they are printed; the window
// paints them on the printer, the tests read them.
struct PageCommand {
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    int left = 0;
    int top = 0;
    double points = 0; // font size of a text
    bool bold = false;
    QString text;
    int width = 0; // the picture's size
    int height = 0;
    bool operator==(const PageCommand&) const = default;
};

// What the page is made of: the boxes ATMP 0 to 23, the heading text (lines split at CR LF),
// the signatory's name, and the logo with the size of its picture box.
struct AuthorisationPage {
    QStringList boxes; // 24 texts
    QString heading;
    QString signatory;
    bool withLogo = false;
    int logoWidth = 0;
    int logoHeight = 0;
};

// The captions of the boxes (Titlu 0 to 22) and the three section headings (Label2 0 to 2).
const QStringList& authorisationCaptions();
const QStringList& authorisationSections();

// The draw commands. `lineHeight` gives the height in twips of one printed line at a font size
// in points (the printer's font metrics); an empty line moves the position down by as much.
// The header lines stand 250 twips apart, at H + 250·j below a logo or from 1000 without one;
// the title at H + 200·(n + 1) + 100 in both cases (H the logo box's height, n the header lines).
QList<PageCommand> authorisationCommands(const AuthorisationPage& page, const std::function<int(double)>& lineHeight);

} // namespace tarvix::discharge
