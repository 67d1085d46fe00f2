#pragma once

#include "takeover/logic/ImportModel.h"

#include "database/ResultSet.h"
#include "firmui/FirmWindow.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarvix::ui {
class CommandButton;
class LookupCombo;
} // namespace tarvix::ui

namespace tarvix::takeover {
struct PackageFrameOptions;
struct PackageTakeOverCounts;
}

namespace tarvix {

// What the two package take-over windows share: a model of the window's destination and a file,
// "1. Citeste Pachet de Date" reading its documents and positions, the frame "Valori Implicite "
// with the defaults, "2. Preluare Date" writing them, and "3. Inchide fereastra". The window is
// in one of three states: choosing (nothing read), read (the frame and the take-over shown) and
// taken over (the closing button shown too). While a reading, a take-over or the automatic
// operation runs, every command is disabled and closing is refused; the events the run lets
// through while it repaints can never start another run.
class PackageTakeOverWindow : public QWidget, protected FirmWindow {
    Q_OBJECT
public:
    enum class Kind { Deliveries, Entries };
    enum class State { Choosing, Read, TakenOver };

    State state() const { return m_state; }
    bool running() const { return m_running; }

    // Lists the models of `destination` and fills the frame with its load values.
    void load(const QString& destination);

    // Leaving the model list: the model's values into Col1 to Col10, its usual file into an empty
    // file box, its sheet into an empty sheet box of a workbook.
    void modelChosen();
    // Leaving the operation kind: its operation and regime, and (deliveries) whether it consumes
    // releases.
    void kindChosen();
    // "1. Citeste Pachet de Date".
    void readPackage();
    // "2. Preluare Date".
    void takeOver();

protected:
    PackageTakeOverWindow(Kind kind, const QString& name, const QString& caption, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSource();
    void buildFrame(bool deliveries);
    void buildCommands(bool deliveries);
    void browse();
    void setState(State state);
    // Runs `work` with the commands disabled and closing refused; false when a run is under way.
    template <class Work>
    bool runAlone(Work&& work);
    void progress(const QString& text);
    void appendLog(const QString& text);
    // The frame's values both kinds share, as the boxes hold them.
    void readFrame(takeover::PackageFrameOptions& o, const takeover::ImportModel& model) const;
    void takeOverDeliveries(const takeover::ImportModel& model);
    void takeOverEntries(const takeover::ImportModel& model);
    void showOutcome(const takeover::PackageTakeOverCounts& result);
    QList<ui::CommandButton*> commands() const;

    Kind m_kind;
    State m_state = State::Choosing;
    bool m_running = false;
    std::optional<db::ResultSet> m_headerRows;
    std::optional<db::ResultSet> m_positionRows;

    ui::LookupCombo* m_model = nullptr;
    QLineEdit* m_file = nullptr;
    QLabel* m_sheetLabel = nullptr;
    QLineEdit* m_sheet = nullptr;
    QLabel* m_headerCount = nullptr;
    QLabel* m_positionCount = nullptr;
    QList<QLineEdit*> m_values; // Col1 to Col10
    ui::CommandButton* m_browse = nullptr;

    QGroupBox* m_frame = nullptr;
    ui::LookupCombo* m_warehouse = nullptr;
    ui::LookupCombo* m_entryCode = nullptr;
    ui::LookupCombo* m_partner = nullptr;
    ui::LookupCombo* m_currency = nullptr;
    QLineEdit* m_rate = nullptr;
    QCheckBox* m_products = nullptr;
    QCheckBox* m_waste = nullptr;
    QCheckBox* m_collection = nullptr;
    ui::LookupCombo* m_preferences = nullptr;
    ui::LookupCombo* m_country = nullptr;
    QLineEdit* m_tariffCode = nullptr;
    QLineEdit* m_unit = nullptr;
    ui::LookupCombo* m_operationKind = nullptr;
    QLineEdit* m_operation = nullptr;
    QLineEdit* m_regime = nullptr;
    QCheckBox* m_releases = nullptr;
    QLineEdit* m_dvDate = nullptr;
    QCheckBox* m_domestic = nullptr;
    QLineEdit* m_transport = nullptr;
    QLineEdit* m_vehicle = nullptr;
    QLineEdit* m_delegate = nullptr;
    QLineEdit* m_identity = nullptr;

    QPlainTextEdit* m_log = nullptr;
    QLabel* m_message = nullptr;
    ui::CommandButton* m_read = nullptr;
    ui::CommandButton* m_takeOver = nullptr;
    ui::CommandButton* m_exit = nullptr;
    QCheckBox* m_automatic = nullptr;
    QCheckBox* m_supplierFilter = nullptr;
};

} // namespace tarvix
