#pragma once

#include "takeover/logic/TakeOverEntry.h"
#include "takeover/logic/TakeOverWindowRequests.h"

#include "firmui/FirmWindow.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {
class CommandButton;
class LookupCombo;
} // namespace tarvix::ui

namespace tarvix {

class EntryHeaderPanel;

// "PRELUARE DATE  ---- INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE": the header of one
// import entry typed over the buffer screen's rows, with the defaults the lines take where the
// file gives nothing. It opens with its lists read and the header typed last put back (the
// exemption ticked and the additional code "000" whatever was remembered), in its design
// layout; leaving the origin lays the groups out by origin and lists the kinds of that origin,
// leaving the kind copies its operation, regime and suspensive flag and shows or hides the
// temporary-regime group. "Preluare" remembers the header, names the first missing required
// control and takes the buffer over into one entry in one transaction; the window stays open.
class Frm_INTRARI_Tampon : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = EntryTakeOverRequest;

    explicit Frm_INTRARI_Tampon(QWidget* parent = nullptr);

    // Binds the lists, puts the remembered header back and sets the two fixed defaults.
    void apply(const Request& request);

    // The header controls in the window's own order: the lines of the remembered file and the
    // order in which required controls are checked.
    const QList<QWidget*>& headerControls() const { return m_controls; }

    // "Preluare".
    void takeOver();

private:
    void build();
    void buildDefaults();
    void originLeft();
    void kindLeft();
    // Whether "Preluare" requires the control: the shown general controls and defaults, and,
    // for an import, the shown customs controls marked "1" (the temporary-regime ones only
    // under a suspensive kind).
    bool required(const QWidget* control) const;
    // The typed header and defaults as the take-over takes them; a rate that is not a number
    // leaves its refusal.
    takeover::EntryTakeOverHeader typedHeader(QString& refusal) const;
    takeover::EntryTakeOverDefaults typedDefaults() const;
    QString valueOf(const char* name) const;
    bool ticked(const char* name) const;
    void say(const QString& text);

    EntryHeaderPanel* m_header = nullptr;
    QList<QWidget*> m_controls;
    QLabel* m_message = nullptr;
    ui::CommandButton* m_takeOver = nullptr;
    ui::CommandButton* m_cancel = nullptr;
    takeover::ImportModel m_model;
    const db::RecordSet* m_buffer = nullptr;
};

} // namespace tarvix
