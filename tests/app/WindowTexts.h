#pragma once

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "administration/AdminFixture.h"
#include "app/WindowCatalog.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "administration/AdministrationWindows.h"
#include "declarations/DeclarationsRegistration.h"
#include "deliveries/ClosingWindows.h"
#include "deliveries/DeliveryListWindows.h"
#include "deliveries/DeliveryWindows.h"
#include "discharge/DischargeRequestWindows.h"
#include "discharge/DischargeRegistration.h"
#include "entries/EntryWindows.h"
#include "invoices/InvoiceLinesRegistration.h"
#include "invoices/InvoiceListWindows.h"
#include "lookup/LookupWindows.h"
#include "mainwindow/MainWindowRegistration.h"
#include "reference/CodeListWindows.h"
#include "reference/CustomsCodeWindows.h"
#include "reference/ReferenceEditorWindows.h"
#include "reference/TariffWindows.h"
#include "reports/ReportWindows.h"
#include "startup/Frm_Setari.h"
#include "startup/StartupWindows.h"
#include "stock/StockCardRegistration.h"
#include "stock/ExemptionRegistration.h"
#include "stock/logic/ExemptionRequests.h"
#include "takeover/Frm_Help.h"
#include "takeover/TakeoverRegistration.h"
#include "takeover/logic/BufferTakeOverRequest.h"
#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelPickerRequest.h"
#include "takeover/logic/TakeOverWindowRequests.h"
#include "administration/logic/FirmEditorRequest.h"
#include "deliveries/logic/ClosingRequests.h"
#include "deliveries/logic/DeliveryEditorRequest.h"
#include "deliveries/logic/DeliveryListRequest.h"
#include "entries/logic/EntryEditorRequest.h"
#include "entries/logic/EntryListRequest.h"
#include "entries/logic/TaxLinesRequest.h"
#include "reference/logic/TariffLevels.h"
#include "reference/logic/CodeListRequest.h"
#include "reference/logic/LinkEditorRequest.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "reference/logic/RestrictionsRequest.h"
#include "reference/logic/TariffTaxRequest.h"
#include "reference/logic/UnitEditorRequest.h"
#include "session/AppState.h"
#include "session/settings/SettingsDefaults.h"
#include "session/settings/SettingsStore.h"
#include "widgets/DataGrid.h"
#include "widgets/GridModelAdapter.h"
#include "widgets/GridRoles.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "core/Decimal.h"
#include "core/DisplayFormat.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

