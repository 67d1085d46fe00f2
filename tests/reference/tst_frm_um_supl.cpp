#include "ReferenceData.h"

#include "support/CellTyping.h"
#include "support/FirmDatabases.h"
#include "support/ShownTexts.h"

#include "database/DbError.h"
#include "reference/Frm_UM_Supl.h"
#include "reference/ReferenceEditorWindows.h"
#include "reference/logic/UnitEditorRequest.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::FirmDatabases;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

constexpr int kUnit = 1, kBase = 2, kRatio = 3, kExpression = 4;

struct Units {
    explicit Units(Engine engine) : session(engine) { test::addReferenceRows(session.common, session.firm); }

    bool open(const QString& article, const QString& baseUnit)
    {
        window = qobject_cast<Frm_UM_Supl*>(WindowRegistry::instance().open(UnitEditorRequest{article, baseUnit}));
        grid = window ? window->findChild<DataGrid*>(QStringLiteral("GridUM")) : nullptr;
        return grid;
    }
    // The units as the grid shows them: unit, base flag, expression.
    QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < grid->recordCount(); ++row)
            out << QStringLiteral("%1 %2 %3")
                       .arg(grid->cellValue(row, kUnit).toString())
                       .arg(grid->cellValue(row, kBase).toInt())
                       .arg(grid->cellValue(row, kExpression).toString());
        return out;
    }
    int stored(const QString& article) const
    {
        return session.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM UM_MA_PF WHERE Cod_MA_PF = ?"), {article})
            .toInt();
    }

    FirmDatabases session;
    QPointer<Frm_UM_Supl> window;
    DataGrid* grid = nullptr;
};

void tick(DataGrid* grid, int row, int column)
{
    grid->setCurrentCell(row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->viewIndex(row, column)).center());
}

// Lets the re-read that follows a save run.
void letReReadRun()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestFrmUmSupl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReferenceEditorWindows(WindowRegistry::instance()); }

    // An article keeps one base unit and ratios above 0; a refused row stays in edit with the
    // reason and nothing is stored; a saved unit reads "1 unit = ratio base unit".
    void keepsOneBaseUnit_data() { test::addEngineRows(); }
    void keepsOneBaseUnit()
    {
        TARVIX_ENGINE();
        Units u(engine);
        QVERIFY(u.open(QStringLiteral("MP1"), QStringLiteral("BUC")));
        QCOMPARE(u.rows(), (QStringList{"BUC 1 1 BUC = 1 BUC", "BAX 0 1 BAX = 12 BUC"}));

        const int row = u.grid->recordCount();
        QVERIFY(test::enterIntoCell(*u.grid, row, kUnit, QStringLiteral("KG")));
        tick(u.grid, row, kBase);
        const struct {
            QString ratio;
            bool base;
            QString refusal;
        } refused[] = {
            {"1", true, "Articolul are deja unitatea de masura de baza BUC"},
            {"0", false, "Raportul de transformare trebuie sa fie un numar mai mare decat 0"},
            {"-2", false, "Raportul de transformare trebuie sa fie un numar mai mare decat 0"},
        };
        for (const auto& r : refused) {
            MessageBox::clearLog();
            if (u.grid->cellValue(row, kBase).toInt() != int(r.base))
                tick(u.grid, row, kBase);
            QVERIFY(test::enterIntoCell(*u.grid, row, kRatio, r.ratio));
            QVERIFY(!u.grid->commitEdits());
            QCOMPARE(test::shownTexts(), QStringList{r.refusal});
            QVERIFY(u.grid->isRowChanged());
            QCOMPARE(u.stored(QStringLiteral("MP1")), 2);
        }
        QVERIFY(test::enterIntoCell(*u.grid, row, kRatio, QStringLiteral("0.001")));
        QVERIFY2(u.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));
        letReReadRun();
        QCOMPARE(u.rows(), (QStringList{"BUC 1 1 BUC = 1 BUC", "BAX 0 1 BAX = 12 BUC", "KG 0 1 KG = 0.001 BUC"}));
        QCOMPARE(u.stored(QStringLiteral("MP1")), 3);

        // The database keeps the rule too: a second base unit written past the window is refused.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 u.session.firm.exec(QStringLiteral("UPDATE UM_MA_PF SET Baza = 1, Raport = 1 "
                                                                    "WHERE Cod_MA_PF = 'MP1' AND UM = 'KG'")));
    }

    // The first unit of an article saved as its base unit becomes the unit of every expression;
    // a unit saved unticked is no base unit; new rows belong to the article in the box, also
    // after the window is opened again for another article.
    void baseUnitOfArticleWithoutUnits_data() { test::addEngineRows(); }
    void baseUnitOfArticleWithoutUnits()
    {
        TARVIX_ENGINE();
        Units u(engine);
        QVERIFY(u.open(QStringLiteral("MP2"), QString()));
        QCOMPARE(u.grid->recordCount(), 0);
        QVERIFY(test::enterIntoCell(*u.grid, 0, kUnit, QStringLiteral("M")));
        tick(u.grid, 0, kBase);
        QVERIFY2(u.grid->commitEdits(), qPrintable(test::shownTexts().join('|'))); // the base unit holds one base unit
        letReReadRun();
        QCOMPARE(u.window->baseUnit(), QStringLiteral("M"));
        QVERIFY(test::enterIntoCell(*u.grid, 1, kUnit, QStringLiteral("ROLA")));
        QVERIFY(test::enterIntoCell(*u.grid, 1, kRatio, QStringLiteral("50")));
        QVERIFY2(u.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));
        letReReadRun();
        QCOMPARE(u.rows(), (QStringList{"M 1 1 M = 1 M", "ROLA 0 1 ROLA = 50 M"}));

        QVERIFY(u.open(QStringLiteral("PF1"), QStringLiteral("BUC")));
        QCOMPARE(u.window->findChild<QComboBox*>(QStringLiteral("Combo_Cod"))->currentText(), QStringLiteral("PF1"));
        QCOMPARE(u.grid->recordCount(), 0);
        QVERIFY(test::enterIntoCell(*u.grid, 0, kUnit, QStringLiteral("SET")));
        QVERIFY(test::enterIntoCell(*u.grid, 0, kRatio, QStringLiteral("3")));
        QVERIFY2(u.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));
        letReReadRun();
        QCOMPARE(u.stored(QStringLiteral("PF1")), 1);
        QCOMPARE(u.stored(QStringLiteral("MP2")), 2);
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(test::shownTexts().join('|')));

        // Deleting asks; No keeps the unit.
        MessageBox::installScript({{MessageBox::Answer::No, {}}, {MessageBox::Answer::Yes, {}}});
        u.grid->setCurrentCell(0, kUnit);
        QTest::keyClick(u.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(u.stored(QStringLiteral("PF1")), 1);
        QTest::keyClick(u.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(u.stored(QStringLiteral("PF1")), 0);
        QCOMPARE(test::shownTexts(), (QStringList{"Stergeti inregistrarea ?", "Stergeti inregistrarea ?"}));
    }

    // Without an article the window does not open: no unit may be saved as a general one.
    void noArticleNoWindow_data() { test::addEngineRows(); }
    void noArticleNoWindow()
    {
        TARVIX_ENGINE();
        Units u(engine);
        QVERIFY(!u.open(QString(), QStringLiteral("BUC")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_UM_Supl")));
        QCOMPARE(test::shownTexts(), QStringList{"Cod  -  Obligatoriu de completat !"});
    }
};

QTEST_MAIN(TestFrmUmSupl)
#include "tst_frm_um_supl.moc"
