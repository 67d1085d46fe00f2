#pragma once

#include "startup/SettingsForm.h"

#include <QColor>
#include <QDialog>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tarvix {

// The general settings dialog ("Setari"), shown modal. Its edit controls are named
// <group>_<value name> after the settings they show; loading and OK find the settings from
// those names (SettingsForm does the work). OK checks, saves, refreshes the application
// state's copies, closes, then emits settingsSaved so that the main window can recolour its menus
// with the new MenuBackColor.
class Frm_Setari : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Setari(QWidget* parent = nullptr);

    // Chooses a colour for a swatch; an invalid colour means the user cancelled. Unset, the
    // platform's colour dialog is used (tests replace it).
    static inline std::function<QColor(QWidget* parent)> chooseColour;

    // The colour a swatch shows.
    static QColor swatchColour(const QLabel* swatch);

signals:
    void settingsSaved();

private:
    void buildServerTab();
    void buildDecimalsTab();
    void buildColoursTab();
    void buildAsyTab();
    void buildMiscTab();
    QGridLayout* addFrame(const QString& caption, const QString& key, const QString& toolTip,
                          const QString& frameCaption);

    QLineEdit* addTextBox(QGridLayout* grid, const char* name, const QString& label);
    QCheckBox* addCheckBox(QGridLayout* grid, const char* name, const QString& label);
    void addSwatch(QGridLayout* grid, const char* name, const QString& label, int button, quint32 designColour);

    // Controls that follow the name rule, in the form's control order.
    QList<QWidget*> settingControls() const;
    static std::optional<SettingsForm::Kind> kindOf(const QWidget* control);
    static void setSwatchColour(QLabel* swatch, const QColor& colour);

    void loadSettings();
    void chooseSwatchColour(QLabel* swatch);
    void confirm();

    QTabWidget* m_tabs = nullptr;
};

} // namespace tarvix
