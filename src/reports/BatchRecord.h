#pragma once
// The open record of a batch run: the risk frames alone, never shown, with no record path and
// no main window, so that loading a record through the frames' rules writes nowhere.
#include "core/OpenRecord.h"

#include <QHash>
#include <QWidget>

class RiskPanel;

namespace batch {

class BatchRecord : public OpenRecord {
public:
    BatchRecord();
    ~BatchRecord() override;

    RiskPanel& panel() { return *m_panel; }

    ProgramState& state() override { return m_state; }
    const ProgramState& state() const override { return m_state; }
    PregnancySnapshot snapshot() const override;
    // No naming: the record keeps the name it was saved with.
    void rebuildRecordName() override {}
    void ValDefaut() override;
    QString statusPanel(const QString& key) const override { return m_panels.value(key); }
    void setStatusPanel(const QString& key, const QString& text) override { m_panels.insert(key, text); }
    QString doctorName() const override { return {}; }
    model::PregnancyRecord& record() override { return m_record; }
    const model::PregnancyRecord& record() const override { return m_record; }
    // A batch run writes no record.
    bool saveRecord() override { return false; }
    bool settleUnsaved() override { return true; }
    bool askAtStartUp() const override { return false; }
    void setAskAtStartUp(bool) override {}
    QWidget* mainWindow() override { return &m_holder; }
    void showMainWindow() override {}
    void hideMainWindow() override {}
    void printMainWindow() override {}
    QAction* command(const QString&) const override { return nullptr; }

private:
    ProgramState m_state;
    QHash<QString, QString> m_panels;
    model::PregnancyRecord m_record;
    QWidget m_holder;
    RiskPanel* m_panel = nullptr;
};

} // namespace batch
