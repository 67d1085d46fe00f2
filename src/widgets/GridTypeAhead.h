#pragma once

#include <QString>

class QAbstractItemModel;

namespace tarvix::ui {

// The type-ahead find of a read-only grid: each typed character is added to the text typed so
// far, and the grid moves to the first row (in the model's order) whose value in the current
// column begins with that text, ignoring case (and the cedilla/comma difference of ş and ţ).
// The text is matched literally: wildcard characters and apostrophes are plain characters.
// A text that no row begins with, Backspace and Esc included, starts the text again and
// sends the grid to its first row. Tab, line feed and Enter are not typing.
class GridTypeAhead {
public:
    struct Result {
        bool handled = false; // false: the key is no typing (Tab, line feed, Enter)
        int row = -1;         // the row to move to
        bool found = false;   // false: nothing matched and the text started again
    };

    Result type(QChar key, const QAbstractItemModel& model, int column, int rowCount);

    const QString& text() const { return m_text; }
    void clear() { m_text.clear(); }
    // What the hint label shows: "In curs de cautare : " and the typed text.
    QString hint() const;

    // The comparison the find uses: `value` begins with `prefix`, ignoring case.
    static bool beginsWith(const QString& value, const QString& prefix);

private:
    QString m_text;
};

} // namespace tarvix::ui
