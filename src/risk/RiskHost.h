#pragma once
// What the risk frames need from the main window that hosts them.
#include <QString>

class RiskHost {
public:
    virtual ~RiskHost() = default;
    // Marks the record as changed (the main window's modified flag).
    virtual void setModified() = 0;
    // Writes a status-bar panel by key: "MED", "MSG", "SA".
    virtual void setStatusPanel(const QString& key, const QString& text) = 0;
    // The doctor name shown again in panel MED by the birth-date rule and the CRL change.
    virtual QString doctorName() const = 0;
    // Rebuilds the record name from the identity (a no-op until record files exist).
    virtual void rebuildRecordName() = 0;
    // Path of the open record file (empty for a blank record) and the configuration folder.
    virtual QString recordPath() const = 0;
    virtual QString configFolder() const = 0;
    // Makes the main window visible (the serum frame's show routine does it).
    virtual void showMainWindow() = 0;
};
