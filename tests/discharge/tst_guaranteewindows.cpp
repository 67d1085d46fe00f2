/*
 * Works the guarantee windows over the fixture's firm: coverage of the held guarantee by valid
 * letters, replacement of one letter by another, extension of a declaration's term and the lists
 * of what expires. Windows come from the shared registry, filled by initTestCase, except the
 * expiry window, which is built directly. Validity is judged against the real date, so tests that
 * need a valid letter add SG-9 around today. Amounts are compared as displayed text, formatted by
 * the same rules as the windows.
 */
#include "support/Click.h"
#include "support/DischargeFixture.h"
#include "support/ShownTexts.h"

#include "core/DisplayFormat.h"
#include "database/procedures/ProcedureRegistry.h"
#include "discharge/DischargeRegistration.h"
#include "discharge/Frm_DVOT_Firma.h"
#include "discharge/Frm_Expirate_30.h"
#include "discharge/Frm_Prelungire_Termen.h"
#include "discharge/GuaranteeLetterPicker.h"
#include "discharge/GuaranteeWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::test::DischargeFixture;
using tarvix::ui::WindowRegistry;

namespace {

// Returns the text as the user sees it, so expected amounts and dates must be formatted before
// they are compared.
QString boxText(const QWidget* window, const QString& name)
{
    return window->findChild<QLineEdit*>(name)->text();
}

// Formats the expected amount with the default locale, so the tests hold whatever its separators
// are; 6.5 becomes a number with two decimals. The text must be a valid decimal, since the parsed
// result is used without a check.
QString money(const char* text)
{
    return DisplayFormat::format(Decimal::fromString(QString::fromLatin1(text))->toVariant(),
                                 QStringLiteral("##,##0.00"), QLocale());
}

} // namespace

// The guarantee windows, the term extension and the expiry warnings over the worked firm. Today
// is the real date here: the worked letters have all ended, so the firm's valid letters are made
// for today.
class TestGuaranteeWindows : public QObject {
    Q_OBJECT

private slots:
    // Has to come before any window is opened or loaded, as the registry creates only what was
    // registered.
    void initTestCase() { registerDischarge(WindowRegistry::instance(), db::ProcedureRegistry::instance()); }

