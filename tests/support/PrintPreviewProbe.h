#pragma once

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <functional>

namespace tarvix::test {

// Runs `open`, a command that shows a print preview and returns once it closes, hands the
// preview to `look` as soon as it shows and then closes it. False when no preview showed.
inline bool inPrintPreview(const std::function<void()>& open, const std::function<void(QPrintPreviewDialog&)>& look)
{
    bool shown = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        watch.stop();
        shown = true;
        look(*preview);
        preview->reject();
    });
    watch.start();
    open();
    watch.stop();
    return shown;
}

} // namespace tarvix::test