namespace tarvix::test::windowtexts {

using ui::WindowRegistry;

// A session as the firm opening leaves it: the common database with the sample data, one
// firm, the login and the screen's work area.
struct Session {
    explicit Session(db::Engine engine) : server(engine), admin(server)
    {
        AppState& state = AppState::instance();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            state.computeLayoutOffsets(area.height() * 15, area.width() * 15);
        }
        state.CurrentFirmName = QStringLiteral("Firma Test SRL");
        settings::SettingsDefaults::LoadVendorContact(state, settings::SettingsStore::instance());
        ui::MessageBox::clearLog();
    }
    ~Session()
    {
        // Windows let their connections go before the server is removed.
        WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TempInstallation installation;
    TestServer server;
    test::AdminSession admin;
};

// The ways a window is seen: its name in the registry, what the session holds first, how the
// window loads (with its request; by name when empty) and what is done to it after loading.
struct Look {
    QString name;
    QString variant;
    std::function<void(AppState&)> session;
    std::function<QWidget*(WindowRegistry&)> load;
    std::function<void(QWidget*)> afterLoad;
};

template <class R>
inline std::function<QWidget*(WindowRegistry&)> with(const R& request)
{
    return [request](WindowRegistry& registry) { return registry.load(request); };
}

inline QList<Look> looksOf(const QString& name)
{
    if (name == QLatin1String("Frm_HS")) {
        QList<Look> looks;
        for (int level : {1, 2, 4, 6, 8})
            looks << Look{name, QStringLiteral("level %1").arg(level), {}, with(*TariffLevels::whole(level)), {}};
        return looks;
    }
    if (name == QLatin1String("Frm_IMP_Taxare_Tarif"))
        return {Look{name, {}, {},
                     with(TariffTaxRequest{QStringLiteral("SP_IMP_Taxare_Tarif"), QStringLiteral("61091000000"),
                                           QStringLiteral("2008")}),
                     {}}};
    if (name == QLatin1String("Frm_Lista_tabele"))
        return {Look{name, {}, {},
                     with(CodeListRequest{QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
                                          QStringLiteral("TARI -"), QStringLiteral("DESCRIERE TARA")}),
                     {}}};
    if (name == QLatin1String("FRM_Altele"))
        return {Look{name, QStringLiteral("ACORDURI"), {}, with(LinkEditorRequest{LinkEditorRequest::Tree::Agreements}), {}},
                Look{name, QStringLiteral("FELOP"), {}, with(LinkEditorRequest{LinkEditorRequest::Tree::Operations}), {}}};
    if (name == QLatin1String("Frm_Actualizari_Generale")) {
        QList<Look> looks;
        for (int table = 0; table <= 13; ++table)
            looks << Look{name, QStringLiteral("table %1").arg(table), {}, with(ReferenceTableRequest{table}), {}};
        return looks;
    }
    if (name == QLatin1String("Frm_UM_Supl"))
        return {Look{name, {}, {}, with(UnitEditorRequest{QStringLiteral("MP1"), QStringLiteral("BUC")}), {}}};
    if (name == QLatin1String("Frm_Scutire"))
        return {Look{name, {}, {}, with(stock::ExemptionEditorRequest{EditorMode::Add, {}}), {}}};
    if (name == QLatin1String("Frm_Verificare_Scutire"))
        return {Look{name, {}, {}, with(stock::ExemptionCheckRequest{}), {}}};
    if (name == QLatin1String("Frm_HS_Restrictii"))
        return {Look{name, {}, {}, with(RestrictionsRequest{QStringLiteral("85171200000")}), {}}};
    if (name == QLatin1String("Frm_Creare_Firma"))
        return {Look{name, QStringLiteral("creation"), {}, with(FirmEditorRequest{true}), {}},
                Look{name, QStringLiteral("edit"), {}, with(FirmEditorRequest{false}), {}}};
    if (name == QLatin1String("Frm_Configurare"))
        return {Look{name, QStringLiteral("first run"),
                     [](AppState& s) {
                         s.SqlServerName.clear();
                         s.CommonDatabaseName.clear();
                     },
                     {}, {}},
                Look{name, QStringLiteral("login"), {}, {}, {}}};
    // The footer as the firm opening writes it, with a server name as users write one: the test
    // cluster's socket path is longer than the design's 800-pixel screen holds beside the vendor
    // block.
    if (name == QLatin1String("Frm_Meniu_Principal"))
        return {Look{name, {}, {}, {}, [](QWidget* w) {
                         const AppState& s = AppState::instance();
                         static_cast<Frm_Meniu_Principal*>(w)->setFooter(
                             QStringLiteral("postgresql://server-vamal:5432/tarvix"), s.CurrentFirmName, s.LoginUserName);
                         if (const QScreen* screen = w->screen())
                             w->setGeometry(screen->availableGeometry());
                     }}};
    if (name == QLatin1String("Frm_Iesiri_Tampon"))
        return {Look{name, {}, {}, with(DeliveryTakeOverRequest{}), {}},
                Look{name, QStringLiteral("transfer"), {}, with(DeliveryTakeOverRequest{}), [](QWidget* w) {
                         for (const char* box : {"OP_Check_OP_VAMALA", "ALT_Check_Transformare"})
                             w->findChild<QCheckBox*>(QString::fromLatin1(box))->click();
                     }}};
    if (name == QLatin1String("Frm_Structura_Fisiere"))
        return {Look{name, {}, {}, with(ImportModelEditorRequest{EditorMode::Add, QString()}), {}}};
    if (name == QLatin1String("Frm_Selectie_Mod_Preluare"))
        return {Look{name, QStringLiteral("modify"), {}, with(ImportModelPickerRequest{false}), {}},
                Look{name, QStringLiteral("delete"), {}, with(ImportModelPickerRequest{true}), {}}};
    if (name == QLatin1String("Frm_Preluare_Tampon"))
        return {Look{name, {}, {}, with(BufferTakeOverRequest{QStringLiteral("IMPORT")}), {}}};
    if (name == QLatin1String("Frm_Help"))
        return {Look{name, {}, {}, with(HelpRequest{QStringLiteral("G0002")}), {}}};
    if (name == QLatin1String("Frm_INTRARI_Tampon"))
        return {Look{name, {}, {}, with(EntryTakeOverRequest{}), {}}};
    return {Look{name, {}, {}, {}, {}}};
}

// The text as drawn: a button's "&" marks its shortcut letter.
inline QString shownText(const QString& text, bool mnemonic)
{
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    if (mnemonic) {
        shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return shown;
}

inline QSize textSize(const QFontMetrics& metrics, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return QSize(width, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
}

// The box the control draws its text in, in the control's coordinates.
inline QRect textBox(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    } else if (qobject_cast<QCheckBox*>(button)) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<QRadioButton*>(button)) {
        element = QStyle::SE_RadioButtonContents;
    } else {
        return button->rect();
    }
    return button->style()->subElementRect(element, &option, button);
}

inline QString describe(QWidget* control, const QString& text, const QString& fault)
{
    return QStringLiteral("%1 \"%2\": %3").arg(control->objectName(), text, fault);
}

// The control shown above the text drawn at `drawn` (in the control's coordinates): a later
// sibling overlapping it.
inline QWidget* coveredBy(QWidget* control, const QRect& drawn)
{
    QWidget* parent = control->parentWidget();
    const QRect onParent = drawn.translated(control->pos());
    const QObjectList siblings = parent->children();
    for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size(); ++i) {
        auto* sibling = qobject_cast<QWidget*>(siblings.at(i));
        if (sibling && !sibling->isWindow() && sibling->isVisibleTo(parent) && sibling->geometry().intersects(onParent))
            return sibling;
    }
    return nullptr;
}

