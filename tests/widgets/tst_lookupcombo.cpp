#include "support/TestServer.h"
#include "support/RecordSetFixture.h"

#include "database/RecordSet.h"
#include "database/ResultSet.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tarvix;
using namespace tarvix::ui;
using tarvix::db::Engine;
using tarvix::test::TestServer;

namespace {

// Customs offices: code (matched), name, id (the bound value).
db::ResultSet offices()
{
    db::ResultSet rows(QStringList{QStringLiteral("Cod_Birou"), QStringLiteral("Denumire"), QStringLiteral("ID_Birou")});
    rows.appendRow({QStringLiteral("ROBV"), QStringLiteral("Braşov"), 11});
    rows.appendRow({QStringLiteral("ROCJ"), QStringLiteral("Cluj-Napoca"), 12});
    rows.appendRow({QStringLiteral("ŞTEI"), QStringLiteral("Ştei"), 13});
    rows.appendRow({QStringLiteral("tm"), QStringLiteral("Timişoara"), 14});
    return rows;
}

struct Window {
    explicit Window(bool withOffices = true)
    {
        combo = new LookupCombo(&window);
        combo->setObjectName(QStringLiteral("Cmb_Birou"));
        if (withOffices) {
            combo->setRows(offices());
            combo->setBoundField(2);
            combo->setColumns({QString(), QStringLiteral("Birou vamal")}, {900, 2400}, {2});
        }
        next = new QLineEdit(&window);
        next->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
    }

    // Types a text into the box and leaves it for the next control.
    void typeAndLeave(const QString& text)
    {
        combo->lineEdit()->setText(text);
        next->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    LookupCombo* combo = nullptr;
    QLineEdit* next = nullptr;
};

} // namespace

class TestLookupCombo : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    // The list shows the result's columns under its names or the captions given, the bound
    // column hidden.
    void listShowsSeveralColumns()
    {
        Window w;
        auto* view = qobject_cast<QTableView*>(w.combo->view());
        QVERIFY(view);
        QCOMPARE(view->model()->columnCount(), 3);
        QCOMPARE(view->model()->rowCount(), 4);
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cod_Birou"));
        QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Birou vamal"));
        QVERIFY(!view->isColumnHidden(1));
        QVERIFY(view->isColumnHidden(2));
        QCOMPARE(view->columnWidth(1), 160);
    }

