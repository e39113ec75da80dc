/*
 * Answers every call shown below with a fixed value or by doing nothing. The exceptions are
 * state() and record(), which return references to the host's own ProgramState and
 * PregnancyRecord. A panel built over it therefore reads and changes real objects, while saving
 * fails, unsaved changes count as settled, and window, status and command calls return null or
 * empty.
 */
#pragma once
// The main window's side of a risk panel, for benchmarks that build the panel alone.
#include "core/OpenRecord.h"

namespace bench {

class StubHost : public OpenRecord {
public:
    ProgramState& state() override { return m_state; }
    const ProgramState& state() const override { return m_state; }
    PregnancySnapshot snapshot() const override { return {}; }
    void rebuildRecordName() override {}
    void ValDefaut() override {}
    QString statusPanel(const QString&) const override { return {}; }
    void setStatusPanel(const QString&, const QString&) override {}
    QString doctorName() const override { return QStringLiteral("Dr Banc"); }
    model::PregnancyRecord& record() override { return m_document; }
    const model::PregnancyRecord& record() const override { return m_document; }
    // Writes nothing and reports the save as failed.
    bool saveRecord() override { return false; }
    // Reports unsaved changes as settled, so a caller waiting on this answer goes ahead.
    bool settleUnsaved() override { return true; }
    // Public, so a benchmark can fill or inspect the record directly; both record() overloads
    // return it.
    model::PregnancyRecord m_document;
    bool askAtStartUp() const override { return false; }
    void setAskAtStartUp(bool) override {}
    QWidget* mainWindow() override { return nullptr; }
    void showMainWindow() override {}
    void hideMainWindow() override {}
    void printMainWindow() override {}
    QAction* command(const QString&) const override { return nullptr; }

private:
    // Default-constructed, and changed only through state().
    ProgramState m_state;
};

} // namespace bench
