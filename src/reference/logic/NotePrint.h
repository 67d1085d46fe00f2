#pragma once

#include <QSizeF>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace tarvix {

// Prints a rich text document page by page, the whole of it: its text flows over pages of the
// body's size, a line never split between two pages, and every page that holds text is
// printed, the last one too however little it holds.
class NotePrint {
public:
    // One inch, the margin on every side of a printed note.
    static constexpr int kInchTwips = 1440;

    // Prints the document on the device inside the margins (twips from the paper's edges),
    // a new page for each page of text; the device's page margins take the given ones.
    // Returns the number of pages printed (0 when the device could not be painted on).
    static int print(const QTextDocument& document, QPagedPaintDevice& device, int leftTwips = kInchTwips,
                     int topTwips = kInchTwips, int rightTwips = kInchTwips, int bottomTwips = kInchTwips);

    // Lays the document out on pages of `body` (the painter's device units) and paints them
    // with the painter, its origin at the top left of the body, calling `newPage` between
    // two pages (false from it stops). Returns the number of pages painted.
    static int paintPages(const QTextDocument& document, QPainter& painter, const QSizeF& body,
                          const std::function<bool()>& newPage);
};

} // namespace tarvix
