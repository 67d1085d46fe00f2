#include "support/TempInstallation.h"

#include "administration/AdministrationWindows.h"
#include "administration/FRM_About.h"
#include "core/ProgramVersion.h"
#include "session/AppState.h"
#include "widgets/WindowRegistry.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace tarvix;
using ui::WindowRegistry;

namespace {

QString label(QWidget* w, const char* name)
{
    return w->findChild<QLabel*>(QLatin1String(name))->text();
}

// The version the project file gives the build ("project(Tarvix VERSION 3.0 ...)"), as the
// About box writes it.
QString projectVersionText()
{
    QFile file(QFINDTESTDATA("../../CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression rule(QStringLiteral("project\\(\\s*Tarvix\\s+VERSION\\s+(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = rule.match(QString::fromUtf8(file.readAll()));
    if (!m.hasMatch())
        return {};
    return ProgramVersion::text(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QDate fixedDay()
{
    return QDate(2031, 5, 2);
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAdministrationWindows(WindowRegistry::instance()); }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("program") << 3 << 0 << 0 << QStringLiteral("3.00");
        QTest::newRow("no separator before the revision") << 3 << 1 << 12 << QStringLiteral("3.112");
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(ProgramVersion::text(major, minor, revision), text);
    }

    void showsTheProgramAndCloses_data()
    {
        QTest::addColumn<QString>("system");
        QTest::newRow("known system") << QStringLiteral("Linux 6.1");
        QTest::newRow("empty") << QString();
    }
    void showsTheProgramAndCloses()
    {
        QFETCH(QString, system);
        test::TempInstallation inst;
        AppState& s = AppState::instance();
        s.WindowsVersionText = system;
        s.VendorFirmName = QStringLiteral("Korlan Software SRL");
        s.VendorPhone = QStringLiteral("021 000 00 00");
        s.VendorEmail = QStringLiteral("contact@korlan.example");
        FRM_About::today = &fixedDay;

        QWidget* w = WindowRegistry::instance().load(QStringLiteral("FRM_About"));
        QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
        const QString version = projectVersionText();
        QVERIFY(!version.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Tarvix   ") + version);
        QCOMPARE(label(w, "lblTitlu"), QStringLiteral("Tarvix"));
        QCOMPARE(label(w, "lblVersion"), QStringLiteral("Versiunea  ") + version);
        QCOMPARE(label(w, "lblDescriere"), QStringLiteral("Sistem de operare : ") + system + QStringLiteral("\r\n"));
        QVERIFY(label(w, "lblEU").contains(QStringLiteral("2031")));
        QVERIFY(label(w, "lblEU").contains(QStringLiteral("Korlan Software SRL")));
        const QString tip = w->findChild<QLabel*>(QStringLiteral("lblEU"))->toolTip();
        QVERIFY(tip.contains(QStringLiteral("021 000 00 00")) && tip.contains(QStringLiteral("contact@korlan.example")));
        QVERIFY(!label(w, "lblAtentionare").isEmpty());

        w->show();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("FRM_About")));
        FRM_About::today = &QDate::currentDate;
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
