#include "Frm_UM_Supl.h"

#include "reference/logic/ArticleUnits.h"
#include "reference/logic/ReferenceTableRules.h"

#include "core/ValueHelpers.h"
#include "database/RecordSet.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridDelegate.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace tarvix {

using ui::MessageBox;

namespace {

constexpr int kArticleColumn = 0, kUnitColumn = 1, kBaseColumn = 2, kRatioColumn = 3, kExpressionColumn = 4;
constexpr quint32 kExpressionBackColor = 0x00C0FFC0;

ReferenceTableRules::Unit unitOf(const ui::DataGrid& grid, int row)
{
    return {grid.cellValue(row, kUnitColumn).toString(), ui::GridDelegate::isTicked(grid.cellValue(row, kBaseColumn)),
            Decimal::fromVariant(grid.cellValue(row, kRatioColumn))};
}

} // namespace

Frm_UM_Supl::Frm_UM_Supl(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_UM_Supl"));
    setWindowTitle(QStringLiteral("Unitati de masura suplimentare"));
    resize(ui::twips(7650), ui::twips(3165));
    buildControls();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Frm_UM_Supl::~Frm_UM_Supl()
{
    release();
}

void Frm_UM_Supl::buildControls()
{
    auto* label =
        ui::placeTwips(new QLabel(QStringLiteral("Cod:"), this), QStringLiteral("Label1"), 480, 285, 435, 255);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    label->setFont(bold);
    m_code = ui::placeTwips(new QComboBox(this), QStringLiteral("Combo_Cod"), 960, 240, 2655, 315);
    m_code->setEditable(true);
    m_code->setEnabled(false);
    m_refresh = ui::placeTwips(new QPushButton(QStringLiteral("Refresh"), this), QStringLiteral("CmdRefresh"), 4320,
                               240, 1215, 375);
    m_refresh->hide();
    connect(m_refresh, &QPushButton::clicked, this, &Frm_UM_Supl::reread);

    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridUM"), 480, 840, 6615, 2175);
    m_grid->setAllowUpdate(true);
    m_grid->setAllowAddNew(true);
    m_grid->setAllowDelete(true);
    m_grid->setHeadingsBold(true);
    m_grid->events().beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    connect(m_grid, &ui::DataGrid::rowUpdated, this, &Frm_UM_Supl::rowStored);
}

bool Frm_UM_Supl::apply(const Request& request)
{
    if (ui::CheckRequired(request.articleCode, QStringLiteral("Cod"), ui::ShowRequiredMessage))
        return false;
    // The list and the box always name the same article.
    if (m_units && !m_grid->commitEdits())
        m_grid->cancelRowChanges();
    m_article = request.articleCode;
    m_baseUnit = request.baseUnit;
    m_code->clear();
    m_code->addItem(m_article);
    m_code->setCurrentText(m_article);
    m_code->setEnabled(false);
    reread();
    return m_units != nullptr;
}

void Frm_UM_Supl::reread()
{
    release();
    const db::Database firm = firmDatabase();
    const db::RecordSetOptions options = ArticleUnits::options(firm, m_article, m_baseUnit);
    try {
        m_units = db::RecordSet::open(firm, options);
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return;
    }
    if (m_model) {
        m_model->setRecordSet(m_units.get());
        m_grid->setSourceModel(m_model);
    } else {
        m_model = new ui::RecordSetModel(m_units.get(), this);
        ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
        ui::GridColumn article;
        article.hidden = true;
        article.locked = true;
        m_grid->setColumn(kArticleColumn, article);
        ui::GridColumn unit;
        unit.caption = QStringLiteral("UM");
        unit.widthTwips = 1000;
        unit.foreColor = ui::kRequiredColumnColor;
        m_grid->setColumn(kUnitColumn, unit);
        ui::GridColumn base;
        base.caption = QStringLiteral("UM de Baza");
        base.widthTwips = 1000;
        base.checkBox = true;
        base.alignment = Qt::AlignHCenter;
        base.foreColor = ui::kRequiredColumnColor;
        m_grid->setColumn(kBaseColumn, base);
        ui::GridColumn ratio;
        ratio.caption = QStringLiteral("Raport transformare");
        ratio.widthTwips = 1500;
        ratio.foreColor = ui::kRequiredColumnColor;
        m_grid->setColumn(kRatioColumn, ratio);
        ui::GridColumn expression;
        expression.caption = QStringLiteral("Expresie de calcul");
        expression.widthTwips = 2500;
        expression.locked = true;
        expression.backColor = kExpressionBackColor;
        m_grid->setColumn(kExpressionColumn, expression);
    }
}

bool Frm_UM_Supl::beforeRowUpdate(int row)
{
    if (isMissing(m_grid->cellValue(row, kBaseColumn)))
        m_grid->setCellValue(row, kBaseColumn, 0);
    if (m_grid->cellValue(row, kArticleColumn).toString() != m_article)
        m_grid->setCellValue(row, kArticleColumn, m_article);
    // The base unit holds one base unit.
    if (ui::GridDelegate::isTicked(m_grid->cellValue(row, kBaseColumn))
        && isMissing(m_grid->cellValue(row, kRatioColumn)))
        m_grid->setCellValue(row, kRatioColumn, 1);

    QList<ReferenceTableRules::Unit> others;
    for (int other = 0; other < m_grid->recordCount(); ++other)
        if (other != row && !m_grid->isAddRow(other))
            others << unitOf(*m_grid, other);
    const QString refusal = ReferenceTableRules::unitRefusal(unitOf(*m_grid, row), others);
    if (refusal.isEmpty())
        return true;
    MessageBox::show(refusal, QStringLiteral("Mesaj"), MessageBox::Icon::Error, MessageBox::Buttons::Ok, this);
    return false;
}

// A saved base unit becomes the unit of every expression; the units are read again once the
// grid is done with the save, base unit first.
void Frm_UM_Supl::rowStored(int row)
{
    if (ui::GridDelegate::isTicked(m_grid->cellValue(row, kBaseColumn)))
        m_baseUnit = m_grid->cellValue(row, kUnitColumn).toString();
    QMetaObject::invokeMethod(this, &Frm_UM_Supl::reread, Qt::QueuedConnection);
}

void Frm_UM_Supl::release()
{
    if (m_grid)
        m_grid->setSourceModel(nullptr);
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_units.reset();
}

void Frm_UM_Supl::closeEvent(QCloseEvent* event)
{
    if (m_units && !m_grid->commitEdits())
        m_grid->cancelRowChanges();
    release();
    event->accept();
}

} // namespace tarvix
