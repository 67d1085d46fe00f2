#pragma once

#include "support/EntryFixture.h"

#include "core/Decimal.h"
#include "entries/Frm_INTRARI.h"
#include "entries/logic/EntryEditorRequest.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace tarvix::test {

using db::Engine;
using entries::EntryEditorRequest;
using ui::DataGrid;
using ui::MessageBox;
using ui::WindowRegistry;

inline const QDate kEntryDate(2024, 3, 1);

// The entry fixture's firm (warehouse M1, the saved entry IMP-1 of three lines) with two
// articles whose tariff codes the sample tariff holds or that have none: MP1 (units BUC as
// base, BAX of 12; unit weight 0.25 and price 1.5, made in IT) and MP2 (unit M, price 2).
struct EditorSession {
    explicit EditorSession(Engine engine) : session(engine)
    {
        const db::Database& firm = session.firm;
        const QString article = QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, "
                                               "Greutate_Neta, Pret_Unitar, Grupa, Tara_Orig) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, 'MA', ?)");
        firm.exec(article,
                  {QStringLiteral("MP1"), QStringLiteral("Tesatura"), QStringLiteral("Cloth"), QStringLiteral("BUC"),
                   QStringLiteral("85171200000"), number("0.25"), number("1.5"), QStringLiteral("IT")});
        firm.exec(article,
                  {QStringLiteral("MP2"), QStringLiteral("Ata"), QVariant(), QStringLiteral("M"), QVariant(),
                   QVariant(), number("2"), QVariant()});
        const QString unit = QStringLiteral("INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (?, ?, ?, ?)");
        firm.exec(unit, {QStringLiteral("MP1"), QStringLiteral("BUC"), 1, 1});
        firm.exec(unit, {QStringLiteral("MP1"), QStringLiteral("BAX"), 0, 12});
        firm.exec(unit, {QStringLiteral("MP2"), QStringLiteral("M"), 1, 1});
        AppState::instance().LeiRoundingDecimals = 2;
        AppState::instance().CurrencyRoundingDecimals = 2;
        MessageBox::installScript();
    }
    ~EditorSession() { MessageBox::removeScript(); }

    static QVariant number(const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); }

    bool open(EditorMode mode, const db::EntryKey& key = {})
    {
        window = qobject_cast<Frm_INTRARI*>(WindowRegistry::instance().open(EntryEditorRequest{mode, key}));
        grid = window ? window->findChild<DataGrid*>(QStringLiteral("GridContinut")) : nullptr;
        return grid;
    }
    void close()
    {
        window->close();
        QCoreApplication::processEvents();
    }
    QLineEdit* box(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    ui::LookupCombo* combo(const QString& name) const { return window->findChild<ui::LookupCombo*>(name); }
    // Types a code into a header list and leaves it, as the user does.
    bool choose(const QString& name, const QString& code) const
    {
        ui::LookupCombo* list = combo(name);
        list->setEditText(code);
        return list->checkText();
    }
    QString shownText(const QString& name) const { return box(name)->text(); }
    // A stored line's fields, numbers in their shortest notation.
    QString stored(int position, const QString& fields) const
    {
        const db::ResultSet rows = session.firm.query(
            QStringLiteral("SELECT %1 FROM Magazie_Continut WHERE Document_Numar = ? AND Document_Pozitia = ?")
                .arg(fields),
            {QStringLiteral("100"), position});
        if (rows.isEmpty())
            return QStringLiteral("-");
        QStringList out;
        for (int column = 0; column < rows.fieldCount(); ++column) {
            const QVariant v = rows.value(0, column);
            if (v.isNull()) {
                out << QStringLiteral("-");
            } else if (const auto d = Decimal::fromVariant(v); d && v.typeId() != QMetaType::QString) {
                QString t = d->toString();
                while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
                    t.chop(1);
                out << t;
            } else {
                out << v.toString();
            }
        }
        return out.join(QLatin1Char(' '));
    }
    // The user's notation of a decimal number written with a point.
    static QString typed(const QString& point)
    {
        return QString(point).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }

    db::EntryKey key() const { return {QStringLiteral("100"), kEntryDate, QStringLiteral("M1"), QStringLiteral("MA")}; }

    EntryFixture session;
    QPointer<Frm_INTRARI> window;
    DataGrid* grid = nullptr;
};

// Gives the lines grid the focus as the user's click does.
inline void focusGrid(DataGrid* grid)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(grid, &in);
}

} // namespace tarvix::test