    // A typed code is matched ignoring case but not accents; the value is the row's bound
    // field and the box shows the code as the list spells it.
    void typedCodeTakesTheBoundValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("exact") << QStringLiteral("ROCJ") << true << QVariant(12) << QStringLiteral("ROCJ") << false;
        QTest::newRow("mixed case") << QStringLiteral("rObV") << true << QVariant(11) << QStringLiteral("ROBV") << false;
        QTest::newRow("upper case of a lower code") << QStringLiteral("TM") << true << QVariant(14) << QStringLiteral("tm")
                                                    << false;
        QTest::newRow("accent, other case") << QStringLiteral("ştei") << true << QVariant(13) << QStringLiteral("ŞTEI")
                                            << false;
        QTest::newRow("accent left out") << QStringLiteral("STEI") << true << QVariant() << QStringLiteral("STEI") << true;
        QTest::newRow("not in the list") << QStringLiteral("ROXX") << true << QVariant() << QStringLiteral("ROXX") << true;
        QTest::newRow("allowed outside the list") << QStringLiteral("ROXX") << false << QVariant(QStringLiteral("ROXX"))
                                                  << QStringLiteral("ROXX") << false;
        QTest::newRow("empty") << QString() << true << QVariant() << QString() << false;
    }
    void typedCodeTakesTheBoundValue()
    {
        QFETCH(QString, typed);
        QFETCH(bool, limited);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        Window w;
        w.combo->setLimitToList(limited);
        w.typeAndLeave(typed);
        QCOMPARE(w.combo->value(), value);
        QCOMPARE(w.combo->text(), shown);
        QCOMPARE(MessageBox::log().size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(MessageBox::log().first().text, QStringLiteral("Selectati o valoare din lista"));
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
            // The box keeps the focus until a code of the list is typed.
            QVERIFY(w.combo->hasFocus());
            w.typeAndLeave(QStringLiteral("robv"));
            QCOMPARE(w.combo->value(), QVariant(11));
            QCOMPARE(MessageBox::log().size(), 1);
        }
        QVERIFY(w.next->hasFocus());
    }

    void enterChecksTheCode()
    {
        Window w;
        QSignalSpy changed(w.combo, &LookupCombo::valueChanged);
        w.combo->lineEdit()->setText(QStringLiteral("rocj"));
        QTest::keyClick(w.combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.combo->value(), QVariant(12));
        QCOMPARE(w.combo->valueRow(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first(), QVariant(12));
    }

    // A box given its list without a value opens empty, not on the list's first row (the
    // currency box of the value recalculation opened on "AED").
    void listWithoutValueOpensEmpty()
    {
        Window w;
        QCOMPARE(w.combo->text(), QString());
        QCOMPARE(w.combo->value(), QVariant());
        QCOMPARE(w.combo->currentIndex(), -1);
        w.combo->setRows(offices()); // read again, still nothing chosen
        QCOMPARE(w.combo->text(), QString());
        QCOMPARE(w.combo->currentIndex(), -1);
    }

    void valueShowsItsRow()
    {
        Window w;
        w.combo->setValue(13);
        QCOMPARE(w.combo->text(), QStringLiteral("ŞTEI"));
        QCOMPARE(w.combo->valueRow(), 2);
        w.combo->setValue(QVariant());
        QCOMPARE(w.combo->text(), QString());
        QCOMPARE(w.combo->value(), QVariant());
    }

    // A value set before the list arrives is shown as text and taken by the list that holds it,
    // quietly (it is the value set); a new list keeps the value on the row that now holds it,
    // and one that lacks it shows it as text until a later list holds it again.
    void valueOutlivesItsList()
    {
        Window w(false);
        w.combo->setBoundField(2);
        QSignalSpy changed(w.combo, &LookupCombo::valueChanged);
        w.combo->setValue(13);
        QCOMPARE(w.combo->text(), QStringLiteral("13"));
        QCOMPARE(w.combo->value(), QVariant());
        w.combo->setRows(offices());
        QCOMPARE(w.combo->valueRow(), 2);
        QCOMPARE(w.combo->value(), QVariant(13));
        QCOMPARE(w.combo->text(), QStringLiteral("ŞTEI"));
        QCOMPARE(w.combo->valueField(1), QVariant(QStringLiteral("Ştei")));
        QCOMPARE(changed.size(), 0);

        db::ResultSet reordered(offices().fields());
        reordered.appendRow({QStringLiteral("ŞTEI"), QStringLiteral("Ştei"), 13});
        w.combo->setRows(reordered);
        QCOMPARE(w.combo->valueRow(), 0);
        QCOMPARE(w.combo->valueField(1), QVariant(QStringLiteral("Ştei")));

        w.combo->setRows(db::ResultSet(offices().fields()));
        QCOMPARE(w.combo->valueRow(), -1);
        QCOMPARE(w.combo->text(), QStringLiteral("13"));
        w.combo->setRows(offices());
        QCOMPARE(w.combo->value(), QVariant(13));
        QCOMPARE(w.combo->text(), QStringLiteral("ŞTEI"));

        // A text the user typed over it is no longer the value set.
        w.combo->setRows(db::ResultSet(offices().fields()));
        w.combo->lineEdit()->setText(QStringLiteral("ROCJ"));
        w.combo->setRows(offices());
        QCOMPARE(w.combo->valueRow(), -1);
        QCOMPARE(w.combo->text(), QStringLiteral("ROCJ"));
        QCOMPARE(changed.size(), 0);
    }

    // A record set's rows serve as well: the code column is matched, the key is the value.
    void recordSetRowsServeAsTheList_data() { test::addEngineRows(); }
    void recordSetRowsServeAsTheList()
    {
        TARVIX_ENGINE();
        std::unique_ptr<test::ArticleDatabase> fixture;
        std::unique_ptr<db::RecordSet> articles;
        TARVIX_DB({
            fixture = std::make_unique<test::ArticleDatabase>(engine);
            articles = fixture->open(false, true);
        });
        RecordSetModel model(articles.get());
        Window w(false);
        w.combo->setList(&model);
        w.combo->setListField(1);
        w.combo->setBoundField(0);
        QCOMPARE(w.combo->view()->model()->columnCount(), articles->columnCount());
        QVERIFY(w.combo->hasFocus());
        w.typeAndLeave(QStringLiteral("b01"));
        QCOMPARE(w.combo->value().toInt(), 3);
        QCOMPARE(w.combo->text(), QStringLiteral("B01"));
        w.combo->setFocus();
        w.typeAndLeave(QStringLiteral("B03"));
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(w.combo->hasFocus());
    }

    // Typing opens the list at the first entry that begins with the text, ignoring case.
    void typingFindsTheFirstEntry_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("entry");
        QTest::newRow("one letter") << QStringLiteral("r") << QStringLiteral("ROBV");
        QTest::newRow("three letters") << QStringLiteral("roc") << QStringLiteral("ROCJ");
        QTest::newRow("accent") << QStringLiteral("ş") << QStringLiteral("ŞTEI");
        QTest::newRow("upper case") << QStringLiteral("T") << QStringLiteral("tm");
    }
    void typingFindsTheFirstEntry()
    {
        QFETCH(QString, keys);
        QFETCH(QString, entry);
        Window w;
        for (const QChar key : keys)
            QTest::sendKeyEvent(QTest::Click, w.combo, Qt::Key_unknown, QString(key), Qt::NoModifier);
        QCompleter* completer = w.combo->lineEdit()->completer();
        QVERIFY(completer);
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(completer->currentCompletion(), entry);
        QCOMPARE(completer->popup()->currentIndex().data().toString(), entry);
    }
};

QTEST_MAIN(TestLookupCombo)
#include "tst_lookupcombo.moc"
