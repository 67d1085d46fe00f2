#pragma once

#include "discharge/logic/DeclarationBalances.h"
#include "discharge/logic/RegisterView.h"
#include "firmui/FirmWindow.h"
#include "reports/logic/ReportPicker.h"
#include "widgets/GridEvents.h"
#include "widgets/LayoutExtra.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
class ResultSetModel;
} // namespace tarvix::ui

namespace tarvix {

// What the two discharge registers (the DVOT register Frm_DVOT_Termene, the DVE register
// Frm_Lista_DVE) share: the list of the register's procedure rows, read once per query and then
// filtered, searched and sorted in memory (discharge::RegisterView), "Lbl_Mesaj" with the row
// count, "Label2" with the load time, the search row ("Coloana :", "Expresie :", "Cautare",
// "Filtrare", "Revine la aranjarea initiala"), "Exporta Excel" and "Tipareste Lista". A heading
// click sorts ascending, a second click on the same heading descending. The column order the user
// gave is kept between openings.
class DischargeRegisterWindow : public QWidget, protected FirmWindow {
    Q_OBJECT
public:
    struct ColumnSetup {
        ColumnSetup(QString caption_ = {}, int widthTwips_ = 0, Qt::Alignment alignment_ = Qt::AlignLeft,
                    QString format_ = {}, bool checkBox_ = false, bool hidden_ = false)
            : caption(std::move(caption_)),
              widthTwips(widthTwips_),
              alignment(alignment_),
              format(std::move(format_)),
              checkBox(checkBox_),
              hidden(hidden_)
        {
        }
        QString caption;
        int widthTwips = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString format;
        bool checkBox = false;
        bool hidden = false;
    };

    ui::DataGrid* list() const { return m_list; }
    const discharge::RegisterView& view() const { return m_view; }
    discharge::DischargeSelection selection() const { return m_selection; }

    // The register's rows read again for its selection; false (nothing changed) when the query
    // failed, the error shown.
    bool requery();
    // The value of a column of the current row, by field name without regard to case; Null
    // without a current row.
    QVariant currentValue(const QString& field) const;
    // The current row's declaration.
    std::optional<db::DeclarationKey> currentDeclaration() const;
    // The current row as a report picker reads it when a report runs (nullopt without a current
    // row or once the register is closed).
    reports::PickerRowSource currentRowSource();

    void search();
    void filter();
    void resetArrangement();
    void sortByColumn(int column);
    void exportToExcel();
    void printList();
    // The page header of the list printout, for the date `today`.
    QString printHeader(const QDate& today) const;

protected:
    DischargeRegisterWindow(const QString& windowName, const QString& listName, const QString& caption,
                            QWidget* parent = nullptr);

    // The register's rows for the selection.
    virtual db::ResultSet readRows(const db::Database& firm) const = 0;
    virtual QList<ColumnSetup> columnSetup() const = 0;
    virtual std::optional<ui::GridRowStyle> rowStyle(int row) const;
    virtual QString printTitle() const = 0;
    virtual int printOrientation() const = 0;
    virtual int printFooterTabs() const = 0;
    virtual QList<int> columnsHiddenForPrint() const { return {}; }

    // A command button of the register's column, drawn in its colour.
    static ui::CommandButton* command(const QString& name, const QString& caption, quint32 colour);
    // The current declaration, or "Selectati un document" and nullopt.
    std::optional<db::DeclarationKey> requireDeclaration() const;
    // "Setare Nr. BV": the numbering dialog for the current declaration's registration (use 3 or
    // 4), then the rows read again whatever happened in it.
    void openRegistration(const db::DeclarationKey& key, bool dvot);
    // "Colet V.Rovev": the current row's customs office, date and number checked in this order
    // (each missing one named under "EROARE"), then the parcel window, modal, for its declaration:
    // the DVOT register's on import declarations, the DVE register's on closing operations.
    void openParcel(bool fromImports);

    // Places the list, labels and search row, and the command column at the right (top to
    // bottom, 1560 twips wide), then reads the rows.
    void finishLayout(const QList<QWidget*>& commands);
    void setSelection(const discharge::DischargeSelection& selection) { m_selection = selection; }
    void showRows(const QString& message);
    void closeEvent(QCloseEvent* event) override;
    QLabel* messageLabel() const { return m_message; }
    discharge::RegisterView& mutableView() { return m_view; }

    ui::LayoutExtra m_extra;

private:
    std::optional<db::RecordSetCondition> typedCondition(QString* criterion);
    void setUpColumns();

    QString m_windowName;
    QString m_listName;
    discharge::DischargeSelection m_selection;
    discharge::RegisterView m_view;
    ui::DataGrid* m_list = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_loadTime = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_value = nullptr;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
    bool m_orderLoaded = false;
};

// The discharge windows' failure message: "Eroare: ", the error's number, CR LF and its text,
// without a title of its own and without an icon.
void showDischargeError(const std::exception& e);

} // namespace tarvix
