#include "GridDelegate.h"

#include <QKeyEvent>

#include "DataGrid.h"
#include "GridDropDownEditor.h"
#include "GridTextGlyphs.h"
#include "GridValueParser.h"
#include "VbColor.h"

#include <QApplication>
#include <QCache>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarvix::ui {

namespace {

constexpr int kEdgeButtonWidth = 16;
constexpr char kOriginalText[] = "gridOriginalText";

// A line of text laid out for a cell: the cell's alignment, no wrapping.
struct CellLine {
    QTextLayout layout;
    QTextLine line;
    CellLine(const QString& text, const QFont& font, QPaintDevice* device, Qt::Alignment alignment, int width)
        : layout(text, font, device)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        // Without the cache the layout forgets its shaped glyphs at endLayout(), and drawing or
        // measuring a position shapes the text again.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        line.setLineWidth(width);
        layout.endLayout();
    }
    void draw(QPainter* painter, const QRect& rect) const
    {
        layout.draw(painter, QPointF(rect.left(), rect.top() + (rect.height() - line.height()) / 2));
    }
};

// What ends a cut text in this font ("…", or "..." where the font lacks it) and its width,
// as QFontMetrics::elidedText chooses them: found once per font and resolution.
// A device's resolution as one number, for the keys of what is drawn for it.
int resolutionKey(const QPaintDevice* device)
{
    return device ? device->logicalDpiX() * 10000 + device->logicalDpiY() : 0;
}

struct Ellipsis {
    QString text;
    qreal width = 0;
};
const Ellipsis& ellipsisOf(const QFont& font, QPaintDevice* device)
{
    static QFont known;
    static int knownDpi = 0;
    static Ellipsis ellipsis;
    const int dpi = resolutionKey(device);
    if (ellipsis.text.isEmpty() || !(known == font) || knownDpi != dpi) {
        knownDpi = dpi;
        const QString probe(12, u'M');
        const QFontMetrics metrics(font, device);
        const QString cut = metrics.elidedText(probe, Qt::ElideRight, metrics.horizontalAdvance(probe) - 1);
        ellipsis.text = cut.mid(cut.lastIndexOf(u'M') + 1);
        if (ellipsis.text.isEmpty())
            ellipsis.text = QString(QChar(0x2026));
        ellipsis.width = QFontMetricsF(font, device).horizontalAdvance(ellipsis.text);
        known = font;
    }
    return ellipsis;
}

// Texts the cut below does not handle as QFontMetrics::elidedText does: written right to left
// or holding direction marks. They are cut by it.
bool needsPlainElision(const QString& text)
{
    if (text.isRightToLeft())
        return true;
    for (const QChar c : text)
        if ((c >= QChar(0x202A) && c <= QChar(0x202E)) || (c >= QChar(0x2066) && c <= QChar(0x2069)) || c == QChar(0x200D))
            return true;
    return false;
}

// True for a text of no character that could be written right to left (nothing from the Hebrew
// block on): its characters run left to right in their order.
bool isLeftToRightOnly(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0590)
            return false;
    return true;
}

// A cell's text as laid out for drawing: the text, the font (its number among the fonts the
// cache knows), the room it has, its alignment and the resolution of the device.
struct CellTextKey {
    QString text;
    int font = 0;
    int width = 0;
    int alignment = 0;
    int dpi = 0;
    bool operator==(const CellTextKey& other) const
    {
        return width == other.width && alignment == other.alignment && dpi == other.dpi && text == other.text
            && font == other.font;
    }
};

size_t qHash(const CellTextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.alignment, key.dpi);
}

// The glyphs of a font at a resolution, shared by all grids: a grid just opened draws the
// characters the others learned. The last few fonts are kept.
std::shared_ptr<GridTextGlyphs> sharedGlyphs(const QFont& font, QPaintDevice* device, int dpi)
{
    struct Known {
        QFont font;
        int dpi;
        std::shared_ptr<GridTextGlyphs> glyphs;
    };
    // Never destroyed: fonts and their faces must not outlive the application's font system.
    static std::vector<Known>& known = *new std::vector<Known>;
    for (const Known& k : known)
        if (k.dpi == dpi && k.font == font)
            return k.glyphs;
    if (known.size() == 16)
        known.erase(known.begin());
    const Ellipsis& end = ellipsisOf(font, device);
    known.push_back({font, dpi, std::make_shared<GridTextGlyphs>(font, end.text, end.width)});
    return known.back().glyphs;
}

} // namespace

