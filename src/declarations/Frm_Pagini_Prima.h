#pragma once

#include "declarations/logic/ValueDeclarationRequest.h"

#include "database/Database.h"
#include "database/RecordSet.h"
#include "firmui/FirmWindow.h"
#include "widgets/RecordFormBinding.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;

namespace tarvix {

// "DVV - Pagina Primara": the first page (form D.V.1) of the customs value declaration, the
// one row of Pag_1 of the work file, with its ten boxes and the seven questions' answer pairs
// ("Opt_DA_0" … "Opt_NU_6"). Opened by the entry list's "DVV", which fills the file for the
// selected group first (Request.group), or by the complementary pages' "Vizualizare Pagina
// Primara". A value the file refuses (a text in "10. a) Nr de file suplimentar anexate", a date
// that is none) is shown and nothing is stored; the window stays open for the correction.
class Frm_Pagini_Prima : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = declarations::ValueDeclarationRequest;

    explicit Frm_Pagini_Prima(QWidget* parent = nullptr);
    ~Frm_Pagini_Prima() override;

    bool apply(const Request& request);
    // "Update": stores the boxes into the row; false, with the reason shown, when the file
    // refuses a value.
    bool save();

private:
    void open();
    void answerClicked(int element, bool yes);
    void showOtherPages();
    void print();

    std::optional<db::Database> m_file;
    std::unique_ptr<db::RecordSet> m_page;
    ui::RecordFormBinding m_binding;
    QList<QCheckBox*> m_yes;
    QList<QCheckBox*> m_no;
};

} // namespace tarvix
