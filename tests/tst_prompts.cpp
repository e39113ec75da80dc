/*
 * Tests the prompt layer: a scripted service that answers each dialog from a queue of words, free
 * helpers that name answers, write log lines and build file dialog filters, a guard that installs
 * a scripted service and restores the one before it, and the Qt service that shows real boxes.
 * Each scripted test queues entries, makes one kind of prompt, then checks the value returned, the
 * record that call left, and whether it counted as a failure. A failure is a queued entry that
 * does not fit the prompt, or no entry at all. The tables expect such a prompt to still return a
 * fallback: the box's escape answer, the proposal kept, or an empty string. The last test presses
 * Alt shortcuts on a real modal box from a timer.
 */
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/ScriptedPrompts.h"

#include <QPrinter>
#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace prompts;

// These declarations let the enums travel through QTest data columns and QFETCH; without them
// addColumn<Buttons> and the others would not compile.
Q_DECLARE_METATYPE(prompts::Buttons)
Q_DECLARE_METATYPE(prompts::Answer)
Q_DECLARE_METATYPE(prompts::Icon)

namespace {

// One queued entry of a table: a plain answer, or a literal text when prefixed with "text:".
void queueEntry(ScriptedPromptService& s, const QString& entry)
{
    // A "text:" entry is queued as typed text and not as a button word, with the five-character
    // prefix cut off. So "text:cancel" makes a save dialog return the path "cancel" instead of
    // cancelling it.
    if (entry.startsWith(QLatin1String("text:")))
        s.queueText(entry.mid(5));
    else
        s.queue(entry);
}

// Entries are queued in table order, and each prompt takes the oldest one first, as
// recordsKeepWhatWasShown and callbacksAndFailures show.
void queueAll(ScriptedPromptService& s, const QStringList& entries)
{
    for (const QString& e : entries)
        queueEntry(s, e);
}

} // namespace

class tst_Prompts : public QObject {
    Q_OBJECT

private slots:
    void answerNames_data();
    void answerNames();
    void escapeAnswers_data();
    void escapeAnswers();
    void messageAnswers_data();
    void messageAnswers();
    void inputAnswers_data();
    void inputAnswers();
    void pathDialogs_data();
    void pathDialogs();
    void fontDialog_data();
    void fontDialog();
    void pageSetup_data();
    void pageSetup();
    void recordsKeepWhatWasShown();
    void callbacksAndFailures();
    void clearForgetsEverything();
    void logLines_data();
    void logLines();
    void guardInstallsAndRestores();
    void shorthandsUseInstalledService();
    void dialogFilters_data();
    void dialogFilters();
    void qtServiceIsTheDefault();
    void boxButtonsTakeTheirAccessKeys_data();
    void boxButtonsTakeTheirAccessKeys();
};

// Names are read without regard to case, and only the English button words are known, so "oui" and
// the empty string are rejected. For unknown rows the answer column is only a placeholder.
void tst_Prompts::answerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ok") << "ok" << true << Answer::Ok;
    QTest::newRow("upper case") << "YES" << true << Answer::Yes;
    QTest::newRow("mixed case") << "Ignore" << true << Answer::Ignore;
    QTest::newRow("cancel") << "cancel" << true << Answer::Cancel;
    QTest::newRow("french word") << "oui" << false << Answer::Ok;
    QTest::newRow("empty") << "" << false << Answer::Ok;
}

void tst_Prompts::answerNames()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    QFETCH(Answer, answer);
    // parsed is preset because unknown rows check only the return value, never what was written
    // through the pointer.
    Answer parsed = Answer::Ok;
    QCOMPARE(answerFromName(name, &parsed), known);
    if (known) {
        QCOMPARE(parsed, answer);
        // answerName always gives the lower-case form, so a round trip of "YES" comes back as
        // "yes".
        QCOMPARE(answerName(parsed), name.toLower());
    }
}

// The escape answer is what a box gives when it is dismissed; a box without Cancel falls to its
// negative or first button, for example No for yes/no and Abort for abort/retry/ignore.
void tst_Prompts::escapeAnswers_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("expected");
    QTest::newRow("ok") << Buttons::Ok << Answer::Ok;
    QTest::newRow("okcancel") << Buttons::OkCancel << Answer::Cancel;
    QTest::newRow("yesno") << Buttons::YesNo << Answer::No;
    QTest::newRow("yesnocancel") << Buttons::YesNoCancel << Answer::Cancel;
    QTest::newRow("retrycancel") << Buttons::RetryCancel << Answer::Cancel;
    QTest::newRow("abortretryignore") << Buttons::AbortRetryIgnore << Answer::Abort;
}

