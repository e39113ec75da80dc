/*
 * Routes every dialog request through one PromptService: the one given to install(), or else a Qt
 * service built on first use. msgBox and inputBox pack their arguments and forward them to that
 * service. The naming helpers turn icons, button sets and answers into lowercase words and back,
 * and answersOf and escapeAnswer work out which answers a button set offers and which one Escape
 * gives.
 */
#include "platform/Prompts.h"

#include "platform/QtPrompts.h"

namespace prompts {

namespace {
// Not owned and never deleted here; it must stay alive until install(nullptr) or another install()
// replaces it.
PromptService* g_installed = nullptr;
}

PromptService& service()
{
    if (g_installed)
        return *g_installed;
    // Built only on the first call that finds no installed service, then kept for the run, so
    // install(nullptr) falls back to this same instance.
    static QtPromptService qtService;
    return qtService;
}

void install(PromptService* s)
{
    g_installed = s;
}

PromptService* installed()
{
    return g_installed;
}

Answer msgBox(const QString& text, const QString& title, Icon icon, Buttons buttons, Answer defaultButton)
{
    return service().message(Message{text, title, icon, buttons, defaultButton});
}

QString inputBox(const QString& prompt, const QString& title, const QString& proposed)
{
    return service().input(prompt, title, proposed);
}

QString iconName(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QStringLiteral("information");
    case Icon::Question: return QStringLiteral("question");
    case Icon::Warning: return QStringLiteral("warning");
    case Icon::Error: return QStringLiteral("error");
    case Icon::None: break;
    }
    // Icon::None, and any value the switch does not list, end here.
    return QStringLiteral("none");
}

QString buttonsName(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: break;
    case Buttons::OkCancel: return QStringLiteral("okcancel");
    case Buttons::YesNo: return QStringLiteral("yesno");
    case Buttons::YesNoCancel: return QStringLiteral("yesnocancel");
    case Buttons::RetryCancel: return QStringLiteral("retrycancel");
    case Buttons::AbortRetryIgnore: return QStringLiteral("abortretryignore");
    }
    // Buttons::Ok breaks out of the switch so that it shares this return with any value the switch
    // does not list.
    return QStringLiteral("ok");
}

QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok: break;
    case Answer::Cancel: return QStringLiteral("cancel");
    case Answer::Yes: return QStringLiteral("yes");
    case Answer::No: return QStringLiteral("no");
    case Answer::Retry: return QStringLiteral("retry");
    case Answer::Abort: return QStringLiteral("abort");
    case Answer::Ignore: return QStringLiteral("ignore");
    }
    return QStringLiteral("ok");
}

bool answerFromName(const QString& name, Answer* answer)
{
    static const Answer all[] = {Answer::Ok, Answer::Cancel, Answer::Yes, Answer::No,
                                 Answer::Retry, Answer::Abort, Answer::Ignore};
    for (Answer a : all) {
        // Case is ignored, so "YES" gives Answer::Yes; a null `answer` only tests whether the name
        // is known.
        if (name.compare(answerName(a), Qt::CaseInsensitive) == 0) {
            if (answer)
                *answer = a;
            return true;
        }
    }
    return false;
}

QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: break;
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

Answer escapeAnswer(Buttons buttons)
{
    const QList<Answer> offered = answersOf(buttons);
    // The order sets the priority: YesNoCancel gives Cancel, YesNo gives No, AbortRetryIgnore
    // gives Abort, and Ok falls through to Ok.
    for (Answer a : {Answer::Cancel, Answer::No, Answer::Abort}) {
        if (offered.contains(a))
            return a;
    }
    return Answer::Ok;
}

} // namespace prompts

namespace prompts {

bool confirmReplace(const QString& path, const QString& title)
{
    // The default answer is No, so pressing Enter keeps the file; No, and Escape (which gives No
    // for YesNo), both return false.
    return msgBox(path + QStringLiteral(" existe déjà.\r\nVoulez-vous le remplacer ?"), title, Icon::Warning,
                  Buttons::YesNo, Answer::No)
        == Answer::Yes;
}

} // namespace prompts
