#pragma once

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// The read-only code list of the common database (code and description) that the menu opens
// for the countries and the tariff preferences: the query comes from
// AppState::ReferenceListSql when the window loads; the opener sets the caption and the column
// captions afterwards. The caption carries the record count, typing moves to the first row
// whose value in the current column begins with the typed text, and the rows can be printed
// and copied to Excel.
class Frm_Lista_tabele : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Lista_tabele(QWidget* parent = nullptr);
    ~Frm_Lista_tabele() override;

    // Loading failed: the query could not be run (the message is the database's).
    bool loadFailed() const { return !m_loadError.isEmpty(); }
    const QString& loadError() const { return m_loadError; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void openRecords();
    void fitToScreen(int extraHeightTwips);
    void showCount();
    void print();
    void exportToExcel();
    void release();

    ui::DataGrid* m_grid = nullptr;
    ui::CommandButton* m_print = nullptr;
    ui::CommandButton* m_excel = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_typed = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    std::unique_ptr<db::RecordSet> m_records;
    QString m_loadError;
};

} // namespace tarvix
