#include "MessageBox.h"

#include "PasswordEcho.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace tarvix::ui {

namespace {

struct ScriptState {
    bool active = false;
    QList<MessageBox::ScriptedAnswer> answers;
    QList<MessageBox::Shown> log;
};

ScriptState& state()
{
    static ScriptState s;
    return s;
}

MessageBox::ScriptedAnswer nextAnswer(MessageBox::Buttons buttons)
{
    ScriptState& s = state();
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    MessageBox::ScriptedAnswer a;
    a.answer = (buttons == MessageBox::Buttons::YesNo || buttons == MessageBox::Buttons::YesNoCancel)
                   ? MessageBox::Answer::Yes
                   : MessageBox::Answer::Ok;
    return a;
}

QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information: return QMessageBox::Information;
    case MessageBox::Icon::Warning: return QMessageBox::Warning;
    case MessageBox::Icon::Error: return QMessageBox::Critical;
    case MessageBox::Icon::Question: return QMessageBox::Question;
    case MessageBox::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(MessageBox::Answer answer)
{
    switch (answer) {
    case MessageBox::Answer::Yes:
        return QMessageBox::Yes;
    case MessageBox::Answer::No:
        return QMessageBox::No;
    case MessageBox::Answer::Cancel:
        return QMessageBox::Cancel;
    case MessageBox::Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MessageBox::Answer showBox(const QString& text, const QString& title, MessageBox::Icon icon,
                           MessageBox::Buttons buttons, std::optional<MessageBox::Answer> defaultAnswer,
                           QWidget* parent)
{
    using Buttons = MessageBox::Buttons;
    using Answer = MessageBox::Answer;
    const QString shownTitle = title.isEmpty() ? MessageBox::programTitle() : title;
    if (state().active) {
        state().log.append(MessageBox::Shown{text, shownTitle, icon, buttons, false, defaultAnswer});
        return nextAnswer(buttons).answer;
    }
    QMessageBox::StandardButtons qb = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok: qb = QMessageBox::Ok; break;
    case Buttons::OkCancel: qb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: qb = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: qb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox box(qtIcon(icon), shownTitle, text, qb, parent ? parent : QApplication::activeWindow());
    if (defaultAnswer)
        box.setDefaultButton(qtButton(*defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

} // namespace

MessageBox::Answer MessageBox::show(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                    QWidget* parent)
{
    return showBox(text, title, icon, buttons, std::nullopt, parent);
}

MessageBox::Answer MessageBox::showWithDefault(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                               Answer defaultAnswer, QWidget* parent)
{
    return showBox(text, title, icon, buttons, defaultAnswer, parent);
}

bool MessageBox::ask(const QString& text, const QString& title)
{
    return show(text, title, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

bool MessageBox::input(const QString& prompt, QString& value, const QString& title, bool masked)
{
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    if (state().active) {
        state().log.append(Shown{prompt, shownTitle, Icon::None, Buttons::OkCancel, true, std::nullopt});
        const ScriptedAnswer a = nextAnswer(Buttons::OkCancel);
        if (a.answer == Answer::Cancel)
            return false;
        value = a.inputText;
        return true;
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(shownTitle);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (masked) {
        dialog.setTextEchoMode(QLineEdit::Password);
        if (auto* box = dialog.findChild<QLineEdit*>())
            PasswordEcho(box);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

void MessageBox::installScript(QList<ScriptedAnswer> answers)
{
    state().active = true;
    state().answers = std::move(answers);
    state().log.clear();
}

void MessageBox::removeScript()
{
    state() = ScriptState();
}

bool MessageBox::scripted()
{
    return state().active;
}

const QList<MessageBox::Shown>& MessageBox::log()
{
    return state().log;
}

void MessageBox::clearLog()
{
    state().log.clear();
}

} // namespace tarvix::ui