// A control a label's text may not be drawn over: one the user types into, picks from, clicks or
// reads rows in. Frames, group boxes and panels are what labels are placed on (their own boxes
// are checked against their own labels), and a label beside a label is the designer's layout,
// so neither counts.
inline bool isBox(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget)
        || qobject_cast<const QAbstractButton*>(widget);
}

// The box shown under the text a label draws at `drawn` (in the label's coordinates): an earlier
// sibling overlapping it (a later one covers the text, coveredBy).
inline QWidget* liesOver(QWidget* label, const QRect& drawn)
{
    QWidget* parent = label->parentWidget();
    const QRect onParent = drawn.translated(label->pos());
    const QObjectList siblings = parent->children();
    for (qsizetype i = 0; i < siblings.indexOf(label); ++i) {
        auto* sibling = qobject_cast<QWidget*>(siblings.at(i));
        if (sibling && !sibling->isWindow() && sibling->isVisibleTo(parent) && isBox(sibling)
            && sibling->geometry().intersects(onParent))
            return sibling;
    }
    return nullptr;
}

// What of the text of one label or button cannot be read: cut by its own box or by the edge of
// its window, hidden under another control, or (a label) drawn over a box.
inline QStringList cuts(QWidget* window)
{
    QStringList found;
    const QRect windowRect = window->rect();
    auto outsideWindow = [&](QWidget* control, const QRect& drawn) {
        const QRect onWindow(control->mapTo(window, drawn.topLeft()), drawn.size());
        return !windowRect.contains(onWindow);
    };
    auto hidden = [&](QWidget* control, const QString& text, const QRect& drawn) {
        if (outsideWindow(control, drawn))
            found << describe(control, text, QStringLiteral("reaches past the window's edge"));
        if (QWidget* above = coveredBy(control, drawn))
            found << describe(control, text, QStringLiteral("lies under %1").arg(above->objectName()));
    };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const QString text = shownText(label->text(), false);
        const QFontMetrics metrics(label->font());
        const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                         -label->margin());
        QRect drawn;
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                found << describe(label, text, QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(label->height()));
            drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                        QSize(box.width(), qMin(needed, box.height())), box);
        } else {
            const QSize size = textSize(metrics, text);
            if (size.width() > box.width() || size.height() > box.height())
                found << describe(label, text, QStringLiteral("needs %1x%2 px, has %3x%4")
                                                   .arg(size.width()).arg(size.height())
                                                   .arg(box.width()).arg(box.height()));
            drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size.boundedTo(box.size()), box);
        }
        hidden(label, text, drawn);
        if (QWidget* under = liesOver(label, drawn))
            found << describe(label, text, QStringLiteral("lies over %1").arg(under->objectName()));
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QString text = shownText(button->text(), true);
        const QRect box = textBox(button);
        const QSize size = textSize(QFontMetrics(button->font()), text);
        if (size.width() > box.width() || size.height() > box.height())
            found << describe(button, text, QStringLiteral("needs %1x%2 px, has %3x%4")
                                                .arg(size.width()).arg(size.height())
                                                .arg(box.width()).arg(box.height()));
        const Qt::Alignment alignment =
            qobject_cast<QPushButton*>(button) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        hidden(button, text, QStyle::alignedRect(button->layoutDirection(), alignment, size.boundedTo(box.size()), box));
    }
    return found;
}