void tst_Prompts::escapeAnswers()
{
    QFETCH(Buttons, buttons);
    QFETCH(Answer, expected);
    QCOMPARE(escapeAnswer(buttons), expected);
    // The escape answer must be one of the box's own buttons.
    QVERIFY(answersOf(buttons).contains(expected));
}

void tst_Prompts::messageAnswers_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<Answer>("expected");
    QTest::addColumn<QString>("recordedAnswer");
    QTest::addColumn<bool>("failed");

    QTest::newRow("ok") << Buttons::Ok << QStringList{"ok"} << Answer::Ok << "ok" << false;
    QTest::newRow("cancel offered") << Buttons::OkCancel << QStringList{"cancel"} << Answer::Cancel << "cancel" << false;
    QTest::newRow("any case") << Buttons::YesNoCancel << QStringList{"No"} << Answer::No << "no" << false;
    QTest::newRow("retry") << Buttons::RetryCancel << QStringList{"retry"} << Answer::Retry << "retry" << false;
    QTest::newRow("ignore") << Buttons::AbortRetryIgnore << QStringList{"ignore"} << Answer::Ignore << "ignore" << false;
    QTest::newRow("button not offered") << Buttons::YesNo << QStringList{"cancel"} << Answer::No << "cancel" << true;
    QTest::newRow("ok on yes/no") << Buttons::YesNo << QStringList{"ok"} << Answer::No << "ok" << true;
    QTest::newRow("text is no button") << Buttons::OkCancel << QStringList{"oui"} << Answer::Cancel << "oui" << true;
    // "text:ok" is typed text, not the Ok button, so even an Ok-only box rejects it and falls back
    // to Ok while the record still shows "ok".
    QTest::newRow("literal text") << Buttons::Ok << QStringList{"text:ok"} << Answer::Ok << "ok" << true;
    QTest::newRow("nothing queued, ok box") << Buttons::Ok << QStringList{} << Answer::Ok << "<none>" << true;
    QTest::newRow("nothing queued, yes/no") << Buttons::YesNo << QStringList{} << Answer::No << "<none>" << true;
    QTest::newRow("nothing queued, abort") << Buttons::AbortRetryIgnore << QStringList{} << Answer::Abort << "<none>" << true;
}

void tst_Prompts::messageAnswers()
{
    QFETCH(Buttons, buttons);
    QFETCH(QStringList, queued);
    QFETCH(Answer, expected);
    QFETCH(QString, recordedAnswer);
    QFETCH(bool, failed);

    ScriptedPromptService s;
    queueAll(s, queued);
    // The call itself is compared; whatever the outcome, the box's escape answer stands in for a
    // rejected or missing entry.
    QCOMPARE(s.message(Message{QStringLiteral("Texte"), QStringLiteral("TITRE"), Icon::Question, buttons,
                               Answer::Ok}),
             expected);
    // Every prompt leaves exactly one record, and its problem text is filled exactly when the
    // entry failed.
    QCOMPARE(s.records().size(), 1);
    QCOMPARE(s.records().first().answer, recordedAnswer);
    QCOMPARE(s.failures().size(), failed ? 1 : 0);
    QCOMPARE(s.records().first().problem.isEmpty(), !failed);
    // pending of 0 shows that a rejected entry is still taken off the queue, so it cannot spill
    // into the next prompt.
    QCOMPARE(s.pending(), 0);
}

