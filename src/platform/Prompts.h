#pragma once
// The one way the program talks to the user through dialogs: message boxes, input boxes and
// the common dialogs. The real service shows Qt dialogs; the scripted one answers from a queue
// (tests and --script sessions). No other code shows a dialog.
#include <QFont>
#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace prompts {

enum class Icon { None, Information, Question, Warning, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok;
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual Answer message(const Message& m) = 0;
    // Cancel and an empty answer both give an empty text.
    virtual QString input(const QString& prompt, const QString& title, const QString& proposed) = 0;
    // An input box whose typing is not shown (a password); cancel gives an empty text. The
    // default asks through input().
    virtual QString secret(const QString& prompt, const QString& title) { return input(prompt, title, {}); }
    // File dialogs give the chosen path, or an empty text when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    // The save dialog does not ask about an existing file: its caller does (confirmReplace).
    virtual QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) = 0;
    virtual QString folder(const QString& prompt, const QString& startFolder) = 0;
    // True when the user accepted; `font` then holds the choice.
    virtual bool chooseFont(QFont& font, const QString& title) = 0;
    virtual bool pageSetup(QPrinter& printer) = 0;
};

// The service in use (the Qt one unless another is installed).
PromptService& service();
// Installs a service for the rest of the run (not owned); nullptr restores the Qt one.
void install(PromptService* s);
// The service installed by install(), or nullptr when the Qt one is in use.
PromptService* installed();

// Shorthands used throughout the program.
Answer msgBox(const QString& text, const QString& title = {}, Icon icon = Icon::None,
              Buttons buttons = Buttons::Ok, Answer defaultButton = Answer::Ok);
QString inputBox(const QString& prompt, const QString& title = {}, const QString& proposed = {});
// The standard question before a save replaces an existing file; true to replace.
bool confirmReplace(const QString& path, const QString& title);

QString iconName(Icon icon);
QString buttonsName(Buttons buttons);
QString answerName(Answer answer);
// The answer named by answerName() (any case); false when the text names no answer.
bool answerFromName(const QString& name, Answer* answer);
// The buttons of a set, in the order they are shown.
QList<Answer> answersOf(Buttons buttons);
// The answer the Escape key gives: Cancel when offered, otherwise No, Abort or Ok.
Answer escapeAnswer(Buttons buttons);

} // namespace prompts
