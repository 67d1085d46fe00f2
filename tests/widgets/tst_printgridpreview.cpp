/*
 * Tests how a DataGrid is turned into a printed report: the texts and page layout that
 * PrintGridOptions gives, the GridPrintTable taken from the grid, the PDF written from it and the
 * preview dialog. The helpers build shared input, namely a three-column model with a chosen number
 * of rows, the captions and widths of its columns, and the print options. Tests that use a grid
 * set its model first and its columns after that. The preview test has to look inside a modal
 * dialog, so its probe is queued before the dialog opens and the collected values are compared
 * once it has closed.
 */
#include "widgets/DataGrid.h"
#include "widgets/GridPrintRenderer.h"
#include "widgets/GridPrintTable.h"
#include "widgets/PrintGridPreview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvix::ui;

namespace {

std::unique_ptr<QStandardItemModel> countries(int count)
{
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    model->setHorizontalHeaderLabels({QStringLiteral("Tara_COD"), QStringLiteral("Tara_DESC"), QStringLiteral("UE")});
    for (int i = 0; i < count; ++i) {
        // Codes are padded with zeros to three digits, so row 7 becomes T007. The model takes
        // ownership of the items when the row is appended.
        QList<QStandardItem*> row{new QStandardItem(QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'))),
                                  new QStandardItem(QStringLiteral("Tara numarul %1").arg(i)), new QStandardItem};
        row.last()->setData(i % 2, Qt::EditRole);
        model->appendRow(row);
    }
    return model;
}

void setUp(DataGrid& grid)
{
    GridColumn code;
    code.caption = QStringLiteral("COD");
    code.widthTwips = 1500;
    grid.setColumn(0, code);
    GridColumn name;
    name.caption = QStringLiteral("DESCRIERE TARA");
    // This column takes what the other two leave of 10455 twips: 10455 - 1500 - 600 = 8355, the
    // width expected later in the print table.
    name.widthTwips = 10455 - 1500 - 600;
    grid.setColumn(1, name);
    GridColumn member;
    member.caption = QStringLiteral("UE");
    member.checkBox = true;
    member.widthTwips = 600;
    grid.setColumn(2, member);
}

// Orientation 1 gives portrait and 2 landscape. The side margins are not set here, so they stay at
// the defaults of PrintGridOptions.
PrintGridOptions listOptions(int orientation)
{
    PrintGridOptions options;
    options.windowCaption = QStringLiteral("TARI -  Total Inregistrari :  3");
    options.pageHeader = options.windowCaption.toUpper();
    options.orientation = orientation;
    options.topMarginTwips = 1000;
    options.bottomMarginTwips = 567;
    options.userName = QStringLiteral("ion");
    options.vendorFirmName = QStringLiteral("Korlan SRL");
    options.vendorPhone = QStringLiteral("021 000 00 00");
    options.year = 2025;
    return options;
}

// Counts the page objects in the raw bytes of the PDF, as a check on the count that the printing
// call returns. An unreadable file gives -1, which no page count can equal.
int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString content = QString::fromLatin1(file.readAll());
    // The lookahead skips /Type /Pages, the nodes of the page tree, which would otherwise be
    // counted as pages.
    return int(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

} // namespace

class TestPrintGridPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void textsOfThePrintout()
    {
        const PrintGridOptions options = listOptions(1);
        QCOMPARE(options.previewTitle(), QStringLiteral("Tarvix  REPORT - TARI -  TOTAL INREGISTRARI :  3"));
        const QString footer = options.footerTemplate();
        QCOMPARE(footer, QStringLiteral("Pagina : \\p din \\P   / User Name:ion") + QString(9, u'\t')
                             + QStringLiteral("Copyright 2004-2025   Korlan SRL  Tel: 021 000 00 00"));
        // These 36 characters are the 34 up to the end of the user name and two of the nine tabs,
        // enough to show \p and \P replaced by 2 and 5.
        QCOMPARE(GridPrintRenderer::footerText(footer, 2, 5).left(36), QStringLiteral("Pagina : 2 din 5   / User Name:ion\t\t"));

        const QPageLayout layout = options.pageLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        // A point is 20 twips, so the top margin of 1000 becomes 50 points and the bottom one of
        // 567 becomes 28.35.
        QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(28.35, 50, 28.35, 28.35));
        QCOMPARE(listOptions(2).pageLayout().orientation(), QPageLayout::Landscape);
    }