// An input box offers only ok and cancel. "ok" in any case keeps the proposed text, "cancel"
// returns empty while recording "cancel", and any other word, even "yes", is returned as typed.
void tst_Prompts::inputAnswers_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("recordedAnswer");
    QTest::addColumn<bool>("failed");

    QTest::newRow("typed") << QStringList{"DUPONT"} << "X" << "DUPONT" << "DUPONT" << false;
    QTest::newRow("ok keeps proposed") << QStringList{"ok"} << "Dr Martin" << "Dr Martin" << "Dr Martin" << false;
    QTest::newRow("OK any case") << QStringList{"OK"} << "abc" << "abc" << "abc" << false;
    QTest::newRow("cancel gives empty") << QStringList{"cancel"} << "abc" << "" << "cancel" << false;
    QTest::newRow("literal cancel is typed") << QStringList{"text:cancel"} << "" << "cancel" << "cancel" << false;
    QTest::newRow("empty typed") << QStringList{"text:"} << "abc" << "" << "" << false;
    QTest::newRow("button word is text") << QStringList{"yes"} << "" << "yes" << "yes" << false;
    QTest::newRow("nothing queued") << QStringList{} << "abc" << "" << "<none>" << true;
}

void tst_Prompts::inputAnswers()
{
    QFETCH(QStringList, queued);
    QFETCH(QString, proposed);
    QFETCH(QString, expected);
    QFETCH(QString, recordedAnswer);
    QFETCH(bool, failed);

    ScriptedPromptService s;
    queueAll(s, queued);
    const QString result = s.input(QStringLiteral("Votre nom ?"), QStringLiteral("MEDECIN"), proposed);
    QCOMPARE(result, expected);
    QCOMPARE(s.records().first().answer, recordedAnswer);
    QCOMPARE(s.failures().size(), failed ? 1 : 0);
}

// Only a save or folder dialog has something for "ok" to accept: the proposed path or the start
// folder. An open dialog rejects "ok" as a failure and returns empty.
void tst_Prompts::pathDialogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("failed");

    const QString proposed = QStringLiteral("/work/DUPONT Marie.t21");
    const QString start = QStringLiteral("/work");
    QTest::newRow("open path") << "open" << QStringList{"/a/b.t21"} << "/a/b.t21" << false;
    QTest::newRow("open cancel") << "open" << QStringList{"cancel"} << "" << false;
    QTest::newRow("open ok has nothing to accept") << "open" << QStringList{"ok"} << "" << true;
    QTest::newRow("open unanswered") << "open" << QStringList{} << "" << true;
    QTest::newRow("save ok accepts proposal") << "save" << QStringList{"ok"} << proposed << false;
    QTest::newRow("save other path") << "save" << QStringList{"/x/y.t21"} << "/x/y.t21" << false;
    QTest::newRow("save cancel") << "save" << QStringList{"Cancel"} << "" << false;
    QTest::newRow("save literal cancel") << "save" << QStringList{"text:cancel"} << "cancel" << false;
    QTest::newRow("folder ok keeps start") << "folder" << QStringList{"ok"} << start << false;
    QTest::newRow("folder chosen") << "folder" << QStringList{"/data/grossesses"} << "/data/grossesses" << false;
    QTest::newRow("folder unanswered") << "folder" << QStringList{} << "" << true;
}

void tst_Prompts::pathDialogs()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, queued);
    QFETCH(QString, expected);
    QFETCH(bool, failed);

    ScriptedPromptService s;
    queueAll(s, queued);
    QString result;
    if (kind == QLatin1String("open"))
        result = s.openFile(QStringLiteral("Ouvrir"), QStringLiteral("/work"), QStringLiteral("T21 (*.t21)"));
    else if (kind == QLatin1String("save"))
        result = s.saveFile(QStringLiteral("Enregistrer"), QStringLiteral("/work/DUPONT Marie.t21"),
                            QStringLiteral("T21 (*.t21)"));
    else
        result = s.folder(QStringLiteral("Choisissez le dossier"), QStringLiteral("/work"));
    QCOMPARE(result, expected);
    // The record's kind matches the table's kind names: "open", "save" or "folder".
    QCOMPARE(s.records().first().kind, kind);
    QCOMPARE(s.failures().size(), failed ? 1 : 0);
}

void tst_Prompts::fontDialog_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("failed");

    // A description is read as a font: "Arial,14" sets family and size. A malformed one such as
    // "Arial,14,1,2" is rejected and leaves the font unchanged.
    QTest::newRow("ok keeps font") << QStringList{"ok"} << true << "Courier" << 10 << false;
    QTest::newRow("cancel keeps font") << QStringList{"cancel"} << false << "Courier" << 10 << false;
    QTest::newRow("description") << QStringList{"Arial,14"} << true << "Arial" << 14 << false;
    QTest::newRow("bad description") << QStringList{"Arial,14,1,2"} << false << "Courier" << 10 << true;
    QTest::newRow("unanswered") << QStringList{} << false << "Courier" << 10 << true;
}

