/*
 * Lets the prescription tests drive sheets without the main program. FakeRecord answers the
 * OpenRecord calls from public fields, counts window shows, hides and saves, and keeps its
 * document in a real record file. FakeNavigation writes each request it receives into calls as a
 * short text. SheetFixture wires both into a sandbox with a fixed clock and scripted prompts. A
 * test queues answers on prompts, acts on a sheet, then checks asked(), nav.calls, the counters
 * and the files on disk.
 */
#pragma once
// Stand-ins for the prescription tests: an open record with a record file and a configuration
// folder in a sandbox, and a navigation that records what the sheets ask of it.
#include "TestSupport.h"

#include "core/OpenRecord.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "prescriptions/SheetNavigation.h"

#include <QDir>
#include <QStringList>
#include <QWidget>

// state() and snapshot() hand back programState and values directly, so tests set them as plain
// fields. The remaining overrides either do nothing or return an empty value.
class FakeRecord : public OpenRecord {
public:
    ProgramState programState;
    PregnancySnapshot values;
    QWidget window;
    int shows = 0;
    int hides = 0;

    ProgramState& state() override { return programState; }
    const ProgramState& state() const override { return programState; }
    PregnancySnapshot snapshot() const override { return values; }
    void rebuildRecordName() override {}
    void ValDefaut() override {}
    QString statusPanel(const QString&) const override { return {}; }
    void setStatusPanel(const QString&, const QString&) override {}
    QString doctorName() const override { return {}; }
    model::PregnancyRecord& record() override { return m_document; }
    const model::PregnancyRecord& record() const override { return m_document; }
    // The one save writes the document into the record's file, as the program's does.
    bool saveRecord() override
    {
        // saves counts every attempt, failed ones included. An empty recordFile returns false
        // without writing anything.
        ++saves;
        return !programState.recordFile.isEmpty() && m_document.writeTo(programState.recordFile);
    }
    bool settleUnsaved() override { return true; }
    // The record's file as it is on disk becomes the open record.
    void reload() { m_document.loadFile(programState.recordFile); }
    model::PregnancyRecord m_document;
    int saves = 0;
    bool askAtStartUp() const override { return false; }
    void setAskAtStartUp(bool) override {}
    QWidget* mainWindow() override { return &window; }
    void showMainWindow() override { ++shows; }
    void hideMainWindow() override { ++hides; }
    void printMainWindow() override {}
    QAction* command(const QString&) const override { return nullptr; }
};

class FakeNavigation : public prescriptions::SheetNavigation {
public:
    QStringList calls;
    prescriptions::SerologyAnswers answers;

    void openTriploRequest() override { calls << QStringLiteral("triplo"); }
    void hideTriploRequest() override { calls << QStringLiteral("hide triplo"); }
    void openConsent() override { calls << QStringLiteral("consent"); }
    void openMorphoRequest() override { calls << QStringLiteral("morpho"); }
    void openHeaderEditor(bool modal) override { calls << (modal ? QStringLiteral("header modal") : QStringLiteral("header")); }
    void openMemo(const QString& key) override { calls << QStringLiteral("memo ") + key; }
    documents::FileHandler documentFiler() override
    {
        // The handler captures this, so it must not outlive the navigation. A call records "file
        // <prefix> a,b", with the files joined by commas.
        return [this](const QStringList& files, const QString& prefix) {
            calls << QStringLiteral("file ") + prefix + QLatin1Char(' ') + files.join(QLatin1Char(','));
        };
    }
    prescriptions::SerologyAnswers serologyAnswers() override
    {
        // Records that it was asked, then returns whatever answers the test put in beforehand.
        calls << QStringLiteral("serology");
        return answers;
    }
};

// A sandboxed program folder, a work folder with its CONFIG folder, a record file holding an
// identity, a fixed clock (15/06/2009) and scripted prompts.
struct SheetFixture {
    testsupport::Sandbox sandbox;
    prompts::ScriptedPromptGuard prompts;
    FakeRecord record;
    FakeNavigation nav;

    SheetFixture()
    {
        // The clock is fixed before any sheet can read it, so every date shown is 15/06/2009.
        clock_service::setFixed(QDateTime(QDate(2009, 6, 15), QTime(10, 0)));
        const QString work = sandbox.path(QStringLiteral("work"));
        // mkpath also creates work itself, so the record file below can be written into it.
        QDir().mkpath(work + QStringLiteral("/CONFIG"));
        QDir().mkpath(sandbox.programFolder());
        record.programState.workFolder = work;
        record.programState.configFolder = work + QStringLiteral("/CONFIG");
        record.programState.recordFile = work + QStringLiteral("/MARTIN-HELENE.t21");
        record.programState.recordPath = record.programState.recordFile;
        // The file is written before reload so that the open document already holds the identity
        // section.
        testsupport::writeBytes(record.programState.recordFile, "[IDENTITE]\r\nNom=MARTIN\r\n");
        record.reload();
        record.values.TITRE = QStringLiteral("Mme");
        record.values.Nom = QStringLiteral("MARTIN");
        record.values.Prenom = QStringLiteral("Hélène");
        record.values.dt_DDN = QDate(1979, 5, 20);
        record.values.DT_DDG = QDate(2009, 3, 1);
        record.values.DT_DATE = QDate(2009, 5, 28);
        record.values.CN = QStringLiteral("1,5 mm");
        record.values.LCC = QStringLiteral("55 mm");
    }
    // An empty QDateTime releases the fixed clock, so later tests do not inherit the date.
    ~SheetFixture() { clock_service::setFixed({}); }

    QString config() const { return record.programState.configFolder; }
    QString recordFile() const { return record.programState.recordFile; }
    // Lists the prompts shown, in order, with their kind, text, title and proposed value.
    const QList<prompts::PromptRecord>& asked() { return prompts->records(); }
};
