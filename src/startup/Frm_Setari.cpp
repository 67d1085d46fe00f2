#include "Frm_Setari.h"

#include "session/settings/SettingsCatalogue.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/PlaceTwips.h"
#include "widgets/VbColor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvix {

using ui::CommandButton;

Frm_Setari::Frm_Setari(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Setari"));
    setWindowTitle(QStringLiteral("Setari"));
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabSetari"));
    buildServerTab();
    buildDecimalsTab();
    buildColoursTab();
    buildAsyTab();
    buildMiscTab();
    m_tabs->setCurrentIndex(0);

    auto* ok = new CommandButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancel = new CommandButton(QStringLiteral("Renunta"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(ok, &QPushButton::clicked, this, &Frm_Setari::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    resize(ui::twips(7200), ui::twips(5400));

    loadSettings();
}

// One tab with its frame (the control array Frame1, the index being the tab's position).
QGridLayout* Frm_Setari::addFrame(const QString& caption, const QString& key, const QString& toolTip,
                                  const QString& frameCaption)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setProperty("Index", m_tabs->count());
    frame->setAccessibleName(frameCaption);
    frame->setFrameShape(QFrame::NoFrame);
    const int index = m_tabs->addTab(frame, caption);
    m_tabs->setTabToolTip(index, toolTip);
    m_tabs->tabBar()->setTabData(index, key);
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(1, 1);
    return grid;
}

QLineEdit* Frm_Setari::addTextBox(QGridLayout* grid, const char* name, const QString& label)
{
    const int row = grid->rowCount();
    auto* caption = new QLabel(label);
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    return box;
}

QCheckBox* Frm_Setari::addCheckBox(QGridLayout* grid, const char* name, const QString& label)
{
    const int row = grid->rowCount();
    auto* caption = new QLabel(label);
    auto* box = new QCheckBox; // no caption of its own: the label to its left names it
    box->setObjectName(QLatin1String(name));
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    return box;
}

void Frm_Setari::addSwatch(QGridLayout* grid, const char* name, const QString& label, int button,
                           quint32 designColour)
{
    const int row = grid->rowCount();
    auto* swatch = new QLabel;
    swatch->setObjectName(QLatin1String(name));
    swatch->setFrameShape(QFrame::Box);
    swatch->setMinimumHeight(ui::twips(315));
    swatch->setAutoFillBackground(true);
    setSwatchColour(swatch, ui::vbColor(designColour));
    auto* choose = new CommandButton(QStringLiteral(">>>"));
    choose->setObjectName(QStringLiteral("CmdSelCuloare%1").arg(button));
    connect(choose, &QPushButton::clicked, this, [this, swatch] { chooseSwatchColour(swatch); });
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(swatch, row, 1);
    grid->addWidget(choose, row, 2);
}

void Frm_Setari::buildServerTab()
{
    QGridLayout* grid = addFrame(QStringLiteral("SQL Server"), QStringLiteral("MSSQL"),
                                 QStringLiteral("Setari Generale SQL Server"), QStringLiteral("MSSQL"));
    addTextBox(grid, "MSSQL_ServerName", QStringLiteral("Nume Server"));
    addCheckBox(grid, "MSSQL_WinNTSecurity", QStringLiteral("Securitate Windows NT"));
    addTextBox(grid, "MSSQL_DataBaseName", QStringLiteral("Nume BazaDate Comuna"));
    grid->setRowStretch(grid->rowCount(), 1);
}

void Frm_Setari::buildDecimalsTab()
{
    QGridLayout* grid = addFrame(QStringLiteral("Zecimale"), QStringLiteral("Zecimale"),
                                 QStringLiteral("Setari pentru numarul de zecimale folosit in calcule"),
                                 QStringLiteral("Zecimale"));
    addTextBox(grid, "Zecimale_ZecRotCalcule", QStringLiteral("Zecimale rotunjire calcule"));
    addTextBox(grid, "Zecimale_ZecRotValuta", QStringLiteral("Calcul valori in valuta nr. zecimale "));
    addTextBox(grid, "Zecimale_ZecRotLEI", QStringLiteral("Calcul valori LEI nr. zecimale"));
    addTextBox(grid, "Zecimale_NrZecTaxare", QStringLiteral("Calcul taxare nr. zecimale"));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    const int row = grid->rowCount();
    grid->addWidget(line, row, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Maxim 6 zecimale")), row + 1, 0, 1, 3); // a hint only
    grid->setRowStretch(row + 2, 1);
}

void Frm_Setari::buildColoursTab()
{
    QGridLayout* grid = addFrame(QStringLiteral("Culori"), QStringLiteral("Culori"),
                                 QStringLiteral("Coluri folosite ca fundal"), QStringLiteral("Culori"));
    const struct {
        const char* name;
        const char* label;
    } swatches[] = {
        {"Culori_Meniu_Color", "Culoare Bara Meniu"},
        {"Culori_EvenRowStyle_BackColor", "Culoare 1 alternativa tabele"},
        {"Culori_OddRowStyle_BackColor", "Culoare 2 alternativa tabele"},
        {"Culori_HighlightRowStyle_BackColor", "Fundal linie selectata tabele"},
        {"Culori_HighlightRowStyle_ForeColor", "Culoare litere pt selectie tabele"},
    };
    int button = 1;
    for (const auto& s : swatches) {
        // Until a stored colour is loaded, a swatch shows its setting's default colour.
        const auto setting = SettingsForm::settingOf(QLatin1String(s.name));
        const auto definition = settings::SettingsCatalogue::find(settings::SettingsCatalogue::colourKey(),
                                                                  setting->valueName);
        const quint32 design = definition && definition->hasDefault() ? definition->defaultValue.toUInt() : 0xFFFFFF;
        addSwatch(grid, s.name, QLatin1String(s.label), button++, design);
    }
    grid->setRowStretch(grid->rowCount(), 1);
}

void Frm_Setari::buildAsyTab()
{
    QGridLayout* grid = addFrame(QStringLiteral("ASYCUDA"), QStringLiteral("ASY"), QStringLiteral("Asycuda"),
                                 QStringLiteral("ASY"));
    addTextBox(grid, "ASY_AsyPath", QStringLiteral("Locatie Asycuda"));
    addTextBox(grid, "ASY_CodScutire", QStringLiteral("Cod Scutire"));
    addTextBox(grid, "ASY_JudetCod", QStringLiteral("Cod Judet"));
    grid->setRowStretch(grid->rowCount(), 1);
}

void Frm_Setari::buildMiscTab()
{
    QGridLayout* grid = addFrame(QStringLiteral("Diverse - Altele"), QStringLiteral("Diverse"),
                                 QStringLiteral("Alte setari"), QStringLiteral("Diverse"));
    addTextBox(grid, "Diverse_VamaIntrare", QStringLiteral("Cod Vama"));
    addCheckBox(grid, "Diverse_TermeneLaPornire", QStringLiteral("Afisare termene la pornire aplicatie"));
    addCheckBox(grid, "Diverse_UseRestrictii", QStringLiteral("Afisare restrictii la import"));
    addCheckBox(grid, "Diverse_ColetRovevLung", QStringLiteral("Transfer detailat (Vama Rovev)"));
    // The report folder: a wide box with its label above it.
    const int row = grid->rowCount();
    auto* caption = new QLabel(QStringLiteral("Locatie definitie rapoarte"));
    auto* folder = new QLineEdit;
    folder->setObjectName(SettingsForm::reportFolderControl());
    caption->setBuddy(folder);
    grid->addWidget(caption, row, 0, 1, 3);
    grid->addWidget(folder, row + 1, 0, 1, 3);
    // The folder the parcel is copied to for the customs office (empty: none).
    auto* parcelCaption = new QLabel(QStringLiteral("Destinatie copie colet (Vama Rovev)"));
    auto* parcelFolder = new QLineEdit;
    parcelFolder->setObjectName(SettingsForm::parcelDestinationControl());
    parcelCaption->setBuddy(parcelFolder);
    grid->addWidget(parcelCaption, row + 2, 0, 1, 3);
    grid->addWidget(parcelFolder, row + 3, 0, 1, 3);
    grid->setRowStretch(row + 4, 1);
}

QColor Frm_Setari::swatchColour(const QLabel* swatch)
{
    return swatch->palette().color(QPalette::Window);
}

void Frm_Setari::setSwatchColour(QLabel* swatch, const QColor& colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, colour);
    swatch->setPalette(p);
}

std::optional<SettingsForm::Kind> Frm_Setari::kindOf(const QWidget* control)
{
    const auto setting = SettingsForm::settingOf(control->objectName());
    if (!setting)
        return std::nullopt;
    if (setting->group.compare(QLatin1String("Culori"), Qt::CaseInsensitive) == 0)
        return qobject_cast<const QLabel*>(control) ? std::optional(SettingsForm::Kind::Colour) : std::nullopt;
    if (qobject_cast<const QCheckBox*>(control))
        return SettingsForm::Kind::Flag;
    if (qobject_cast<const QLineEdit*>(control))
        return SettingsForm::Kind::Text;
    return std::nullopt;
}

QList<QWidget*> Frm_Setari::settingControls() const
{
    QList<QWidget*> controls;
    // Tab by tab in the tabs' order (the stacked frames' order among the children changes as
    // tabs are raised), then each frame's controls in creation order.
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        for (QWidget* w : m_tabs->widget(tab)->findChildren<QWidget*>()) {
            if (kindOf(w))
                controls << w;
        }
    }
    return controls;
}

void Frm_Setari::loadSettings()
{
    for (QWidget* control : settingControls()) {
        const SettingsForm::Kind kind = *kindOf(control);
        const auto value = SettingsForm::load(control->objectName(), kind);
        if (!value)
            continue;
        switch (kind) {
        case SettingsForm::Kind::Text:
            static_cast<QLineEdit*>(control)->setText(value->toString());
            break;
        case SettingsForm::Kind::Flag:
            static_cast<QCheckBox*>(control)->setChecked(value->toInt() != 0);
            break;
        case SettingsForm::Kind::Colour:
            setSwatchColour(static_cast<QLabel*>(control), ui::vbColor(value->toUInt()));
            break;
        }
    }
    // Integrated security (PostgreSQL peer authentication, the OS user on SQLite) is offered on
    // every platform this program runs on, so the security box keeps its stored state.
}

void Frm_Setari::chooseSwatchColour(QLabel* swatch)
{
    const QColor chosen = chooseColour ? chooseColour(this) : QColorDialog::getColor(Qt::white, this);
    if (chosen.isValid())
        setSwatchColour(swatch, chosen);
}

void Frm_Setari::confirm()
{
    QList<SettingsForm::Field> fields;
    for (QWidget* control : settingControls()) {
        const SettingsForm::Kind kind = *kindOf(control);
        QVariant value;
        switch (kind) {
        case SettingsForm::Kind::Text:
            value = static_cast<QLineEdit*>(control)->text();
            break;
        case SettingsForm::Kind::Flag:
            value = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
            break;
        case SettingsForm::Kind::Colour:
            value = ui::toVbColor(swatchColour(static_cast<QLabel*>(control)));
            break;
        }
        fields << SettingsForm::Field{control->objectName(), kind, value, ui::fieldLabel(control)};
    }

    const SettingsForm::Outcome outcome = SettingsForm::confirm(fields);
    // The report folder box shows the folder with its final separator, whatever the outcome.
    for (const SettingsForm::Field& f : fields) {
        if (f.controlName == SettingsForm::reportFolderControl())
            findChild<QLineEdit*>(f.controlName)->setText(f.value.toString());
    }
    if (outcome == SettingsForm::Outcome::Stopped)
        return;
    // Values that could not be stored were listed; the dialog stays open with the user's input.
    if (outcome == SettingsForm::Outcome::Saved)
        accept();
    // What was stored is in effect either way: the menus take the new colour.
    emit settingsSaved();
}

} // namespace tarvix
