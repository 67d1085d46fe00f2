#include "FRM_cautare.h"

#include "ColumnSearchResult.h"

#include "database/DbError.h"
#include "database/RecordSet.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <stdexcept>

namespace tarvix::lookup {

using ui::MessageBox;
using ui::twips;

namespace {

constexpr quint32 blue = 0x00FF0000;
constexpr quint32 orange = 0x000040C0;

struct Option {
    const char* caption;
    ColumnSearchMode mode;
    const char* info;
};

const Option options[] = {
    {"Doar textul respectiv", ColumnSearchMode::Exact,
     "Returneaza inregistrarile care sunt IDENTICE cu expresia de cautat"},
    {"Incepe cu textul respectiv", ColumnSearchMode::BeginsWith,
     "Returneaza inregistrarile care INCEP cu expresia de cautat"},
    {"Contine textul respectiv", ColumnSearchMode::Contains,
     "Returneaza inregistrarile care CONTIN cu expresia de cautat"},
    {"Cautare avansata", ColumnSearchMode::Advanced,
     "Aparate + electice  returneaza inregistrarile care CONTIN Aparate SI electrice\n"
     "Aparate - electice   returneaza inregistrarile care CONTIN Aparate SAU electrice"},
};

QString colourRule(const char* widget, quint32 colour)
{
    return QStringLiteral("%1 { color: %2; }").arg(QLatin1String(widget), ui::vbColor(colour).name());
}

} // namespace

FRM_cautare::FRM_cautare(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FRM_cautare"));
    setWindowTitle(QStringLiteral("Cautare"));
    setFixedSize(twips(6885), twips(4065));
    buildControls();
    m_options.at(1)->setChecked(true);
}

void FRM_cautare::buildControls()
{
    QFont bold = font();
    bold.setBold(true);

    // The white band behind the explanation, made first so that it lies below it.
    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Label2"));
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    ui::placeTwips(band, -240, 3120, 8055, 975);

    auto* caption = new QLabel(QStringLiteral("Expresie de cautat"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setFont(bold);
    ui::placeTwips(caption, 120, 480, 1695, 255);
    ui::WidenToText(caption, Qt::AlignLeft);

    // The box starts after the caption and keeps its right edge.
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("StringDeCautat"));
    m_text->setFont(bold);
    const int textLeft = qMax(twips(1800), caption->geometry().right() + 1 + twips(45));
    m_text->setGeometry(textLeft, twips(480), twips(1800 + 4935) - textLeft, twips(285));

    auto* frame = new QGroupBox(QStringLiteral("Optiuni de cautare"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(bold);
    frame->setStyleSheet(colourRule("QGroupBox", blue));
    ui::placeTwips(frame, 1440, 1080, 3375, 1815);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(options[i].caption), frame);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setStyleSheet(colourRule("QRadioButton", i == 3 ? orange : blue));
        option->move(twips(240), twips(360 + 360 * i));
        option->adjustSize();
        const ColumnSearchMode mode = options[i].mode;
        connect(option, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                optionChosen(mode);
        });
        m_options << option;
    }

    auto* searchButton = new ui::CommandButton(QStringLiteral("Cautare"), this);
    searchButton->setObjectName(QStringLiteral("CmdCautare"));
    searchButton->setAutoDefault(false);
    ui::placeTwips(searchButton, 5160, 1200, 1575, 375);
    connect(searchButton, &QPushButton::clicked, this, &FRM_cautare::search);

    auto* cancelButton = new ui::CommandButton(QStringLiteral("Renunta"), this);
    cancelButton->setObjectName(QStringLiteral("CmdRenuntaCautare"));
    cancelButton->setAutoDefault(false);
    ui::placeTwips(cancelButton, 5160, 1920, 1575, 375);
    connect(cancelButton, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("LblInfo"));
    m_info->setWordWrap(true);
    m_info->setAutoFillBackground(true);
    m_info->setStyleSheet(QStringLiteral("QLabel { color: red; background: white; }"));
    ui::placeTwips(m_info, 120, 3360, 6615, 615);
}

ColumnSearchMode FRM_cautare::mode() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            return options[i].mode;
    return ColumnSearchMode::BeginsWith;
}

void FRM_cautare::optionChosen(ColumnSearchMode mode)
{
    for (const Option& option : options)
        if (option.mode == mode)
            m_info->setText(QString::fromUtf8(option.info));
    m_text->setFocus();
}

void FRM_cautare::search()
{
    std::unique_ptr<db::RecordSet> found;
    try {
        found = ColumnSearchQuery::open(m_request.database(), m_request.source, m_request.column, mode(),
                                        m_text->text());
    } catch (const std::exception& e) { // a database error, or a column the result lacks: told, not fatal
        ui::showError(e, QString(), this);
        return;
    }
    // A search that finds nothing leaves the last result, and the grids showing it, as they were.
    if (found->rowCount() == 0) {
        MessageBox::show(QStringLiteral("Nici o inregistrare NU corespunde criteriului de cautare"), QStringLiteral("Mesaj"),
                         MessageBox::Icon::Error, MessageBox::Buttons::Ok, this);
        return;
    }
    ColumnSearchResult& result = ColumnSearchResult::instance();
    result.replace(std::move(found));
    if (m_request.targetGrid)
        result.bind(*m_request.targetGrid);
    emit resultBound();
    finish(QDialog::Accepted);
}

void FRM_cautare::finish(int result)
{
    done(result);
    // Shown without exec() (modeless), the dialog unloads here; under exec() it only hides
    // and exec() ends it.
    close();
}

} // namespace tarvix::lookup