// The colour most of the box is drawn in.
inline QRgb background(QWidget* box)
{
    const QImage image = box->grab().toImage();
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    QRgb most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > count.value(most))
            most = it.key();
    return most;
}

// The input boxes shown disabled that look as they would enabled: the same text colour in the
// palette they draw with, or the same background drawn.
inline QStringList disabledLookingEnabled(QWidget* window)
{
    QStringList found;
    QList<QWidget*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(box->parentWidget()))
            boxes << box;
    for (QComboBox* box : window->findChildren<QComboBox*>())
        boxes << box;
    for (QWidget* box : boxes) {
        if (!box->isVisibleTo(window) || box->isEnabledTo(window))
            continue;
        const QPalette palette = box->palette();
        if (palette.color(QPalette::Disabled, QPalette::Text) == palette.color(QPalette::Active, QPalette::Text))
            found << box->objectName() + QStringLiteral(": enabled text colour");
        const QRgb disabled = background(box);
        box->setEnabled(true);
        const QRgb enabled = background(box);
        box->setEnabled(false);
        if (disabled == enabled)
            found << box->objectName() + QStringLiteral(": enabled background ") + QColor(enabled).name();
    }
    return found;
}

// The widest value a clerk meets in a grid column, shown as the column shows it: a date at the
// end of the year, an amount of fifteen digits with four decimals (in the column's pattern, which
// may round it), a line or package number of five digits. Texts give none: a code is narrower than its
// heading, a name may end at the column's edge.
inline QString widestShown(const ui::DataGrid& grid, int column)
{
    const QString pattern = grid.column(column).format;
    const int declared = grid.adapter()->isUnbound(column)
        ? int(QMetaType::UnknownType)
        : grid.adapter()->headerData(column, Qt::Horizontal, ui::GridRoles::ValueTypeRole).toInt();
    const QLocale locale = grid.locale();
    const QVariant date = QDate(2026, 12, 28);
    const QVariant amount = Decimal::fromString(u"12345678901.2345")->toVariant();
    if (DisplayFormat::isDatePattern(pattern))
        return DisplayFormat::format(date, pattern, locale);
    if (DisplayFormat::isNumberPattern(pattern))
        return DisplayFormat::format(amount, pattern, locale);
    if (!pattern.isEmpty())
        return {};
    if (declared == QMetaType::QDate || declared == QMetaType::QDateTime)
        return DisplayFormat::format(date, QString(), locale);
    if (declared == QMetaType::LongLong || declared == QMetaType::Int)
        return DisplayFormat::format(qlonglong(12345), QString(), locale);
    if (declared == QMetaType::Double || declared == qMetaTypeId<Decimal>())
        return DisplayFormat::format(amount, QString(), locale);
    return {};
}

