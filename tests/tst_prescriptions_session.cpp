// The prescriptions through the real program, driven by their names: the right toolbar's
// buttons, the main window's commands, the calendar's "TriploTest", the options console's
// header button, the sheets' navigation, and another record closing the sheets unwritten.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "platform/Ini.h"
#include "platform/Settings.h"

#include <QFile>

#include <QtTest>

#include <algorithm>

using namespace testsupport;

namespace {

QString ini(const QString& section, const QString& key, const QString& path)
{
    return api_Profiles::readIniText(section, key, QStringLiteral("<absent>"), path);
}

} // namespace

class TestPrescriptionsSession : public QObject {
    Q_OBJECT
private slots:
    void sheetsFromTheToolbar();
    void consentSaveOfAnUnsavedRecord_data();
    void consentSaveOfAnUnsavedRecord();
};

void TestPrescriptionsSession::sheetsFromTheToolbar()
{
    ReadyProgram p(false);
    const QString record = p.copyEarlierRecord();
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "# the record named on the command line is shown first\n"
        "answer ok\n"
        "answer cancel\n"
        "click Toolbar2/Triplo\n"
        "dump FrmBio_Triplo\n"
        "dump Form1\n"
        "dump Sero(0)\n"
        "dump Label_date\n"
        "click mnu_CONS\n"
        "dump FrmInfo_TRIPLO\n"
        "dump FrmBio_Triplo\n"
        "dump label_info_1\n"
        "click mnu_OrdoTriplo\n"
        "dump FrmBio_Triplo\n"
        "answer cancel\n"
        "click mnuMORPHO\n"
        "dump Frm_MORPHO\n"
        "key Frm_MORPHO Escape\n"
        "dump Form1\n"
        "click mnu_Ordo_CAL\n"
        "set MSFlexGrid1 4,2\n"
        "answer ok\n"
        "dblclick MSFlexGrid1\n"
        "dump FrmInfo_TRIPLO\n"
        "key FrmInfo_TRIPLO Escape\n"
        "click Toolbar2/Diabete\n"
        "dump frmBio_DIABETE\n"
        "answer ok\n"
        "click mnuNEW\n"
        "dump Form1\n"
        "click mnuDEBUG\n"
        "dump Command18\n"
        "quit\n"), QStringLiteral("15/09/2009 10:00:00"), {record});
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    const QStringList triplo = r.linesStartingWith(QStringLiteral("dump FrmBio_Triplo "));
    const QStringList mains = r.linesStartingWith(QStringLiteral("dump Form1 "));
    QCOMPARE(triplo.size(), 3);
    QCOMPARE(mains.size(), 3);
    // The toolbar's button saves, hides the main window and opens the request; its first line
    // is pre-filled for a patient without toxoplasmosis; the sample date is DDG + 3 months.
    QCOMPARE(SessionResult::field(triplo.at(0), QStringLiteral("visible")), QStringLiteral("1"));
    QCOMPARE(SessionResult::field(mains.at(0), QStringLiteral("visible")), QStringLiteral("0"));
    QCOMPARE(r.dumped(QStringLiteral("Sero(0)"), QStringLiteral("text")), QStringLiteral("SéroDiagnostic de Toxoplasmose"));
    QCOMPARE(r.dumped(QStringLiteral("Label_date"), QStringLiteral("text")), QStringLiteral("04/10/2009"));
    // The consent hides the request, which its "Ordonnance Triplotest" shows again.
    QCOMPARE(SessionResult::field(triplo.at(1), QStringLiteral("visible")), QStringLiteral("0"));
    QCOMPARE(SessionResult::field(triplo.at(2), QStringLiteral("visible")), QStringLiteral("1"));
    QCOMPARE(r.dumped(QStringLiteral("label_info_1"), QStringLiteral("text")),
             QStringLiteral("Le test doit être pratiqué le matin à jeun entre le 26 sept. 2009 et le 23 oct. 2009"));
    // "Morpho" closes the request (its lines saved) and opens the morphology request; closing
    // that shows the main window again.
    QCOMPARE(r.dumped(QStringLiteral("Frm_MORPHO"), QStringLiteral("visible")), QStringLiteral("1"));
    QCOMPARE(SessionResult::field(mains.at(1), QStringLiteral("visible")), QStringLiteral("1"));
    // Opened and closed without a change, the sheets write nothing: the proposed first line
    // stays a proposal, a sheet's date is stamped when it is printed.
    QCOMPARE(ini(QStringLiteral("ORDO_TRIPLO"), QStringLiteral("0"), record), QStringLiteral("<absent>"));
    QCOMPARE(ini(QStringLiteral("ORDO_TRIPLO"), QStringLiteral("DATE"), record), QStringLiteral("<absent>"));
    QCOMPARE(ini(QStringLiteral("ORDO_MORPHO"), QStringLiteral("DATE"), record), QStringLiteral("<absent>"));
    // The calendar's "TriploTest" opens the consent.
    const QStringList prompts = r.linesStartingWith(QStringLiteral("prompt message"));
    QVERIFY(std::any_of(prompts.begin(), prompts.end(),
                        [](const QString& l) { return l.contains(QStringLiteral("text=\"TriploTest\"")); }));
    QCOMPARE(r.linesStartingWith(QStringLiteral("dump FrmInfo_TRIPLO ")).size(), 2);
    // A new record closes the diabetes request without its closing writes: its lines never
    // reach the file.
    QCOMPARE(r.dumped(QStringLiteral("frmBio_DIABETE"), QStringLiteral("visible")), QStringLiteral("1"));
    QCOMPARE(ini(QStringLiteral("ORDO_DIABETE"), QStringLiteral("DATE"), record), QStringLiteral("<absent>"));
    QCOMPARE(ini(QStringLiteral("ORDO_DIABETE"), QStringLiteral("0"), record), QStringLiteral("<absent>"));
    QCOMPARE(SessionResult::field(mains.at(2), QStringLiteral("visible")), QStringLiteral("1"));
    // The options console's header button runs the main window's header command.
    QCOMPARE(r.dumped(QStringLiteral("Command18"), QStringLiteral("enabled")), QStringLiteral("1"));
}

