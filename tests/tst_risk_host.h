/*
 * Stands in for the main window in the risk-panel tests by implementing OpenRecord with plain
 * public fields that tests set and read. Each status-panel write is stored by key and appended to
 * an ordered log, and record-name rebuilds and main-window shows are counted. The doctor's name,
 * record path and configuration folder are whatever a test puts in the fields. saveRecord always
 * reports failure, settleUnsaved always succeeds, and command() finds no action for any name.
 */
#pragma once
// A main window stand-in for the risk-panel tests: records what the panel asks of it.
#include "core/OpenRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class FakeRiskHost : public OpenRecord {
public:
    int rebuilds = 0;
    int shows = 0;
    QHash<QString, QString> panels;
    QStringList panelLog; // "KEY=text", in order
    QString doctor = QStringLiteral("Dr Essai");
    QString recordFilePath;
    QString config;
    ProgramState programState;
    QWidget window;

    ProgramState& state() override { return programState; }
    const ProgramState& state() const override { return programState; }
    PregnancySnapshot snapshot() const override { return {}; }
    void ValDefaut() override {}
    model::PregnancyRecord& record() override { return m_document; }
    const model::PregnancyRecord& record() const override { return m_document; }
    bool saveRecord() override { return false; }
    bool settleUnsaved() override { return true; }
    model::PregnancyRecord m_document;
    QString statusPanel(const QString& key) const override { return panels.value(key); }
    // Both the latest text per key and the full history are kept, so a test can check either the
    // final state of a panel or the order in which writes happened.
    void setStatusPanel(const QString& key, const QString& text) override
    {
        panels.insert(key, text);
        panelLog << key + QLatin1Char('=') + text;
    }
    QString doctorName() const override { return doctor; }
    void rebuildRecordName() override { ++rebuilds; }
    QString recordPath() const override { return recordFilePath; }
    QString configFolder() const override { return config; }
    bool askAtStartUp() const override { return false; }
    void setAskAtStartUp(bool) override {}
    QWidget* mainWindow() override { return &window; }
    void showMainWindow() override { ++shows; }
    void hideMainWindow() override {}
    void printMainWindow() override {}
    QAction* command(const QString&) const override { return nullptr; }
};