// What of a grid's columns cannot be read: a heading cut in its section, the widest value of a
// column or the text of its footer wider than the cell draws.
inline QStringList gridCuts(QWidget* window)
{
    QStringList found;
    for (ui::DataGrid* grid : window->findChildren<ui::DataGrid*>()) {
        if (!grid->isVisibleTo(window) || grid->isTransposed())
            continue;
        const QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics headingMetrics(header->font());
        QFont bold = grid->font();
        bold.setBold(true);
        const QFontMetrics cellMetrics(grid->font());
        const QFontMetrics footerMetrics(bold);
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) || grid->column(column).checkBox)
                continue;
            const int width = header->sectionSize(column);
            const QString where = QStringLiteral("%1 column %2 (%3 px)").arg(grid->objectName()).arg(column).arg(width);
            const QString caption = grid->caption(column);
            QStyleOptionHeader option;
            option.initFrom(header);
            option.rect = QRect(0, 0, width, header->height());
            option.text = caption;
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const bool wraps = (header->defaultAlignment().toInt() & Qt::TextWordWrap) != 0;
            const QRect drawn = headingMetrics.boundingRect(QRect(0, 0, label.width(), 10000),
                                                            wraps ? int(Qt::TextWordWrap) : 0, caption);
            if (drawn.width() > label.width() || drawn.height() > label.height())
                found << QStringLiteral("%1: heading \"%2\" needs %3x%4 px, has %5x%6")
                             .arg(where, caption).arg(drawn.width()).arg(drawn.height())
                             .arg(label.width()).arg(label.height());
            if (grid->column(column).button == ui::GridButton::Cell)
                continue;
            const QString widest = widestShown(*grid, column);
            if (cellMetrics.horizontalAdvance(widest) > width - 4)
                found << QStringLiteral("%1 \"%2\": value %3 does not fit").arg(where, caption, widest);
            const QString footer = grid->isFooterVisible() ? grid->footerText(column) : QString();
            if (footerMetrics.horizontalAdvance(footer) > width - 5)
                found << QStringLiteral("%1 \"%2\": footer %3 does not fit").arg(where, caption, footer);
        }
    }
    return found;
}

// What a window shows that cannot be read: texts cut or hidden (cuts()), grid headings, values
// and footers cut (gridCuts()) and disabled boxes that look enabled (disabledLookingEnabled()).
inline QStringList unreadable(QWidget* window)
{
    return cuts(window) + gridCuts(window) + disabledLookingEnabled(window);
}

// The English words a clerk could meet on a screen that Romanian does not share.
inline const QSet<QString>& englishWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w : {"the", "and", "of", "to", "from", "with", "for", "name", "sheet", "work", "files", "vat",
                              "save", "cancel", "open", "close", "error", "type", "mismatch", "print", "preview",
                              "page", "pages", "search", "find", "database", "user", "password", "select",
                              "delete", "update", "insert", "browse", "yes", "no", "invoice", "amount",
                              "count", "records", "record", "loading", "loaded", "seconds", "help", "exit", "new",
                              "edit", "add", "report", "reports", "list", "quantity", "price", "value", "code",
                              "country", "warehouse", "stock", "goods", "customs", "description", "apply",
                              "warning", "failed", "invalid", "unknown", "missing", "required", "not", "found"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

// What of a text is not in the user's words: an English word, an internal name (a name joined
// by "_", a window or procedure prefix, words run together as in "CondLivrareLoc") or a date in
// ISO form.
inline QStringList languageFaults(const QString& where, const QString& text)
{
    QStringList found;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (englishWords().contains(w.toLower()))
            found << QStringLiteral("%1 \"%2\": English word \"%3\"").arg(where, text, w);
    }
    static const QRegularExpression internal(
        QStringLiteral("\\b[A-Za-z0-9]+_[A-Za-z0-9_]+\\b|\\b[A-Z][a-z]+(?:[A-Z][a-z]+)+\\b"));
    for (auto it = internal.globalMatch(text); it.hasNext();)
        found << QStringLiteral("%1 \"%2\": internal name \"%3\"").arg(where, text, it.next().captured());
    static const QRegularExpression iso(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b"));
    if (iso.match(text).hasMatch())
        found << QStringLiteral("%1 \"%2\": date in ISO form").arg(where, text);
    return found;
}

// What a window shows that is not in the user's words (languageFaults): its title, the texts of
// its labels, buttons, group boxes, menus and grid headings and the texts of its grids' rows, and
// the messages shown while it opened.
inline QStringList wordFaults(QWidget* window)
{
    QStringList found;
    found << languageFaults(QStringLiteral("title"), window->windowTitle());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && label->textFormat() != Qt::RichText)
            found << languageFaults(label->objectName(), shownText(label->text(), false));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window))
            found << languageFaults(button->objectName(), shownText(button->text(), true));
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (group->isVisibleTo(window))
            found << languageFaults(group->objectName(), shownText(group->title(), true));
    for (QAction* action : window->findChildren<QAction*>())
        if (action->isVisible() && !action->isSeparator())
            found << languageFaults(action->objectName(), shownText(action->text(), true));
    for (ui::DataGrid* grid : window->findChildren<ui::DataGrid*>()) {
        if (!grid->isVisibleTo(window))
            continue;
        for (int column = 0; column < grid->horizontalHeader()->count(); ++column) {
            if (grid->horizontalHeader()->isSectionHidden(column))
                continue;
            const QString where = QStringLiteral("%1 column %2").arg(grid->objectName()).arg(column);
            found << languageFaults(where + QStringLiteral(" heading"), grid->caption(column));
            for (int row = 0; row < qMin(grid->recordCount(), 20); ++row) {
                const QString shown = grid->cellText(row, column);
                static const QRegularExpression iso(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b"));
                if (iso.match(shown).hasMatch())
                    found << QStringLiteral("%1 row %2 \"%3\": date in ISO form").arg(where).arg(row).arg(shown);
            }
        }
    }
    for (const ui::MessageBox::Shown& shown : ui::MessageBox::log())
        found << languageFaults(QStringLiteral("message"), shown.text);
    found.removeDuplicates();
    return found;
}

