#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvix {

// The settings a menu command makes on the window it has just loaded, on controls found by
// object name. A control the window does not have is skipped without a message.
namespace TargetSettings {

void setCaption(QWidget* window, const QString& caption);
void setVisible(QWidget* window, const QStringList& controls, bool visible);
void setText(QWidget* window, const QString& control, const QString& text);
// Locked: a text box becomes read-only, any other control cannot be changed.
void setLocked(QWidget* window, const QString& control, bool locked);
void setComboValue(QWidget* window, const QString& control, const QString& value);
// The two columns of a code grid: the first one 1500 twips wide, the second one the grid's
// width less the first column and 600 twips.
void setCodeGridColumns(QWidget* window, const QString& grid, const QString& firstCaption,
                        const QString& secondCaption);

} // namespace TargetSettings

} // namespace tarvix
