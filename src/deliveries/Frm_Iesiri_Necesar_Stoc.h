#pragma once

#include "deliveries/logic/ClosingRequests.h"

#include "database/ResultSet.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix {

// "Stoc Disponibil": the need of one delivery material by material against the stock its
// filter admits; a row whose stock falls short is yellow, one with more stock than need cyan,
// one exactly covered white. A heading click re-sorts by that column after a question.
class Frm_Iesiri_Necesar_Stoc : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::NeedAgainstStockRequest;

    explicit Frm_Iesiri_Necesar_Stoc(QWidget* parent = nullptr);

    // False when the rows cannot be read (shown).
    bool apply(const Request& request);
    // Re-sorts by the result column at that position, after the question.
    void sortByColumn(int column);
    const db::ResultSet& rows() const { return m_rows; }

private:
    bool query(const QString& orderColumn);
    void layOutGrid();
    void print();

    db::DeliveryKey m_key;
    db::ResultSet m_rows;
    ui::DataGrid* m_grid = nullptr;
};

// "Produse finite fara necesar de materii prime": the product lines of one delivery that have
// no material need, as they were when the window opened.
class Frm_PF_Fara_Necesar : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::ProductsWithoutNeedRequest;

    explicit Frm_PF_Fara_Necesar(QWidget* parent = nullptr);

    // False when the rows cannot be read (shown).
    bool apply(const Request& request);
    const db::ResultSet& rows() const { return m_rows; }
    // The printout's page header.
    QString pageHeader() const;

private:
    db::ResultSet m_rows;
    ui::DataGrid* m_grid = nullptr;
};

} // namespace tarvix
