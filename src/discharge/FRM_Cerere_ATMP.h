#pragma once

#include "discharge/logic/TemporaryAdmissionRequest.h"

#include "reports/logic/CustomsRequests.h"

#include "firmui/FirmWindow.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <optional>

class QTableWidget;

namespace tarvix {

// "Cerere de Autorizare a Regimului de Admitere Temporara": the temporary admission request for
// the goods of one declaration group. It opens with the goods of IMP_Retur_AdmTM_Noua (tariff
// codes cut to 8 characters on every row), the applicant's block, the regime, the term and its
// months (" LUNI"), the remembered boxes (default.txt) and the customs office's heading. The goods
// are an in-memory copy the user may change for the two printouts ("CERERE_ADTM",
// "AUTORIZATIE_ADTM"); nothing goes to the database. A request is saved under a plain file name
// (overwriting asks) and taken up again through FRM_Lista_Cerere_ATMP. Closing remembers the
// tagged boxes. Asked for another declaration group while it is open, it asks before it fills
// itself anew; for the same group it only comes forward.
class FRM_Cerere_ATMP : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = discharge::TemporaryAdmissionRequest;

    explicit FRM_Cerere_ATMP(QWidget* parent = nullptr);

    bool apply(const Request& request);

    // The boxes in the window's control order (the grid excepted) and those that are remembered.
    static const QStringList& boxNames();
    static const QStringList& rememberedBoxes();
    QString boxText(const QString& name) const;
    void setBoxText(const QString& name, const QString& text);

    // The boxes still empty take the saved request's values ("Deschide" of the list).
    void fillFromSaved(const QString& path);
    // "Salveaza Cererea"; false when nothing was saved.
    bool saveRequest();
    // "Retine Date Antet".
    bool keepHeader();
    void printRequest();
    void printAuthorisation();

    reports::AdmissionBoxes boxes() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const entries::SelectedEntry& entry);
    void showGoods(const db::ResultSet& goods);
    db::ResultSet goods() const;

    std::optional<QString> m_group; // the identity of the declaration group shown
    QHash<QString, QWidget*> m_boxes;
    QTableWidget* m_goods = nullptr;
    QStringList m_goodsFields;
};

} // namespace tarvix
