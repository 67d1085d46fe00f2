#pragma once

#include "database/Database.h"
#include "database/DocumentList.h"
#include "database/RecordSet.h"
#include "widgets/LayoutExtra.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {

class CommandButton;
class DataGrid;
class RecordSetModel;

// The body every document list window shares (the entries, the deliveries …): the list with
// its document number and date frozen at the left, the label of the current selection above
// it, the two buttons that go back to the document or the declaration order, the heading sort,
// the search row under it ("Cautare", "Filtrare" in one chosen column) and the column of
// command buttons at its right. The rows are read again, keeping the current document by its
// key, when the window is activated after a command that may have changed data. The order the
// user gave the columns is kept between openings. A list window derives from it, names its
// columns, orders and key, and adds its commands.
class DocumentListWindow : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString windowName; // the window's name, also that of its column-order file
        QString listName;   // the list's name
        QString caption;
        QList<db::DocumentListColumn> columns; // fixed positions: the key first
        QList<db::RecordSetSortKey> documentOrder;
        QList<db::RecordSetSortKey> declarationOrder;
        QStringList keyFields;   // the document's key, to find it again after a new read
        QString readErrorPrefix; // put before the error when the rows cannot be read
        std::function<db::Database()> firm;
        std::function<db::Database()> common; // the code lists of the grid's errors
        LayoutExtra extra;
        QString sortHint; // the blue line under the selection label (`Label3`); none when empty
    };

    // The tooltip of a command whose window is not built yet.
    static QString notYetTip() { return QStringLiteral("Fereastra acestei comenzi nu este inca disponibila"); }

    // One button of the command column; without `run` it stays disabled with `disabledTip`
    // (notYetTip when it names none).
    struct Command {
        Command(QString name_, QString caption_, QString tip_ = {}, std::function<void()> run_ = {},
                quint32 plainColour_ = 0, QString disabledTip_ = {})
            : name(std::move(name_)),
              caption(std::move(caption_)),
              tip(std::move(tip_)),
              run(std::move(run_)),
              plainColour(plainColour_),
              disabledTip(std::move(disabledTip_))
        {
        }
        QString name;
        QString caption;
        QString tip;
        std::function<void()> run;
        quint32 plainColour = 0; // a plain coloured button; 0: a toggle-style one
        QString disabledTip;
    };

    ~DocumentListWindow() override;

    DataGrid* grid() const { return m_grid; }
    db::RecordSet* rows() const { return m_rows.get(); }
    const QList<db::RecordSetSortKey>& order() const { return m_order; }

    // Reads the rows again with the same selection and order and returns to the document that
    // was current. False when the rows could not be read (the error is shown; the rows shown
    // stay as they were).
    bool requery();
    // Sorts by the column at that position (a heading click); a failure shows "Eroare sortare"
    // and goes back to the document order.
    void sortByColumn(int column);
    void sortByDocument();
    void sortByDeclaration();
    // "Cautare" and "Filtrare" with the chosen column and the typed value.
    void search();
    void filter();

protected:
    explicit DocumentListWindow(Setup setup, QWidget* parent = nullptr);

    // Adds the command column, top to bottom, and fits the window to the screen's extra room.
    // Called once by the derived window's constructor.
    void finishLayout(const QList<Command>& commands);
    // Reads the rows in the document order; the first time also applies the saved column order.
    // False (the error shown) when they cannot be read.
    bool openList();
    // The record set of the list under the window's selection, in `order`.
    virtual db::RecordSetOptions listOptions(const db::Dialect& dialect,
                                             const QList<db::RecordSetSortKey>& order) const = 0;
    // Whether an activation reads the rows again (not after a command that only showed data).
    virtual bool requeriesOnActivation() const = 0;

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool openRows(const QList<db::RecordSetSortKey>& order, bool reportFailure);
    bool readAgain(bool reportFailure);
    void setUpColumns();
    void showSelection();
    std::optional<db::RecordSetCondition> searchCondition();
    void release();

    Setup m_setup;
    DataGrid* m_grid = nullptr;
    RecordSetModel* m_model = nullptr;
    std::unique_ptr<db::RecordSet> m_rows;
    QLabel* m_status = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_value = nullptr;
    QList<QWidget*> m_searchRow;
    QList<db::RecordSetSortKey> m_order;
    bool m_orderRestored = false;
    bool m_activationFailed = false;
};

} // namespace tarvix::ui
