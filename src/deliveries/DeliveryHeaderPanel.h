#pragma once

#include "widgets/RecordFormBinding.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <initializer_list>
#include "firmui/FirmWindow.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::ui {
class LookupCombo;
}

namespace tarvix {

// The header of the delivery editor in three columns: the general data, the customs operation,
// the transport data with the transfer to another regime below it. Each control carries one
// field of the delivery's header row: show() puts the row's values into the controls, write()
// takes them back (dates and the rate typed in the user's notation are read here and go on as
// typed values). Choosing an operation kind fills the operation, the regime and the
// suspensive-consumption flag. The term, authorisation, guarantee and customs-office fields are
// never shown; their values stay as stored.
//
// The take-over window uses the same header without the transport data and the remarks, with
// every customs and transfer field shown as the layouts below say, and a block of the defaults
// for the lines and new articles of a taken-over delivery (DEF_ controls). There, leaving a
// guarantee letter brings its date and guarantor, and every code list refuses a code it does
// not hold with "Nu exista in lista: ".
class DeliveryHeaderPanel : public QObject, private FirmWindow {
    Q_OBJECT
public:
    enum class Use { Editor, TakeOver };

    explicit DeliveryHeaderPanel(QWidget* window, Use use = Use::Editor);

    // Fills the code lists (each on its own: one that cannot be read stays empty) and the
    // operation kinds of a customs operation or of any other.
    void fillLists(bool customsOperation);
    void fillOperationKinds(bool customsOperation);

    // The layouts of the take-over header. A customs operation shows the declaration's fields,
    // the customs office, the domestic-consumption box and the transfer box; any other hides
    // them and unticks the transfer box, which hides the transfer group too. The operation kind
    // with its operation and regime stays shown either way. Hidden fields keep their values.
    void showCustomsFields(bool customs);
    // The transfer group (destination, term, authorisation, guarantee letter) with its labels.
    void showTransferFields(bool transfer);
    // The required mark of a take-over control: "1" on the fields the take-over may require,
    // "0" on the customs operation's three check boxes, empty elsewhere.
    static QString requiredMark(const QString& name);

    void show(const db::RecordSet& header);
    // Writes every shown control into the header's current row, only the values that differ;
    // `changed` tells whether any did. Returns the message that refuses a value (a date or a
    // number that cannot be read, a rate not above 0), or the empty text; nothing is written then.
    QString write(db::RecordSet& header, bool& changed) const;

    // The key fields and the customs and transfer data read-only (view and closed-delivery
    // modes); with `hideChecks` the header's check boxes go too (a closed delivery).
    void lockMainFields(bool hideChecks);

    QLineEdit* text(const QString& name) const { return m_texts.value(name); }
    ui::LookupCombo* combo(const QString& name) const { return m_combos.value(name); }
    QCheckBox* check(const QString& name) const { return m_checks.value(name); }
    QWidget* control(const QString& name) const;
    QWidget* firstField() const;

    QDate documentDate() const;
    QString recipient() const;
    // The regime box: the customs procedure whose stock the lines consume.
    QString regime() const;

private:
    void build();
    void buildDefaults();
    void kindChosen();
    void letterChosen();
    void showNamed(std::initializer_list<const char*> names, bool shown);

    QWidget* m_window;
    Use m_use;
    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, ui::LookupCombo*> m_combos;
    QHash<QString, QCheckBox*> m_checks;
    QPlainTextEdit* m_remarks = nullptr;
    ui::RecordFormBinding m_form;
};

} // namespace tarvix
