#pragma once

#include <QWidget>

namespace tarvix {

// The one-client waste correction window: its single button runs WasteCorrection over the
// list Sheet3 of the current firm. It ends without a message; a failure is reported.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

private:
    void correct();
};

} // namespace tarvix