void TestPrescriptionsSession::consentSaveOfAnUnsavedRecord_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("asked"); // the start of each prompt line
    QTest::addColumn<bool>("written");
    const QString question = QStringLiteral("prompt message title=\"SAUVEGARDER CETTE FICHE T21 ?\"");
    QTest::newRow("named, saved") << "set Nom DUPONT\nset Prenom MARIE\n" << "answer yes\nanswer %1\n"
                                  << QStringList{question, QStringLiteral("prompt save ")} << true;
    QTest::newRow("named, not saved") << "set Nom DUPONT\nset Prenom MARIE\n" << "answer no\n" << QStringList{question} << false;
    QTest::newRow("blank identity") << "" << "answer ok\n"
                                    << QStringList{QStringLiteral("prompt message title=\"Données patientes manquantes !!!\" "
                                                                  "text=\"Enregistrement impossible : la patiente n'a ni nom ni prénom.")}
                                    << false;
}

void TestPrescriptionsSession::consentSaveOfAnUnsavedRecord()
{
    QFETCH(QString, identity);
    QFETCH(QString, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, written);
    ReadyProgram p(false);
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Dr ROUX"));
    ApiRegKey::write(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Lyon"));
    const QString record = p.work + QStringLiteral("/DUPONT MARIE.T21");
    // A new record, never saved, its consent opened from the main window's menu; an answer
    // changed, then Ctrl+S. Whatever happens, the user is told.
    const SessionResult r = runSession(p.sandbox,
                                       identity + QStringLiteral("click mnu_TriploTest\n"
                                                                 "click FrmInfo_TRIPLO/tabac(1)\n")
                                           + QString(answers).replace(QStringLiteral("%1"), record)
                                           + QStringLiteral("key FrmInfo_TRIPLO Ctrl+S\n"
                                                            "dump FrmInfo_TRIPLO\n"
                                                            "answer no\n" // the close's question for what was not saved
                                                            "quit\n"),
                                       QStringLiteral("15/09/2009 10:00:00"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    QCOMPARE(r.dumped(QStringLiteral("FrmInfo_TRIPLO"), QStringLiteral("visible")), QStringLiteral("1"));
    const QStringList prompts = r.linesStartingWith(QStringLiteral("prompt"));
    QVERIFY2(prompts.size() >= asked.size(), qPrintable(r.log.join(QLatin1Char('\n'))));
    for (int i = 0; i < asked.size(); ++i)
        QVERIFY2(prompts.at(i).startsWith(asked.at(i)), qPrintable(prompts.at(i)));
    QCOMPARE(QFile::exists(record), written);
    if (written) {
        // The record and the sheet's answer on disk; nothing more asked.
        QCOMPARE(prompts.size(), asked.size());
        QCOMPARE(ini(QStringLiteral("TRIPLO-TEST"), QStringLiteral("TABAC"), record), QStringLiteral("1"));
        QCOMPARE(ini(QStringLiteral("IDENTITE"), QStringLiteral("NOM"), record), QStringLiteral("DUPONT"));
    }
}

QTEST_GUILESS_MAIN(TestPrescriptionsSession)
#include "tst_prescriptions_session.moc"
