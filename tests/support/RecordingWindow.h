#pragma once

#include <QCloseEvent>
#include <QStringList>
#include <QWidget>

namespace tarvix::test {

// The names of the RecordingWindows that ran their close work, in order.
inline QStringList& closedLog()
{
    static QStringList log;
    return log;
}

// A window whose close work is recorded in closedLog(); it can refuse to close.
class RecordingWindow : public QWidget {
public:
    explicit RecordingWindow(const QString& name, bool refuse = false) : m_refuse(refuse) { setObjectName(name); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_refuse) {
            event->ignore();
            return;
        }
        closedLog() << objectName();
        event->accept();
    }

private:
    bool m_refuse;
};

} // namespace tarvix::test