    void coverageOfAllLetters_data() { tarvix::test::addEngineRows(); }
    void coverageOfAllLetters()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const QDate today = QDate::currentDate();
        // Ten days on either side keep today well inside the letter's validity. Its amount of 40
        // is chosen below the 46.5 held, so that a shortage appears.
        f.addLetter(DischargeFixture::firmFiscalCode(), QStringLiteral("SG-9"), today.addDays(-10), today.addDays(10),
                    QStringLiteral("40"), false);
        // TOATE stands in place of a letter number and asks for all letters of the firm.
        auto* view = qobject_cast<Frm_DVOT_Firma*>(WindowRegistry::instance().open(
            GuaranteeDischargeRequest{QStringLiteral("TOATE"), DischargeFixture::firmFiscalCode()}));
        QVERIFY(view);
        // Held 31 + 15.5 = 46.5 against the one valid letter of 40: 6.5 short, in red.
        QCOMPARE(boxText(view, QStringLiteral("Txt_Inreg")), QStringLiteral("2"));
        QCOMPARE(boxText(view, QStringLiteral("Txt_GarantieRamasa")), money("46.5"));
        QCOMPARE(boxText(view, QStringLiteral("Txt_TotalGarantie")), money("46.5"));
        QCOMPARE(boxText(view, QStringLiteral("Txt_SumaSG")), money("40"));
        // 40 - 46.5 = -6.5. A shortage stays negative instead of stopping at zero, and the sign is
        // what the red style below goes with.
        QCOMPARE(boxText(view, QStringLiteral("Txt_Disponibil")), money("-6.5"));
        QVERIFY(view->findChild<QLineEdit*>(QStringLiteral("Txt_Disponibil"))->styleSheet().contains("#FF0000"));
        // Both expired while holding guarantee: the colours of the "Expirat" legend.
        auto* grid = view->findChild<ui::DataGrid*>(QStringLiteral("GridDVOT"));
        const auto style = grid->events().rowStyle(0);
        // With red in the lowest byte, this is a red background with white text.
        QVERIFY(style && style->backColor == 0x000000FFu && style->foreColor == 0x00FFFFFFu);
    }

    void letterPickerAndReplacement_data() { tarvix::test::addEngineRows(); }
    void letterPickerAndReplacement()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // Read once and used for both the letter and its key below, so the two still agree if
        // midnight passes during the test.
        const QDate today = QDate::currentDate();
        f.addLetter(DischargeFixture::firmFiscalCode(), QStringLiteral("SG-9"), today.addDays(-10), today.addDays(10),
                    QStringLiteral("40"), false);
        auto* replacement = qobject_cast<Frm_SG_Inlocuire*>(WindowRegistry::instance().load(QStringLiteral("Frm_SG_Inlocuire")));
        QVERIFY(replacement);
        // Nothing chosen: both pickers are named, the old one first.
        ui::MessageBox::clearLog();
        test::click(replacement, QStringLiteral("CmdOK"));
        QCOMPARE(test::shownTexts(), QStringList({"Nr scrisoare Veche  -  Obligatoriu de completat !",
                                                  "Nr scrisoare Noua  -  Obligatoriu de completat !"}));
        // A letter is known by fiscal code, number and starting date together. The date for SG-9
        // must therefore be the very one it was added with.
        const discharge::LetterKey sg1{DischargeFixture::firmFiscalCode(), QStringLiteral("SG-1"), QDate(2024, 1, 1)};
        const discharge::LetterKey sg9{DischargeFixture::firmFiscalCode(), QStringLiteral("SG-9"), today.addDays(-10)};
        // The same letter on both sides passes the check for empty pickers but leaves nothing to
        // replace.
        QVERIFY(replacement->oldLetter()->choose(sg9));
        QVERIFY(replacement->newLetter()->choose(sg9));
        ui::MessageBox::clearLog();
        test::click(replacement, QStringLiteral("CmdOK"));
        QCOMPARE(test::shownTexts(), QStringList{"Nimic de modificat"});
        // Only the old letter changes; the new one stays SG-9 from before. The declarations under
        // SG-1 now move to it.
        QVERIFY(replacement->oldLetter()->choose(sg1));
        ui::MessageBox::clearLog();
        test::click(replacement, QStringLiteral("CmdOK"));
        QCOMPARE(test::shownTexts(), QStringList{"Inlocuire terminata, inregistrari modificate: 2"});
        // The picker opens the coverage of the one letter, which now covers DV-D2.
        auto* picker = qobject_cast<Frm_SG_Selectie*>(WindowRegistry::instance().load(QStringLiteral("Frm_SG_Selectie")));
        QVERIFY(picker->picker()->choose(sg9));
        test::click(picker, QStringLiteral("CmdOK"));
        auto* view = qobject_cast<Frm_DVOT_Firma*>(WindowRegistry::instance().find(QStringLiteral("Frm_DVOT_Firma")));
        QVERIFY(view);
        QCOMPARE(view->declarations().rows.rowCount(), 1);
        // The letter of 40 now covers the 31 held by DV-D2, so 40 - 31 = 9 remains.
        QCOMPARE(boxText(view, QStringLiteral("Txt_Disponibil")), money("9"));
    }

    void termExtension_data() { tarvix::test::addEngineRows(); }
    void termExtension()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        // The request carries the declaration together with its present term, which the window
        // shows as the old one.
        auto* window = qobject_cast<Frm_Prelungire_Termen*>(
            WindowRegistry::instance().load(TermExtensionRequest{DischargeFixture::dvot(2), QDate(2024, 7, 1)}));
        QVERIFY(window);
        QCOMPARE(boxText(window, QStringLiteral("Txt_Termen_OLD")), DisplayFormat::shortDate(QDate(2024, 7, 1)));
        ui::MessageBox::clearLog();
        // February 2024 has 29 days, so the text looks like a date but is none. confirm returns
        // false and the same window can be corrected and confirmed again.
        window->findChild<QLineEdit*>(QStringLiteral("TXT_Termen_NEW"))->setText(QStringLiteral("31.02.2024"));
        QVERIFY(!window->confirm());
        QCOMPARE(test::shownTexts(), QStringList{"Termen Nou : data nu este valida"});
        window->findChild<QLineEdit*>(QStringLiteral("TXT_Termen_NEW"))
            ->setText(DisplayFormat::shortDate(QDate(2024, 12, 31)));
        QVERIFY(window->confirm());
        // Read back through the balances rather than from the window, which proves that the new
        // term was stored.
        QCOMPARE(discharge::declarationBalances(f.firm, {}, DischargeFixture::dvot(2)).first().term, QDate(2024, 12, 31));
    }

    void expiryListsSayWhatFailed_data() { tarvix::test::addEngineRows(); }
    void expiryListsSayWhatFailed()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const QDate today = QDate::currentDate();
        f.addLetter(DischargeFixture::firmFiscalCode(), QStringLiteral("SG-9"), today.addDays(-10), today.addDays(10),
                    QStringLiteral("40"), false);
        {
            // The inner block destroys this window before the table is renamed. The lists are
            // already filled when the constructor returns, so a second window is needed to see the
            // failure.
            Frm_Expirate_30 window;
            QCOMPARE(window.declarations()->recordCount(), 2); // DV-D3 and DV-D2, both passed and open
            // SG-9 ends in ten days and is listed; the worked letters, which ended earlier, are
            // not.
            QCOMPARE(window.letters()->recordCount(), 1);
            QCOMPARE(window.letters()->cellText(0, 0), QStringLiteral("SG-9"));
            QCOMPARE(window.authorisations()->recordCount(), 0);
        }
        // The authorisations cannot be read: their list says so, the others still fill.
        f.common.exec(QStringLiteral("ALTER TABLE Autorizatii RENAME TO Autorizatii_Lipsa"));
        Frm_Expirate_30 window;
        QCOMPARE(window.declarations()->recordCount(), 2);
        // The single row is the error text, not an authorisation; the working list above had none.
        QCOMPARE(window.authorisations()->recordCount(), 1);
        // Only the beginning is compared, because the rest of the message may differ between
        // engines.
        QVERIFY(window.authorisations()->cellText(0, 0).startsWith(QStringLiteral("Eroare: ")));
    }
};

// Supplies main with a Qt application, which the windows need; the moc include must follow the
// class.
QTEST_MAIN(TestGuaranteeWindows)
#include "tst_guaranteewindows.moc"
