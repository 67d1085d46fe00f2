/*
 * Builds the shared lower half of a document editor and guards its writing commands. placeMessage
 * must run before setMessage and finishLayout, which both use the label it creates. finishLayout
 * also needs linesPart() to return the finished lines part, because it connects that part's
 * linesChanged to refreshFooters and hands its grid to the layout.
 */
#include "DocumentEditor.h"

#include "DocumentEditorLayout.h"
#include "GridLayoutFile.h"
#include "PlaceTwips.h"

#include <QLabel>

namespace tarvix::ui {

DocumentEditorBase::DocumentEditorBase(QWidget* parent) : QWidget(parent) {}

void DocumentEditorBase::setMessage(const QString& text)
{
    m_message->setText(text);
}

bool DocumentEditorBase::refusedInViewMode() const
{
    if (!viewOnly())
        return false;
    MessageBox::show(QStringLiteral("Doar Vizualizare"), MessageBox::titleMessage(), MessageBox::Icon::Error);
    return true;
}

void DocumentEditorBase::placeMessage(int topTwips)
{
    m_message = placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, topTwips, 11655, 255);
}

void DocumentEditorBase::finishLayout(const LayoutExtra& extra, const QStringList& noEnter)
{
    DocumentLines* part = linesPart();
    QObject::connect(part, &DocumentLines::linesChanged, this, [this] { refreshFooters(); });
    setUpDocumentEditor(this, extra, part->grid(), m_message, noEnter);
}

// The layout is filed under objectName(), so the window must have its name before this or
// storeLinesLayout runs.
void DocumentEditorBase::restoreLinesLayout()
{
    GridLayoutFile::restore(objectName(), *linesPart()->grid());
}

void DocumentEditorBase::storeLinesLayout()
{
    GridLayoutFile::store(objectName(), *linesPart()->grid());
}

} // namespace tarvix::ui
