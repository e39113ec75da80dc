// The medical record driven by name in a whole program session: opened from the right toolbar
// after the first save, its risk emphasis and dependent frame, a typed answer, its grid, and the
// sections it writes when it closes.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "platform/Ini.h"

#include <QtTest>

using namespace testsupport;

class TestDossierSession : public QObject {
    Q_OBJECT
private slots:
    void drivenByName();
};

void TestDossierSession::drivenByName()
{
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/DUPONT MARIE 2009 3G1P.T21");
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set Nom DUPONT\n"
        "set Prenom MARIE\n"
        "set Geste 3\n"
        "answer %1\n"                      // the first save goes through the save dialog
        "click Toolbar2/Dossier\n"
        "dump frm_DOSSIER\n"
        "dump frm_DOSSIER/GESTEPARE\n"
        "dump frm_DOSSIER/cadre_rh\n"
        "dump frm_DOSSIER/cadre_RHO\n"
        "click frm_DOSSIER/RHESUS(1)\n"
        "dump frm_DOSSIER/cadre_rh\n"
        "dump frm_DOSSIER/cadre_RHO\n"
        "click frm_DOSSIER/tabac(1)\n"
        "set frm_DOSSIER/GROUPE A\n"
        "set frm_DOSSIER/maladies Asthme\n"
        "dump Form1\n"
        "click frm_DOSSIER/mnuCLOSE\n"
        "dump Form1\n"
        "quit\n").arg(record));
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    QCOMPARE(SessionResult::field(r.dump(QStringLiteral("frm_DOSSIER")), QStringLiteral("visible")), QStringLiteral("1"));
    QCOMPARE(SessionResult::field(r.dump(QStringLiteral("frm_DOSSIER/GESTEPARE")), QStringLiteral("text")),
             QStringLiteral("3 Geste 1 Pare"));
    const QStringList rh = r.linesStartingWith(QStringLiteral("dump frm_DOSSIER/cadre_rh"));
    QCOMPARE(rh.size(), 2);
    QCOMPARE(SessionResult::field(rh.at(0), QStringLiteral("fore")), QStringLiteral("#0000ff"));
    QCOMPARE(SessionResult::field(rh.at(1), QStringLiteral("fore")), QStringLiteral("#ff0000"));
    const QStringList rho = r.linesStartingWith(QStringLiteral("dump frm_DOSSIER/cadre_RHO"));
    QCOMPARE(SessionResult::field(rho.at(0), QStringLiteral("visible")), QStringLiteral("0"));
    QCOMPARE(SessionResult::field(rho.at(1), QStringLiteral("visible")), QStringLiteral("1"));
    // The main window is hidden while the medical record is open, and shown again after.
    const QStringList form = r.linesStartingWith(QStringLiteral("dump Form1 "));
    QCOMPARE(SessionResult::field(form.at(0), QStringLiteral("visible")), QStringLiteral("0"));
    QCOMPARE(SessionResult::field(form.at(1), QStringLiteral("visible")), QStringLiteral("1"));
    auto stored = [&record](const char* section, const char* key) {
        return api_Profiles::stripNul(api_Profiles::readIni(QString::fromLatin1(section), QString::fromLatin1(key), {}, record));
    };
    QCOMPARE(stored("DOSSIER", "RHESUS"), QStringLiteral("Faux"));
    QCOMPARE(stored("DOSSIER", "TABAC"), QStringLiteral("Vrai"));
    QCOMPARE(stored("DOSSIER", "GROUPE"), QStringLiteral("A"));
    QCOMPARE(stored("ATCD_MED", "0"), QStringLiteral("Asthme"));
    QCOMPARE(stored("GROSSESSE_3", "DATE"), QString());
    // A grid cell nobody typed in is not written.
    QVERIFY(!api_Profiles::findIni(QStringLiteral("GROSSESSE_3"), QStringLiteral("NOTE"), record).has_value());
}

QTEST_MAIN(TestDossierSession)
#include "tst_dossier_session.moc"
