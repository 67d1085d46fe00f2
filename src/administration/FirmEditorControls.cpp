#include "FirmEditorControls.h"

#include "administration/logic/FirmFields.h"

#include "widgets/CommandButton.h"
#include "widgets/PasswordEcho.h"
#include "widgets/PlaceTwips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvix::admin {

namespace {

QLineEdit* box(const QString& name, int limit = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (limit > 0)
        e->setMaxLength(limit);
    return e;
}

QLabel* label(const QString& text, const QString& name = QString())
{
    auto* l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace

FirmEditorControls FirmEditorControls::build(QWidget* window)
{
    FirmEditorControls c;
    auto* firmGrid = new QGridLayout;
    const QList<FirmField>& fields = FirmFields::all();
    // Fiscal code to "Nume Dec" on the left, contact person to the second signatory on the right.
    for (int i = 0; i < fields.size(); ++i) {
        const FirmField& f = fields.at(i);
        QLineEdit* e = box(f.control, f.width);
        c.firmBoxes.insert(f.control, e);
        const int column = i < 10 ? 0 : 2;
        const int row = i < 10 ? i : i - 10;
        QLabel* caption = label(f.label);
        caption->setBuddy(e);
        firmGrid->addWidget(caption, row, column);
        firmGrid->addWidget(e, row, column + 1);
    }
    firmGrid->setColumnStretch(1, 1);
    firmGrid->setColumnStretch(3, 1);

    c.logo = label(QString(), QStringLiteral("Logo"));
    c.logo->setMinimumSize(ui::twips(3000), ui::twips(1500));
    c.logo->setFrameShape(QFrame::Box);
    c.logo->setAlignment(Qt::AlignCenter);
    c.choosePicture = new ui::CommandButton(QStringLiteral("Adauga sau modifica Logo"));
    c.choosePicture->setObjectName(QStringLiteral("CmdLogo"));
    c.fileName = label(QString(), QStringLiteral("FileName"));
    c.fileName->setVisible(false);
    firmGrid->addWidget(c.logo, 10, 3);
    firmGrid->addWidget(c.choosePicture, 11, 3);

    // The database block: bold blue labels for its three boxes.
    auto* dbGrid = new QGridLayout;
    const QString blue = QStringLiteral("QLabel { color: blue; font-weight: bold; }");
    c.databaseName = box(QStringLiteral("NumeBazaDeDate"), 50);
    c.databasePath = box(QStringLiteral("PathBazaDeDate"), 100);
    c.databaseFile = box(QStringLiteral("FisierBazaDeDate"), 50);
    QLabel* l15 = label(QStringLiteral("DataBaseName"), QStringLiteral("Label15"));
    QLabel* l16 = label(QStringLiteral("DataBasePath"), QStringLiteral("Label16"));
    QLabel* l17 = label(QStringLiteral("DataBaseFile"), QStringLiteral("Label17"));
    for (QLabel* l : {l15, l16, l17})
        l->setStyleSheet(blue);
    c.adminName = box(QStringLiteral("Txt_SA"));
    c.adminName->setText(QStringLiteral("sa"));
    c.adminPassword = box(QStringLiteral("Txt_Sa_Pass"));
    ui::PasswordEcho(c.adminPassword);
    QLabel* saLabel = label(QStringLiteral("Nume sa"), QStringLiteral("LblSA"));
    QLabel* saPassLabel = label(QStringLiteral("Parola sa"), QStringLiteral("LblSaPass"));
    c.useOsSecurity = new QCheckBox(QStringLiteral("Use Windows NT Security"));
    c.useOsSecurity->setObjectName(QStringLiteral("UseWinNT"));
    c.create = new ui::CommandButton(QStringLiteral("OK"));
    c.create->setObjectName(QStringLiteral("CmdCreazaFirma"));
    c.embeddedNote = label(QString(), QStringLiteral("LblServerIncorporat"));
    c.embeddedNote->setWordWrap(true);
    c.embeddedNote->setVisible(false);
    dbGrid->addWidget(l15, 0, 0);
    dbGrid->addWidget(c.databaseName, 0, 1);
    dbGrid->addWidget(l16, 1, 0);
    dbGrid->addWidget(c.databasePath, 1, 1);
    dbGrid->addWidget(l17, 2, 0);
    dbGrid->addWidget(c.databaseFile, 2, 1);
    dbGrid->addWidget(saLabel, 0, 2);
    dbGrid->addWidget(c.adminName, 0, 3);
    dbGrid->addWidget(saPassLabel, 1, 2);
    dbGrid->addWidget(c.adminPassword, 1, 3);
    dbGrid->addWidget(c.useOsSecurity, 2, 3);
    dbGrid->addWidget(c.embeddedNote, 3, 0, 1, 4);
    dbGrid->addWidget(c.create, 4, 3);
    dbGrid->setColumnStretch(1, 1);
    c.creationOnly = {c.databaseName, c.databasePath, c.databaseFile, l15, l16, l17, c.adminName,
                      c.adminPassword, saLabel, saPassLabel, c.useOsSecurity, c.create};

    c.save = new ui::CommandButton(QStringLiteral("OK"));
    c.save->setObjectName(QStringLiteral("CmdRetine"));

    auto* layout = new QVBoxLayout(window);
    layout->addLayout(firmGrid);
    layout->addWidget(c.fileName);
    layout->addLayout(dbGrid);
    layout->addWidget(c.save, 0, Qt::AlignRight);
    layout->addStretch();
    return c;
}

} // namespace tarvix::admin
