#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tarvix::ui {

// The one way the program shows a message, asks a question or asks for a text.
// Tests install a script of answers (no dialog is shown then) and read the log of what
// would have been shown.
class MessageBox {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    // The program's title, used when a box gives no title of its own.
    static QString programTitle() { return QStringLiteral("TarvixDesk - 2007"); }
    static QString titleMessage() { return QStringLiteral("MESAJ"); }
    static QString titleError() { return QStringLiteral("EROARE"); }
    static QString titleQuestion() { return QStringLiteral("RASPUNDETI"); }

    static Answer show(const QString& text, const QString& title = QString(), Icon icon = Icon::None,
                       Buttons buttons = Buttons::Ok, QWidget* parent = nullptr);
    // The same box with another default button (the one Enter presses), No for a question
    // that should not go on by a stray Enter.
    static Answer showWithDefault(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                  Answer defaultAnswer, QWidget* parent = nullptr);
    static void info(const QString& text, const QString& title = titleMessage()) { show(text, title, Icon::Information); }
    static void error(const QString& text, const QString& title = titleError()) { show(text, title, Icon::Error); }
    // Yes/No under "RASPUNDETI"; true for Yes.
    static bool ask(const QString& text, const QString& title = titleQuestion());
    // An input box; returns false when the user cancels. `masked` shows "*" for each character.
    static bool input(const QString& prompt, QString& value, const QString& title = QString(), bool masked = false);

    // What one box showed, as the log keeps it.
    struct Shown {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        bool isInput = false;
        std::optional<Answer> defaultAnswer; // when the box names its default button
    };

    // Test scripting: while a script is installed, boxes are not shown; each takes the next
    // scripted answer (Ok/Yes by default when the script runs out) and is appended to the log.
    struct ScriptedAnswer {
        Answer answer = Answer::Ok;
        QString inputText;
    };
    static void installScript(QList<ScriptedAnswer> answers = {});
    static void removeScript();
    static bool scripted();
    static const QList<Shown>& log();
    static void clearLog();
};

} // namespace tarvix::ui
