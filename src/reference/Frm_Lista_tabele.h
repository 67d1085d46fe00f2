#pragma once

#include "database/RecordSet.h"
#include "reference/logic/CodeListRequest.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QLabel;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// The read-only code list of the common database (code and description) that the menu opens
// for the countries and the tariff preferences: the request gives the query, the caption and
// the description column's caption. The caption carries the record count, typing moves to the first row
// whose value in the current column begins with the typed text, and the rows can be printed
// and copied to Excel.
class Frm_Lista_tabele : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = CodeListRequest;

    explicit Frm_Lista_tabele(QWidget* parent = nullptr);
    ~Frm_Lista_tabele() override;

    // Runs the request's query and shows its rows under the request's captions. False when the
    // query could not be run: the user is told why, and no list that reads as empty is shown.
    bool apply(const Request& request);

    // Loading failed: the query could not be run (the message is the database's).
    bool loadFailed() const { return !m_loadError.isEmpty(); }
    const QString& loadError() const { return m_loadError; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void openRecords(const QString& sql);
    void setCodeColumns(const QString& descriptionCaption);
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