void tst_Prompts::fontDialog()
{
    QFETCH(QStringList, queued);
    QFETCH(bool, accepted);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, failed);

    ScriptedPromptService s;
    queueAll(s, queued);
    QFont font(QStringLiteral("Courier"), 10);
    // The warning comes from QFont parsing the bad description, so it is expected only when an
    // entry was queued; the unanswered row never parses anything.
    if (failed && !queued.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid description"));
    QCOMPARE(s.chooseFont(font, QStringLiteral("Police")), accepted);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(s.failures().size(), failed ? 1 : 0);
}

void tst_Prompts::pageSetup_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("failed");
    // Only ok and cancel fit a page setup; any other text, like "A4", fails and counts as not
    // accepted.
    QTest::newRow("ok") << QStringList{"ok"} << true << false;
    QTest::newRow("cancel") << QStringList{"cancel"} << false << false;
    QTest::newRow("other text") << QStringList{"A4"} << false << true;
    QTest::newRow("unanswered") << QStringList{} << false << true;
}

void tst_Prompts::pageSetup()
{
    QFETCH(QStringList, queued);
    QFETCH(bool, accepted);
    QFETCH(bool, failed);

    ScriptedPromptService s;
    queueAll(s, queued);
    QPrinter printer;
    // A PDF printer lets the test build its page layout with no system printer involved.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    QCOMPARE(s.pageSetup(printer), accepted);
    // In every row the orientation set before the call survives it.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(s.records().first().kind, QStringLiteral("pagesetup"));
    QCOMPARE(s.failures().size(), failed ? 1 : 0);
}