// The lines last drawn, by what they were laid out for: a paint in place (a move of the current
// row repaints the view) draws them again without laying the text out anew. A changed value,
// width, font or resolution is another key.
struct GridDelegate::CellTextCache {
    QCache<CellTextKey, CellLine> lines{kCachedCellLines};
    // The fonts the keys name by number: comparing a cell's font with these (most often the
    // same shared font) costs less than hashing it for every cell.
    QList<QFont> fonts;
    // The glyphs of each font (by its number) and resolution.
    std::unordered_map<qint64, std::shared_ptr<GridTextGlyphs>> glyphs;
    GridTextGlyphs& glyphsOf(int font, QPaintDevice* device, int dpi)
    {
        std::shared_ptr<GridTextGlyphs>& known = glyphs[(qint64(font) << 32) | quint32(dpi)];
        if (!known)
            known = sharedGlyphs(fonts.at(font), device, dpi);
        return *known;
    }
    int fontNumber(const QFont& font)
    {
        for (qsizetype i = 0; i < fonts.size(); ++i)
            if (fonts.at(i) == font)
                return int(i);
        if (fonts.size() == 16) {
            lines.clear();
            glyphs.clear();
            fonts.clear();
        }
        fonts << font;
        return int(fonts.size() - 1);
    }
};

