// The options console through the real program, driven by its names: the menu command, the
// paths grid, three of four records protected by the filter and counted, the start-up option
// chosen and kept by "OK" and by the close.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QtTest>

using namespace testsupport;

class TestOptionsConsoleSession : public QObject {
    Q_OBJECT
private slots:
    void consoleByItsNames();
};

void TestOptionsConsoleSession::consoleByItsNames()
{
    ReadyProgram p(false);
    const QStringList names{"DUPONT MARIE 2009 1G1P.T21", "DUPONT ANNE 2008 2G1P.T21", "MARTIN ANNE 2009 1G0P.T21",
                            "DUPONTEL ROSE 2007 1G0P.T21"};
    for (const QString& name : names)
        QVERIFY(writeBytes(p.work + "/" + name, "[IDENTITE]\r\nNOM=X\r\n"));
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "click mnuDEBUG\n"
        "dump frm_DEBUG\n"
        "dump MSFlexGrid1\n"
        "set Text1 DUP\n"
        "answer ok\n"
        "click Command7\n"
        "set Text1 E\n"
        "answer ok\n"
        "click Command9\n"
        "click StartUp_MODE(0)\n"
        "click StartUp_MODE(1)\n"
        "dump StartUp_MODE(1)\n"
        "click cmdOK\n"
        "dump frm_DEBUG\n"
        "quit\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(SessionResult::field(r.dump("frm_DEBUG"), "visible"), QStringLiteral("1"));
    QVERIFY(r.dump("MSFlexGrid1").contains("cell(0,1)=\"" + p.work + "\""));
    const QStringList messages = r.linesStartingWith("prompt message");
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).contains("3 fichiers verrouillés"));
    QVERIFY(messages.at(1).contains("3 fichiers verrouillés sur 4"));
    for (const QString& name : names)
        QCOMPARE(paths::isReadOnly(p.work + "/" + name), name.startsWith("DUP"));
    QCOMPARE(ApiRegKey::read(QStringLiteral("StartUp_MODE")), QStringLiteral("Faux"));
}

QTEST_MAIN(TestOptionsConsoleSession)
#include "tst_options_console_session.moc"