// Records keep the arguments exactly as given. The CRLF text is stored unchanged, and for a folder
// prompt the caption lands in text while the title stays empty. All four entries fit, so nothing
// fails.
void tst_Prompts::recordsKeepWhatWasShown()
{
    ScriptedPromptService s;
    s.queue(QStringLiteral("yes"));
    s.queue(QStringLiteral("ok"));
    s.queue(QStringLiteral("ok"));
    s.queue(QStringLiteral("ok"));
    s.message(Message{QStringLiteral("Ligne 1\r\nLigne 2"), QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"),
                      Icon::Warning, Buttons::YesNoCancel, Answer::Yes});
    s.input(QStringLiteral("Nom du médecin"), QStringLiteral("MEDECIN"), QStringLiteral("Dr X"));
    s.saveFile(QStringLiteral("Enregistrer la fiche"), QStringLiteral("/w/A.t21"), QStringLiteral("T21 (*.t21)"));
    s.folder(QStringLiteral("Dossier de travail"), QStringLiteral("/w"));

    const QList<PromptRecord>& r = s.records();
    QCOMPARE(r.size(), 4);
    QCOMPARE(r[0].kind, QStringLiteral("message"));
    QCOMPARE(r[0].text, QStringLiteral("Ligne 1\r\nLigne 2"));
    QCOMPARE(r[0].title, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"));
    QCOMPARE(r[0].icon, Icon::Warning);
    QCOMPARE(r[0].buttons, Buttons::YesNoCancel);
    QCOMPARE(r[0].answer, QStringLiteral("yes"));
    QCOMPARE(r[1].text, QStringLiteral("Nom du médecin"));
    QCOMPARE(r[1].title, QStringLiteral("MEDECIN"));
    QCOMPARE(r[1].proposed, QStringLiteral("Dr X"));
    QCOMPARE(r[2].title, QStringLiteral("Enregistrer la fiche"));
    QCOMPARE(r[2].proposed, QStringLiteral("/w/A.t21"));
    QCOMPARE(r[2].filter, QStringLiteral("T21 (*.t21)"));
    QCOMPARE(r[3].text, QStringLiteral("Dossier de travail"));
    QCOMPARE(r[3].title, QString());
    QVERIFY(s.failures().isEmpty());
}

// onPrompt sees every prompt's record after it is answered; onUnanswered sees only failures, with
// a problem text starting with the reason. Here "retry" is not a button of an ok/cancel box, and
// the input finds the queue empty.
void tst_Prompts::callbacksAndFailures()
{
    ScriptedPromptService s;
    QStringList seen;
    QStringList unanswered;
    s.onPrompt = [&](const PromptRecord& r) { seen << r.kind + QLatin1Char(':') + r.answer; };
    s.onUnanswered = [&](const PromptRecord& r) { unanswered << r.kind + QLatin1Char(':') + r.problem; };

    s.queue(QStringLiteral("ok"));
    s.queue(QStringLiteral("retry"));
    s.message(Message{QStringLiteral("a"), {}, Icon::None, Buttons::Ok, Answer::Ok});
    s.message(Message{QStringLiteral("b"), {}, Icon::Error, Buttons::OkCancel, Answer::Ok});
    s.input(QStringLiteral("c"), {}, {});

    QCOMPARE(seen, (QStringList{"message:ok", "message:retry", "input:<none>"}));
    QCOMPARE(unanswered.size(), 2);
    QVERIFY(unanswered[0].startsWith(QLatin1String("message:button not offered")));
    QVERIFY(unanswered[1].startsWith(QLatin1String("input:no answer")));
    QCOMPARE(s.failures().size(), 2);
    QCOMPARE(s.failures()[0].text, QStringLiteral("b"));
    // Failures keep the failing prompt's record, in order, so the first box (answered "ok") is not
    // among them.
    QCOMPARE(s.failures()[1].text, QStringLiteral("c"));
}

// The first input takes the only entry and the second fails; a fresh entry then stays pending.
// clear() drops the queue, the records and the failures together.
void tst_Prompts::clearForgetsEverything()
{
    ScriptedPromptService s;
    s.queue(QStringLiteral("ok"));
    s.input(QStringLiteral("x"), {}, {});
    s.input(QStringLiteral("y"), {}, {});
    s.queue(QStringLiteral("ok"));
    QCOMPARE(s.pending(), 1);
    QCOMPARE(s.failures().size(), 1);
    s.clear();
    QCOMPARE(s.pending(), 0);
    QVERIFY(s.records().isEmpty());
    QVERIFY(s.failures().isEmpty());
}

// A log line is "prompt", the kind, then quoted title and text. Icon and buttons appear only for a
// message, even though every row sets them. The answer closes the line.
void tst_Prompts::logLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("message") << "message" << "LOAD" << "Erreur" << "ok"
                             << R"(prompt message title="LOAD" text="Erreur" icon=warning buttons=yesno answer="ok")";
    // Each CRLF, lone CR or lone LF becomes one escaped \n, so "d\r\r\n" gives "d\n\n": the lone
    // CR first, then the CRLF.
    QTest::newRow("line breaks") << "message" << "" << "a\r\nb\rc\nd\r\r\n" << "yes"
                                 << R"(prompt message title="" text="a\nb\nc\nd\n\n" icon=warning buttons=yesno answer="yes")";
    // Quotes and backslashes gain a backslash, so a text that really holds backslash-n logs as \\n
    // and never reads as a line break.
    QTest::newRow("quotes and backslashes") << "input" << "T \"1\"" << "C:\\dir\\" << "a\"b"
                                            << R"(prompt input title="T \"1\"" text="C:\\dir\\" answer="a\"b")";
    QTest::newRow("escaped n is not a break") << "save" << "" << "\\n" << "<none>"
                                              << R"(prompt save title="" text="\\n" answer="<none>")";
    QTest::newRow("accents kept") << "folder" << "" << "Où ranger les fiches ?" << "/données"
                                  << R"(prompt folder title="" text="Où ranger les fiches ?" answer="/données")";
}

void tst_Prompts::logLines()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    PromptRecord r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    r.icon = Icon::Warning;
    r.buttons = Buttons::YesNo;
    r.answer = answer;
    QCOMPARE(logLine(r), expected);
}

// Guards nest: while one lives, installed() and service() both return its scripted service.
// Destroying the inner guard brings back the outer one, and destroying the outer restores whatever
// was installed before, possibly nothing.
void tst_Prompts::guardInstallsAndRestores()
{
    PromptService* before = installed();
    {
        ScriptedPromptGuard outer;
        QCOMPARE(installed(), &outer.service());
        {
            ScriptedPromptGuard inner;
            QCOMPARE(&service(), &inner.service());
        }
        QCOMPARE(&service(), &outer.service());
    }
    QCOMPARE(installed(), before);
}