namespace {

// One line of text in a cell, cut with an ellipsis when it is wider than the cell, drawn as
// QPainter::drawText draws QFontMetrics::elidedText's result. Most texts (numbers, codes, dates)
// are drawn from glyphs the font's characters were shaped to once (`glyphs`). Any other is laid
// out once: its width tells whether it fits, the same layout draws it, and a text too wide is
// cut where that layout says (whole characters that leave room for the ellipsis). Laying out
// text is most of what painting a cell costs, and a jump or a scroll shows new text in every
// cell. The laid-out line drawn is kept in `cache`.
void drawSingleLine(QPainter* painter, const QRect& rect, Qt::Alignment alignment, QString text, const QFont& font,
                    int fontNumber, int dpi, QCache<CellTextKey, CellLine>& cache, GridTextGlyphs& glyphs)
{
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    if (glyphs.draw(painter, rect, alignment, text))
        return;
    QPaintDevice* device = painter->device();
    CellTextKey key{text, fontNumber, rect.width(), int(alignment), dpi};
    if (const CellLine* known = cache.object(key)) {
        known->draw(painter, rect);
        return;
    }
    auto whole = std::make_unique<CellLine>(text, font, device, alignment, rect.width());
    if (whole->line.naturalTextWidth() <= rect.width()) {
        whole->draw(painter, rect);
        cache.insert(std::move(key), whole.release());
        return;
    }
    if (text.size() < 3 || needsPlainElision(text)) {
        const QString elided = QFontMetrics(font, device).elidedText(text, Qt::ElideRight, rect.width());
        painter->drawText(rect, int(alignment) | Qt::TextSingleLine, elided);
        return;
    }
    const Ellipsis& ellipsis = ellipsisOf(font, device);
    const qreal room = rect.width() - ellipsis.width;
    if (room < 0)
        return;
    // The characters before the first one that reaches the room left for the ellipsis.
    const qreal start = whole->line.cursorToX(0);
    const auto reaches = [&](int position) { return whole->line.cursorToX(position) - start >= room; };
    int kept = 0;
    if (isLeftToRightOnly(text)) {
        // Each character ends further right than the one before: the first to reach the room is
        // found by halving (finding each end costs a walk along the line).
        QList<int> ends;
        for (int position = 0; position < text.size();)
            ends << (position = whole->layout.nextCursorPosition(position));
        qsizetype low = 0, high = ends.size() - 1; // the first end that reaches, or the text's end
        while (low < high) {
            const qsizetype middle = (low + high) / 2;
            if (reaches(ends.at(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        kept = low == 0 ? 0 : ends.at(low - 1);
    } else {
        int next = 0;
        do {
            kept = next;
            next = whole->layout.nextCursorPosition(kept);
        } while (next < text.size() && !reaches(next));
    }
    auto cut = std::make_unique<CellLine>(text.left(kept) + ellipsis.text, font, device, alignment, rect.width());
    cut->draw(painter, rect);
    cache.insert(std::move(key), cut.release());
}

} // namespace

bool GridDelegate::isTicked(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0.0;
}

GridDelegate::GridDelegate(DataGrid* grid)
    : QStyledItemDelegate(grid), m_grid(grid), m_texts(std::make_unique<CellTextCache>())
{
}

GridDelegate::~GridDelegate() = default;

QRect GridDelegate::edgeButtonRect(const QRect& cell)
{
    return QRect(cell.right() - kEdgeButtonWidth + 1, cell.top(), kEdgeButtonWidth, cell.height());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = m_grid->rowOf(index);
    const int column = m_grid->columnOf(index);
    const GridColumn& setup = m_grid->column(column);
    const GridColours& colours = m_grid->colours();

    QColor back = option.palette.color(QPalette::Base);
    QColor fore = option.palette.color(QPalette::Text);
    if (colours.alternating)
        back = vbColor(row % 2 == 0 ? colours.evenRowBack : colours.oddRowBack);
    if (setup.backColor)
        back = vbColor(*setup.backColor);
    if (setup.foreColor)
        fore = vbColor(*setup.foreColor);
    if (m_grid->events().rowStyle && !m_grid->isAddRow(row)) {
        if (const auto style = m_grid->events().rowStyle(row)) {
            if (style->backColor)
                back = vbColor(*style->backColor);
            if (style->foreColor)
                fore = vbColor(*style->foreColor);
        }
    }
    const bool current = row == m_grid->currentRecord();
    if (current) {
        back = vbColor(colours.highlightBack);
        fore = vbColor(colours.highlightFore);
    }

    painter->save();
    // The viewport is already painted with the base colour: a cell of that colour, neither
    // selected nor drawn alternate by the view, needs no fill of its own.
    const bool onBase = back == option.palette.color(QPalette::Base) && !(option.state & QStyle::State_Selected)
        && !(option.features & QStyleOptionViewItem::Alternate);
    if (!onBase)
        painter->fillRect(option.rect, back);
    QStyle* style = m_grid->style();
    const bool addRow = m_grid->isAddRow(row);

    if (setup.checkBox && !addRow) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (isTicked(m_grid->cellValue(row, column)) ? QStyle::State_On : QStyle::State_Off);
        const QSize size = style->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), m_grid);
        box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(size.height(), size.height()), option.rect);
        box.palette = option.palette;
        box.palette.setColor(QPalette::Base, Qt::white);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
    } else if (setup.button == GridButton::Cell && !addRow) {
        QStyleOptionButton button;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = setup.buttonText;
        button.palette = QApplication::palette();
        QFont font = option.font;
        font.setBold(setup.buttonBold);
        painter->setFont(font);
        button.fontMetrics = QFontMetrics(font);
        style->drawControl(QStyle::CE_PushButton, &button, painter, m_grid);
    } else {
        QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        const bool edge = setup.button == GridButton::Edge && index == m_grid->currentIndex();
        if (edge)
            textRect.setRight(edgeButtonRect(option.rect).left() - 2);
        painter->setPen(fore);
        painter->setFont(option.font);
        const QString text = m_grid->cellText(row, column);
        const Qt::Alignment alignment = (setup.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        if (setup.wrapText)
            painter->drawText(textRect, int(alignment) | Qt::TextWordWrap, text);
        else if (!text.isEmpty()) {
            QPaintDevice* device = painter->device();
            const int dpi = resolutionKey(device);
            const int font = m_texts->fontNumber(option.font);
            drawSingleLine(painter, textRect, alignment, text, option.font, font, dpi, m_texts->lines,
                           m_texts->glyphsOf(font, device, dpi));
        }
        if (edge) {
            QStyleOptionButton button;
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.rect = edgeButtonRect(option.rect);
            button.text = QStringLiteral("...");
            button.palette = QApplication::palette();
            button.fontMetrics = option.fontMetrics;
            style->drawControl(QStyle::CE_PushButton, &button, painter, m_grid);
        }
    }
    if (index == m_grid->currentIndex() && m_grid->hasFocus()) {
        QPen pen(fore, 1, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    const int column = m_grid->columnOf(index);
    const GridColumn& setup = m_grid->column(column);
    QWidget* editor = nullptr;
    if (setup.dropDown) {
        editor = new GridDropDownEditor(setup.dropDown, m_grid->colours(), parent);
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment((setup.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        editor = line;
    }
    m_grid->editorCreated(editor, index);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const int row = m_grid->rowOf(index);
    const int column = m_grid->columnOf(index);
    const QVariant value = m_grid->cellValue(row, column);
    const GridValueKind kind = m_grid->valueKind(row, column);
    const QString text = m_grid->column(column).dropDown ? value.toString()
                                                         : GridValueParser::editText(value, kind, m_grid->locale());
    editor->setProperty(kOriginalText, text);
    if (auto* dropDown = qobject_cast<GridDropDownEditor*>(editor))
        dropDown->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    Q_UNUSED(editor);
    Q_UNUSED(model);
    Q_UNUSED(index);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect rect = option.rect;
    if (m_grid->column(m_grid->columnOf(index)).button == GridButton::Edge)
        rect.setRight(edgeButtonRect(option.rect).left() - 1);
    editor->setGeometry(rect);
}

QString GridDelegate::editorText(const QWidget* editor)
{
    if (auto* dropDown = qobject_cast<const GridDropDownEditor*>(editor))
        return dropDown->text();
    if (auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return {};
}

QString GridDelegate::originalText(const QWidget* editor)
{
    return editor ? editor->property(kOriginalText).toString() : QString();
}

int GridDelegate::chosenListRow(const QWidget* editor)
{
    if (auto* dropDown = qobject_cast<const GridDropDownEditor*>(editor))
        return dropDown->chosenRow();
    return -1;
}

void GridDelegate::openList(QWidget* editor)
{
    if (auto* dropDown = qobject_cast<GridDropDownEditor*>(editor))
        dropDown->openList();
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Leaving the editor for another widget neither stores nor closes it: the grid stores
    // the value when the current cell moves or the caller commits.
    if (event->type() == QEvent::FocusOut)
        return false;
    // Where the grid asks for it, Enter stores the value as ever and, when the value is taken,
    // moves to the next cell as Tab does.
    if (event->type() == QEvent::KeyPress && m_grid->enterMovesToNextCell()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* editor = qobject_cast<QWidget*>(object);
            if (!editor)
                return false;
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            // A refused value keeps an editor open in the cell.
            if (!m_grid->cellEditor())
                m_grid->moveToNextCell();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace tarvix::ui