    void printTableFollowsTheShownColumns()
    {
        auto model = countries(2);
        DataGrid grid;
        grid.setSourceModel(model.get());
        setUp(grid);
        GridColumn button;
        button.button = GridButton::Cell;
        button.buttonText = QStringLiteral("UM ->");
        grid.addUnboundColumn(button);
        // Only the order on screen changes here, not the model's, so the expected table shows that
        // columns are taken in header order. The button column is expected to be left out.
        grid.horizontalHeader()->moveSection(2, 0);
        const GridPrintTable table = GridPrintTable::fromGrid(grid);
        QCOMPARE(table.captions, (QStringList{QStringLiteral("UE"), QStringLiteral("COD"), QStringLiteral("DESCRIERE TARA")}));
        QCOMPARE(table.widthsTwips, (QList<int>{600, 1500, 8355}));
        QCOMPARE(table.checkBoxes, (QList<bool>{true, false, false}));
        // Row 0 holds the flag 0 and prints as an empty text, while row 1 holds 1 and prints as
        // "1".
        QCOMPARE(table.rows, (QList<QStringList>{{QString(), QStringLiteral("T000"), QStringLiteral("Tara numarul 0")},
                                                 {QStringLiteral("1"), QStringLiteral("T001"), QStringLiteral("Tara numarul 1")}}));
    }

    void pdfHoldsEveryRowOnItsPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("orientation");
        QTest::newRow("one page") << 5 << 1;
        QTest::newRow("many pages portrait") << 250 << 1;
        QTest::newRow("many pages landscape") << 250 << 2;
        QTest::newRow("no rows") << 0 << 1;
    }

    void pdfHoldsEveryRowOnItsPages()
    {
        QFETCH(int, rows);
        QFETCH(int, orientation);
        auto model = countries(rows);
        DataGrid grid;
        grid.setSourceModel(model.get());
        setUp(grid);
        const QString path = m_dir.filePath(QStringLiteral("%1_%2.pdf").arg(rows).arg(orientation));
        const int pages = PrintGridToPdf(grid, listOptions(orientation), path);
        QVERIFY(QFile::exists(path));
        QCOMPARE(pdfPages(path), pages);
        if (rows <= 5) {
            QCOMPARE(pages, 1);
        } else {
            QVERIFY(pages > 1);
            // Landscape pages hold fewer rows.
            const int portrait = PrintGridToPdf(grid, listOptions(1), m_dir.filePath(QStringLiteral("p.pdf")));
            if (orientation == 2)
                QVERIFY(pages > portrait);
        }
    }

    void previewShowsTheProgramMenuAndLeavesTheGridAsItWas()
    {
        auto model = countries(120);
        QWidget window;
        auto* grid = new DataGrid(&window);
        grid->setObjectName(QStringLiteral("ListaDate"));
        grid->setSourceModel(model.get());
        setUp(*grid);
        window.show();
        const QFont screenFont = grid->font();
        const GridColours colours = grid->colours();

        QString title;
        QStringList menu;
        double zoom = 0;
        int pages = 0;
        // Queued before PrintGridPreview is called, because the probe must run in the dialog's
        // event loop while that call is still waiting. Capturing by reference works since the
        // locals outlive the call.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QPrintPreviewDialog*>(w))
                        dialog = d;
            }
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // Actions are looked up by object name in a fixed order, so the list does not depend
            // on the toolbar's layout. A missing action shortens the list and fails the
            // comparison.
            for (const char* name : {"PreviewPageSetup", "PreviewPrint", "PreviewExit", "PreviewZoomIn", "PreviewZoomOut"})
                if (auto* action = dialog->findChild<QAction*>(QLatin1String(name)))
                    menu << action->text();
            if (auto* views = dialog->findChild<QMenu*>(QStringLiteral("PreviewViews")))
                menu << views->title();
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
                zoom = preview->zoomFactor();
                pages = preview->pageCount();
            }
            // The dialog has to be closed from here, or PrintGridPreview would not return to the
            // checks below.
            if (auto* exit = dialog->findChild<QAction*>(QStringLiteral("PreviewExit")))
                exit->trigger();
            else
                dialog->reject();
        });
        PrintGridPreview(*grid, listOptions(1), &window);

        QCOMPARE(title, QStringLiteral("Tarvix  REPORT - TARI -  TOTAL INREGISTRARI :  3"));
        QCOMPARE(menu, (QStringList{QStringLiteral("Setare Pagina"), QStringLiteral("Tipareste"), QStringLiteral("Iesire"),
                                    QStringLiteral("Marire"), QStringLiteral("Micsorare"), QStringLiteral("Vizualizari")}));
        QVERIFY(qAbs(zoom - 0.8) < 1e-9);
        QVERIFY(pages > 1);
        QCOMPARE(grid->font(), screenFont);
        QCOMPARE(grid->colours().alternating, colours.alternating);
    }
};

QTEST_MAIN(TestPrintGridPreview)
#include "tst_printgridpreview.moc"
