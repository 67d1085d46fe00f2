#pragma once

#include "reference/logic/UnitEditorRequest.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

class QComboBox;
class QPushButton;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// The units of measure of one article (`GridUM`): each unit with how many base units it holds
// and the expression "1 unit = ratio base unit", the base unit first. Rows are added, changed
// and deleted in the grid; every row saved belongs to the article in the code box, which cannot
// be changed. A unit's ratio is a number above 0, the base unit's is 1, and an article has one
// base unit: a row that breaks this stays in edit with the reason.
class Frm_UM_Supl : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = UnitEditorRequest;

    explicit Frm_UM_Supl(QWidget* parent = nullptr);
    ~Frm_UM_Supl() override;

    // Shows the article's units (a row being typed for the previous article is stored first).
    // False, with the reason shown, for a request without an article.
    bool apply(const Request& request);

    const QString& articleCode() const { return m_article; }
    const QString& baseUnit() const { return m_baseUnit; }

public slots:
    // Reads the units again (the expressions follow the last saved base unit).
    void reread();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    bool beforeRowUpdate(int row);
    void rowStored(int row);
    void release();

    QString m_article;
    QString m_baseUnit;
    std::unique_ptr<db::RecordSet> m_units;
    ui::RecordSetModel* m_model = nullptr;
    QComboBox* m_code = nullptr;
    ui::DataGrid* m_grid = nullptr;
    QPushButton* m_refresh = nullptr;
};

} // namespace tarvix
