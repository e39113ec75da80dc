#pragma once
// A main window stand-in for the risk-panel tests: records what the panel asks of it.
#include "risk/RiskHost.h"

#include <QHash>
#include <QString>
#include <QStringList>

class FakeRiskHost : public RiskHost {
public:
    int modifiedCount = 0;
    int rebuilds = 0;
    int shows = 0;
    QHash<QString, QString> panels;
    QStringList panelLog; // "KEY=text", in order
    QString doctor = QStringLiteral("Dr Essai");
    QString record;
    QString config;

    void setModified() override { ++modifiedCount; }
    void setStatusPanel(const QString& key, const QString& text) override
    {
        panels.insert(key, text);
        panelLog << key + QLatin1Char('=') + text;
    }
    QString doctorName() const override { return doctor; }
    void rebuildRecordName() override { ++rebuilds; }
    QString recordPath() const override { return record; }
    QString configFolder() const override { return config; }
    void showMainWindow() override { ++shows; }
};