// The parts whose windows are also checked for the user's words (wordFaults): the registers,
// reports, declarations, stock, invoices and take-over.
inline bool wordsChecked(const char* subsystemName)
{
    for (const char* name : {"discharge", "reports", "declarations", "stock", "invoicelines", "invoices", "takeover"})
        if (qstrcmp(subsystemName, name) == 0)
            return true;
    return false;
}

// The program's windows by subsystem, each with the registration of its windows, so that
// the text test of one subsystem does not grow with the windows of the others.
struct Subsystem {
    const char* name;
    void (*registerWindows)(WindowRegistry&);
};

inline const QList<Subsystem>& subsystems()
{
    static const QList<Subsystem> all = {
        {"startup", [](WindowRegistry& r) {
             registerStartupWindows(r);
             r.registerFactory(QStringLiteral("Frm_Setari"), [] { return new Frm_Setari; });
         }},
        {"administration", [](WindowRegistry& r) { registerAdministrationWindows(r); }},
        {"mainwindow", [](WindowRegistry& r) { registerMainWindow(r); }},
        {"lookup", [](WindowRegistry& r) { lookup::registerLookupWindows(r); }},
        {"reference", [](WindowRegistry& r) {
             registerTariffWindows(r);
             registerCodeListWindows(r);
             registerCustomsCodeWindows(r);
             registerReferenceEditorWindows(r);
         }},
        {"entries", [](WindowRegistry& r) { registerEntryWindows(r); }},
        {"deliveries", [](WindowRegistry& r) {
             registerDeliveryListWindows(r);
             registerDeliveryWindows(r);
             registerClosingWindows(r);
         }},
        {"reports", [](WindowRegistry& r) { reports::registerReportWindows(r); }},
        {"discharge", [](WindowRegistry& r) {
             registerDischargeWindows(r);
             registerDischargeRequestWindows(r);
         }},
        {"declarations", [](WindowRegistry& r) { registerDeclarationWindows(r); }},
        {"stock", [](WindowRegistry& r) {
             registerStockCardWindows(r);
             registerExemptionWindows(r);
         }},
        {"invoicelines", [](WindowRegistry& r) { invoices::registerInvoiceLineWindows(r); }},
        {"invoices", [](WindowRegistry& r) { registerExportInvoiceWindows(r); }},
        {"takeover", [](WindowRegistry& r) { registerTakeover(r); }},
    };
    return all;
}

// The names of the windows a subsystem registers (on a registry of its own).
inline QStringList windowsOf(const Subsystem& subsystem)
{
    WindowRegistry own;
    subsystem.registerWindows(own);
    return own.registeredNames();
}

inline const Subsystem* subsystemNamed(const char* name)
{
    for (const Subsystem& subsystem : subsystems())
        if (qstrcmp(subsystem.name, name) == 0)
            return &subsystem;
    return nullptr;
}

