#include "ShownTexts.h"

#include "widgets/MessageBox.h"

namespace tarvix::test {

QStringList shownTexts()
{
    QStringList texts;
    for (const ui::MessageBox::Shown& shown : ui::MessageBox::log())
        texts << shown.text;
    return texts;
}

} // namespace tarvix::test
