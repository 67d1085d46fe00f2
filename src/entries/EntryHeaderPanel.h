#pragma once

#include "widgets/RecordFormBinding.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <initializer_list>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::ui {
class LookupCombo;
}

namespace tarvix {

// The header of the import entry editor: its labelled boxes, code lists and check boxes,
// placed on the window in three columns above a row of check boxes, each carrying one field
// of the entry's header row. show() puts the row's values into the controls, write() takes
// the controls' values back into the row (typed numbers and dates read in the user's
// notation). Choosing a kind of entry fills the operation, the regime and the flags.
class EntryHeaderPanel : public QObject, private FirmWindow {
    Q_OBJECT
public:
    explicit EntryHeaderPanel(QWidget* window);

    // Fills the code lists (each list on its own: one that cannot be read stays empty).
    void fillLists();
    // The kinds of entry offered for an origin: all for a missing one, customs operations for
    // "IM", the others for "RO", none for any other origin.
    void loadKindList(const QString& origin);

    void show(const db::RecordSet& header);
    // Writes every control into the header's current row. Returns the message that refuses
    // a value (a date or a number that cannot be read, a rate of zero), or the empty text.
    QString write(db::RecordSet& header) const;

    // The layouts of the header for an origin and for a suspensive regime, which the header of
    // a taken-over entry follows (the editor keeps its design). An origin "IM" (exactly, case
    // included) shows the customs declaration's controls and, once a kind is chosen, the
    // temporary-regime group when the kind is suspensive; any other origin hides both but the
    // kind, transport and operation. A suspensive flag (non-zero) comes free of charge and does
    // not become the firm's property, and shows the temporary-regime group; zero the reverse.
    void applyOriginLayout(const QString& origin);
    void applySuspensiveLayout(int flag);
    // The editor's own layout: the temporary-regime group (term, authorisation, guarantee letter)
    // and the customs office show while the header's kind is suspensive ("Evidenta DEBLOCARI"
    // ticked), so that a suspensive entry is typed with its term; nothing is ticked or cleared.
    // Followed again whenever a kind is chosen.
    void followSuspensiveKind();
    // Copies the chosen kind's operation, regime and flags into the header: done by itself when
    // a kind is taken; a window that checks the kind each time its box is left asks again.
    void takeKind() { kindChosen(); }

    // Locks the main fields of an entry from which goods were consumed (yellow, read-only), or
    // opens them again.
    void lockConsumedFields(bool locked);

    QLineEdit* text(const QString& name) const { return m_texts.value(name); }
    ui::LookupCombo* combo(const QString& name) const { return m_combos.value(name); }
    QCheckBox* check(const QString& name) const { return m_checks.value(name); }

    // The header's regime box, or "4200" when it is empty: the regime of the additional codes.
    QString regime() const;
    // The goods kind and the document date as the header shows them.
    QString goodsKind() const;
    QString origin() const;
    QDate documentDate() const;

signals:
    // The guarantee letter's box was left empty: the window stores the header and offers to
    // read the entry again.
    void letterLeftEmpty();

private:
    void build();
    void buildFlags();
    void setUpLists();
    void showTemporaryGroup(bool shown);
    void showControls(std::initializer_list<const char*> names, bool shown);
    void showLabels(int first, int last, bool shown);
    void kindChosen();
    bool m_followsSuspensiveKind = false;

    QWidget* m_window;
    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, ui::LookupCombo*> m_combos;
    QHash<QString, QCheckBox*> m_checks;
    QHash<int, QLabel*> m_labels; // by index (Lbl_Txt_IntrariAntet_<index>)
    ui::RecordFormBinding m_form;
};

} // namespace tarvix