// Adds the engine, name and look columns with one row per engine, window of the subsystem and look.
inline void addWindowRows(const char* subsystemName)
{
    QTest::addColumn<db::Engine>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("look");
    const Subsystem* subsystem = subsystemNamed(subsystemName);
    if (!subsystem)
        qFatal("no window subsystem %s", subsystemName);
    for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
        for (const QString& name : windowsOf(*subsystem)) {
            const QList<Look> looks = looksOf(name);
            for (int i = 0; i < looks.size(); ++i) {
                const QStringList tag{TestServer::engineName(engine), name, looks[i].variant};
                QTest::addRow("%s", qPrintable(tag.join(QLatin1Char(' ')).trimmed())) << engine << name << i;
            }
        }
    }
}

// Opens a window in one of its looks on the session, shown; nullptr when it did not load.
inline QWidget* openWindow(const QString& name, const Look& how)
{
    if (how.session)
        how.session(AppState::instance());
    auto& registry = WindowRegistry::instance();
    QWidget* window = how.load ? how.load(registry) : registry.load(name);
    if (!window) {
        qWarning("%s did not load: %s", qPrintable(name), qPrintable(ui::MessageBox::log().value(0).text));
        return nullptr;
    }
    if (how.afterLoad)
        how.afterLoad(window);
    registry.show(name);
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The test of one subsystem: each window of the subsystem, in each of its looks, opened on a fresh
// session, shows the whole text of every label and button it shows, and its disabled boxes
// look disabled.
class SubsystemTest {
public:
    explicit SubsystemTest(const char* subsystemName = nullptr) : m_words(subsystemName && wordsChecked(subsystemName)) {}
    void cleanup() { m_session.reset(); }

    void check()
    {
        QFETCH(db::Engine, engine);
        TARVIX_REQUIRE_ENGINE(engine);
        QFETCH(QString, name);
        QFETCH(int, look);
        m_session = std::make_unique<Session>(engine);
        QWidget* window = openWindow(name, looksOf(name).at(look));
        QVERIFY(window);
        QStringList found = unreadable(window);
        if (m_words)
            found << wordFaults(window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private:
    bool m_words;
    std::unique_ptr<Session> m_session;
};

// The windows of a subsystem that show a firm's documents, opened on the delivery fixture's firm
// (an entry of three lines, a delivery of two), so that their grids show their columns, rows
// and footers. A look may first add to the firm (`prepare`), and may also be checked for the
// user's words (wordFaults).
struct FirmLook {
    FirmLook(QString name_, std::function<QWidget*(WindowRegistry&)> load_,
             std::function<void(DeliveryFixture&)> prepare_ = {}, bool words_ = false)
        : name(std::move(name_)), load(std::move(load_)), prepare(std::move(prepare_)), words(words_)
    {
    }
    QString name;
    std::function<QWidget*(WindowRegistry&)> load;
    std::function<void(DeliveryFixture&)> prepare;
    bool words = false;
};

// A stock view loaded by name, its criteria filled (each box's name and text: a list takes the
// code) and "Afiseaza Stoc" pressed, so that its lists show; nullptr when its entries list does
// not show.
inline std::function<QWidget*(WindowRegistry&)> stockViewShowing(const QString& name,
                                                                 const QList<std::pair<QString, QString>>& criteria)
{
    return [name, criteria](WindowRegistry& registry) -> QWidget* {
        QWidget* window = registry.load(name);
        if (!window)
            return nullptr;
        for (const auto& [box, text] : criteria) {
            if (auto* combo = window->findChild<ui::LookupCombo*>(box))
                test::chooseInBox(combo, text);
            else if (auto* edit = window->findChild<QLineEdit*>(box))
                test::typeIntoBox(edit, text);
        }
        test::click(window, QStringLiteral("CmdOK"));
        const auto* lines = window->findChild<ui::DataGrid*>(QStringLiteral("Grid_Intrari"));
        return lines && !lines->isHidden() ? window : nullptr;
    };
}

inline QList<FirmLook> firmLooksOf(const char* subsystemName)
{
    const db::EntryKey entry = EntryFixture::entryKey();
    const db::DeliveryKey delivery = DeliveryFixture::deliveryKey();
    deliveries::SelectedDelivery selected;
    selected.key = delivery;
    // The stock views show their lists over one consumed line, in the user's words.
    const auto consumed = [](DeliveryFixture& f) { f.consume(1, Decimal(1)); };
    if (qstrcmp(subsystemName, "entries") == 0)
        return {{QStringLiteral("Frm_Lista_Intrari"), with(entries::EntryListRequest{})},
                {QStringLiteral("Frm_INTRARI"), with(entries::EntryEditorRequest{EditorMode::View, entry})},
                {QStringLiteral("Frm_Intrari_Taxare"), with(entries::TaxLinesRequest{EditorMode::View, entry})},
                {QStringLiteral("Frm_Intrari_Selectie"),
                 stockViewShowing(QStringLiteral("Frm_Intrari_Selectie"),
                                  {{QStringLiteral("Cod_Magazie"), QStringLiteral("M1")},
                                   {QStringLiteral("Inceput"), QStringLiteral("01.01.2024")}}),
                 consumed, true}};
    if (qstrcmp(subsystemName, "stock") == 0)
        return {{QStringLiteral("Frm_Fisa_Magazie"),
                 stockViewShowing(QStringLiteral("Frm_Fisa_Magazie"),
                                  {{QStringLiteral("Cod_MA_PF"), QStringLiteral("MAT-1")},
                                   {QStringLiteral("Inceput"), QStringLiteral("01.01.2024")}}),
                 consumed, true}};
    if (qstrcmp(subsystemName, "deliveries") == 0)
        return {{QStringLiteral("Frm_Lista_Iesiri"), with(DeliveryListRequest{})},
                {QStringLiteral("Frm_Iesiri"), with(deliveries::DeliveryEditorRequest{EditorMode::View, delivery})},
                {QStringLiteral("Frm_Iesiri_Necesar"), with(deliveries::MaterialNeedRequest{delivery})},
                {QStringLiteral("Frm_Iesiri_Necesar_Stoc"), with(deliveries::NeedAgainstStockRequest{delivery})},
                {QStringLiteral("Frm_PF_Fara_Necesar"), with(deliveries::ProductsWithoutNeedRequest{delivery})},
                {QStringLiteral("Frm_Consum"), with(deliveries::ConsumptionLinesRequest{delivery})},
                {QStringLiteral("Frm_Inchide_Livrare"), with(deliveries::ClosingConsoleRequest{selected})},
                {QStringLiteral("Frm_Filtru_Iesiri_Antet"), with(deliveries::ConsumptionFilterRequest{selected})}};
    return {};
}

inline void addFirmWindowRows(const char* subsystemName)
{
    QTest::addColumn<db::Engine>("engine");
    QTest::addColumn<int>("look");
    const QList<FirmLook> looks = firmLooksOf(subsystemName);
    for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
        for (int i = 0; i < looks.size(); ++i)
            QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), qPrintable(looks[i].name)) << engine << i;
}

// The test of a subsystem's firm windows: each, opened on the fixture's documents, shows the whole
// text of its labels, buttons and grid columns (unreadable()).
class FirmSubsystemTest {
public:
    explicit FirmSubsystemTest(const char* subsystemName) : m_subsystem(subsystemName) {}
    void cleanup()
    {
        WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::MessageBox::removeScript();
        m_fixture.reset();
    }

    void check()
    {
        QFETCH(db::Engine, engine);
        TARVIX_REQUIRE_ENGINE(engine);
        QFETCH(int, look);
        m_fixture = std::make_unique<DeliveryFixture>(engine);
        const FirmLook how = firmLooksOf(m_subsystem).at(look);
        if (how.prepare)
            how.prepare(*m_fixture);
        AppState& state = AppState::instance();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            state.computeLayoutOffsets(area.height() * 15, area.width() * 15);
        }
        ui::MessageBox::installScript();
        auto& registry = WindowRegistry::instance();
        QWidget* window = how.load(registry);
        QVERIFY2(window, qPrintable(ui::MessageBox::log().value(0).text));
        registry.show(how.name);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList found = unreadable(window);
        if (how.words)
            found << wordFaults(window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private:
    const char* m_subsystem;
    std::unique_ptr<DeliveryFixture> m_fixture;
};

} // namespace tarvix::test::windowtexts
