#pragma once

#include "database/DocumentList.h"

#include <QWidget>
#include <functional>

class QComboBox;

namespace tarvix::ui {

// "Selectare": narrows a document list to one year of the document date and/or one kind of
// goods (MA, PF, ALTELE), then opens the list with that choice. Neither is required; both
// lists start with nothing chosen and take only their own entries. A derived dialog names the
// list it opens.
class DocumentSelectionDialog : public QWidget {
    Q_OBJECT
public:
    // The choice as the two lists hold it.
    db::DocumentListFilter choice() const;
    // "OK": closes every other window but the main window, opens the list with the choice and
    // closes this dialog. False when the list could not be opened (the dialog stays open).
    bool confirm();

protected:
    // `years` reads the years offered (it may throw: the list of years then stays empty and the
    // error is shown after `yearsErrorPrefix`).
    DocumentSelectionDialog(const QString& name, const QString& goodsLabel, const std::function<QList<int>()>& years,
                            const QString& yearsErrorPrefix, QWidget* parent = nullptr);
    // Opens the list with the choice; false when it could not be opened.
    virtual bool openList(const db::DocumentListFilter& choice) = 0;

private:
    QComboBox* m_year = nullptr;
    QComboBox* m_goods = nullptr;
};

} // namespace tarvix::ui
