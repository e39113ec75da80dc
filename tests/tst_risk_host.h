#pragma once
// A main window stand-in for the risk-panel tests: records what the panel asks of it.
#include "core/OpenRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class FakeRiskHost : public OpenRecord {
public:
    int modifiedCount = 0;
    int rebuilds = 0;
    int shows = 0;
    QHash<QString, QString> panels;
    QStringList panelLog; // "KEY=text", in order
    QString doctor = QStringLiteral("Dr Essai");
    QString record;
    QString config;
    ProgramState programState;
    QWidget window;

    ProgramState& state() override { return programState; }
    const ProgramState& state() const override { return programState; }
    PregnancySnapshot snapshot() const override { return {}; }
    void ValDefaut() override {}
    void setModified() override { ++modifiedCount; }
    bool isModified() const override { return modifiedCount > 0; }
    void clearModified() override { modifiedCount = 0; }
    QString statusPanel(const QString& key) const override { return panels.value(key); }
    void setStatusPanel(const QString& key, const QString& text) override
    {
        panels.insert(key, text);
        panelLog << key + QLatin1Char('=') + text;
    }
    QString doctorName() const override { return doctor; }
    void rebuildRecordName() override { ++rebuilds; }
    QString recordPath() const override { return record; }
    QString configFolder() const override { return config; }
    bool askAtStartUp() const override { return false; }
    void setAskAtStartUp(bool) override {}
    QWidget* mainWindow() override { return &window; }
    void showMainWindow() override { ++shows; }
    void hideMainWindow() override {}
    void printMainWindow() override {}
    QAction* command(const QString&) const override { return nullptr; }
};
