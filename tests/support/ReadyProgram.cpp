/*
 * Prepares a sandboxed program folder, work folder and settings for an in-process Form1, and fixes
 * the clock for the fixture's lifetime. The constructor writes the work folder under two settings
 * keys, the prescriber's name and town, optionally StartUp_MODE "Faux", and the program version
 * into the application INI. The destructor only clears the fixed clock. typeIdentity and
 * copyEarlierRecord act on a window or on the work folder once the fixture exists.
 */
#include <QTest>
#include "ReadyProgram.h"

#include "mainwindow/Form1.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Settings.h"

#include "risk/RiskPanel.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace testsupport {

ReadyProgram::ReadyProgram(bool askAtStartUp, const QDateTime& now)
    : work(sandbox.path(QStringLiteral("work")))
{
    // The empty entry creates the work folder itself.
    for (const char* sub : {"", "/DATA", "/CONFIG", "/DOCUMENTS", "/MODELES"})
        QDir().mkpath(work + QLatin1String(sub));
    QDir().mkpath(sandbox.programFolder() + QStringLiteral("/APPS"));
    ApiRegKey::write(QStringLiteral("DOSSIER_TRAVAIL"), work);
    ApiRegKey::write(QStringLiteral("Dossier de Travail"), work);
    // The prescriber is known (under the name start-up shows by default): the calendar step
    // of every save asks nothing.
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Velmarine"));
    ApiRegKey::write(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Lyon"));
    if (!askAtStartUp)
        ApiRegKey::write(QStringLiteral("StartUp_MODE"), QStringLiteral("Faux"));
    // The version comes from Form1::bareVersion and is written to the INI at appIni().
    api_Profiles::writeIni(QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), Form1::bareVersion(), appIni());
    clock_service::setFixed(now);
}

ReadyProgram::~ReadyProgram()
{
    // The settings written by the constructor stay; only the clock is reset here.
    clock_service::setFixed({});
}

QString ReadyProgram::appIni() const
{
    return sandbox.programFolder() + QStringLiteral("/velmarine.ini");
}

void typeIdentity(Form1& form, const QString& nom, const QString& prenom)
{
    const RiskWidgets& w = form.panel()->widgets();
    w.Nom->setText(nom);
    QTest::keyClick(w.Nom, Qt::Key_Return);
    // Prenom is a combo box, so the text goes in through setEditText and the Return goes to its
    // line edit.
    w.Prenom->setEditText(prenom);
    QTest::keyClick(w.Prenom->lineEdit(), Qt::Key_Return);
}

QString ReadyProgram::copyEarlierRecord() const
{
    const QString path = work + QStringLiteral("/serum.t21");
    // Overwrites any record already at that path.
    writeBytes(path, readBytes(dataPath(QStringLiteral("batch/serum.t21"))));
    return path;
}

} // namespace testsupport