// msgBox and inputBox go through the installed service, so the guard's queue answers them. "no"
// picks No on a yes/no box, and "ok" keeps the input's proposed "42".
void tst_Prompts::shorthandsUseInstalledService()
{
    ScriptedPromptGuard guard;
    guard->queue(QStringLiteral("no"));
    guard->queue(QStringLiteral("ok"));
    QCOMPARE(msgBox(QStringLiteral("Continuer ?"), QStringLiteral("Q"), Icon::Question, Buttons::YesNo, Answer::Yes),
             Answer::No);
    QCOMPARE(inputBox(QStringLiteral("Code ?"), {}, QStringLiteral("42")), QStringLiteral("42"));
    QCOMPARE(guard->records().size(), 2);
    QCOMPARE(guard->records()[0].icon, Icon::Question);
    QVERIFY(guard->failures().isEmpty());
}

// Each pattern is followed by its lower-case and upper-case variants that differ from it, so
// "*.Rtf" gives "*.Rtf *.rtf *.RTF". The "name|patterns" form becomes "name (patterns)" entries
// joined by ";;". Patterns without letters, such as "*.*", stay as they are.
void tst_Prompts::dialogFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("qt form") << "Fiches T21 (*.t21)" << "Fiches T21 (*.t21 *.T21)";
    QTest::newRow("two entries") << "Fiches (*.t21);;Tous (*)" << "Fiches (*.t21 *.T21);;Tous (*)";
    QTest::newRow("common dialog form") << "Fiches|*.t21;*.T2X|Tous|*.*"
                                        << "Fiches (*.t21 *.T21 *.T2X *.t2x);;Tous (*.*)";
    QTest::newRow("mixed case") << "Rtf (*.Rtf)" << "Rtf (*.Rtf *.rtf *.RTF)";
    QTest::newRow("empty") << "" << "";
}

void tst_Prompts::dialogFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(dialogFilter(filter), expected);
}

// With no guard alive, installed() is null and service() falls back to a Qt service. This holds
// only because every earlier guard has already been destroyed.
void tst_Prompts::qtServiceIsTheDefault()
{
    QVERIFY(installed() == nullptr);
    QVERIFY(dynamic_cast<QtPromptService*>(&service()) != nullptr);
    QtPromptService own; // constructing shows nothing
    Q_UNUSED(own);
}

void tst_Prompts::boxButtonsTakeTheirAccessKeys_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("answer");
    // In the program's boxes Alt+O answers Yes, Alt+N No, Alt+A Cancel and Alt+R Retry.
    QTest::newRow("Alt+O") << Buttons::YesNoCancel << int(Qt::Key_O) << Answer::Yes;
    QTest::newRow("Alt+N") << Buttons::YesNoCancel << int(Qt::Key_N) << Answer::No;
    QTest::newRow("Alt+A") << Buttons::YesNoCancel << int(Qt::Key_A) << Answer::Cancel;
    QTest::newRow("Alt+R") << Buttons::RetryCancel << int(Qt::Key_R) << Answer::Retry;
}

// The program's own boxes answer to the keys their captions underline.
void tst_Prompts::boxButtonsTakeTheirAccessKeys()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, key);
    QFETCH(Answer, answer);
    // message() runs the modal box and returns only once it closes, so the key has to come from a
    // timer that is started before the call and fires inside the box's event loop.
    QtPromptService qt;
    bool pressed = false;
    int tries = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // After 500 ticks of 10 ms the box is closed so the test cannot hang, and pressed being
        // false then fails the check.
        if (++tries > 500) { // 5 s: the box never came, or never took the key
            if (box)
                box->close();
            return;
        }
        // The key is sent only once the box is visible and is the active window, and only once, so
        // it reaches the box and not some earlier window.
        if (!box || !box->isVisible() || QApplication::activeWindow() != box || pressed)
            return;
        QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
        pressed = true;
    });
    user.start(10);
    QCOMPARE(qt.message({QStringLiteral("Sauvegarder ?"), QStringLiteral("TITRE"), Icon::Question, buttons, Answer::Yes}), answer);
    QVERIFY(pressed);
}

// QTEST_MAIN, not the GUI-less form, because the last test shows real widgets.
QTEST_MAIN(tst_Prompts)
#include "tst_prompts.moc"
