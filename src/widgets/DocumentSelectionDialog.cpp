/*
 * Builds a small fixed-size window with two drop-down lists, year and kind of goods, and turns
 * what is picked there into a filter for a document list. The constructor fills both lists and
 * leaves them unselected. A click on OK runs confirm, which closes other windows, hands the result
 * of choice to the derived class's openList, and closes the dialog only when that succeeds.
 */
#include "DocumentSelectionDialog.h"

#include "widgets/CommandButton.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tarvix::ui {

namespace {

QLabel* selectionLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

DocumentSelectionDialog::DocumentSelectionDialog(const QString& name, const QString& goodsLabel,
                                                 const std::function<QList<int>()>& years,
                                                 const QString& yearsErrorPrefix, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Selectare"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(4680), twips(3165));
    // rect() already has the fixed size set above, so the subtraction centres the window; moved
    // before setFixedSize, it would centre some other size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    placeTwips(selectionLabel(QStringLiteral("Anul : "), QStringLiteral("Label1_0"), this), 240, 360, 1920, 255);
    m_year = placeTwips(new QComboBox(this), QStringLiteral("Combo_Anul"), 2220, 300, 2055, 315);
    placeTwips(selectionLabel(goodsLabel, QStringLiteral("Label1_1"), this), 240, 960, 1920, 255);
    m_goods = placeTwips(new QComboBox(this), QStringLiteral("ComboFelMarfa"), 2220, 900, 2055, 315);
    auto* ok =
        placeTwips(new CommandButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"), 1560, 1800, 1455, 495);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });

    try {
        for (const int year : years())
            m_year->addItem(QString::number(year), year);
    } catch (const std::exception& e) {
        // The list of years stays empty; the user may still open every document.
        showError(e, yearsErrorPrefix, this);
    }
    // A combo box selects the first entry added to it, so the index is reset after the filling;
    // otherwise an untouched list would narrow the result to its first year.
    m_year->setCurrentIndex(-1);
    m_goods->addItems(db::goodsKindTexts());
    m_goods->setCurrentIndex(-1);
}

db::DocumentListFilter DocumentSelectionDialog::choice() const
{
    db::DocumentListFilter filter;
    // Index -1 means nothing was picked, and the filter's field keeps its default.
    if (m_year->currentIndex() >= 0)
        filter.year = m_year->currentData().toInt();
    if (m_goods->currentIndex() >= 0)
        filter.goods = db::goodsKindFromText(m_goods->currentText());
    return filter;
}

bool DocumentSelectionDialog::confirm()
{
    // An open list, with the windows opened from it, closes and opens anew with the new choice.
    WindowRegistry::instance().closeOtherForms(objectName(), QStringLiteral("Frm_Meniu_Principal"));
    if (!openList(choice()))
        return false;
    // WA_DeleteOnClose deletes the dialog later, from the event loop, so the result still reaches
    // the caller.
    close();
    return true;
}

} // namespace tarvix::ui
