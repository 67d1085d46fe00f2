#pragma once

#include "lookup/logic/ColumnSearchQuery.h"
#include "ColumnSearchRequest.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvix::lookup {

// The column search dialog: the user types a text and picks how the request's column must
// match it; "Cautare" runs the search into the shared result (ColumnSearchResult), binds the
// request's grid to it and closes, or says that nothing matched and stays open. "Renunta"
// closes it and changes nothing.
class FRM_cautare : public QDialog {
    Q_OBJECT
public:
    explicit FRM_cautare(QWidget* parent = nullptr);

    void setRequest(const ColumnSearchRequest& request) { m_request = request; }
    const ColumnSearchRequest& request() const { return m_request; }
    ColumnSearchMode mode() const;

signals:
    // The grid of the request now shows the result.
    void resultBound();

private:
    void buildControls();
    void optionChosen(ColumnSearchMode mode);
    void search();
    void finish(int result);

    ColumnSearchRequest m_request;
    QLineEdit* m_text = nullptr;
    QList<QRadioButton*> m_options;
    QLabel* m_info = nullptr;
};

} // namespace tarvix::lookup
