#pragma once
// The "Assis&tant" commands: the step-by-step wizard, the focus command, the slider sweeps,
// the key helps, the paste of the birth date and the birth-date box. They only set the fields
// of the risk frames; the frames' rules compute.
#include <QObject>

class OpenRecord;
class QScrollBar;
class RiskPanel;
class TimedSteps;

class GuidedEntry : public QObject {
    Q_OBJECT

public:
    GuidedEntry(OpenRecord& record, RiskPanel& panel);

    void runWizard();               // mnuPASaPAS
    void focusBirthDate();          // mnuGetDDN
    void sweepCrl();                // mnuGetLCC
    void sweepNuchal();             // mnugetCN
    void sweepSerum();              // mnuGetMS
    void crlKeyHelp();              // mnuGetLCC_kb
    void nuchalKeyHelp();           // mnugetCN_kb
    void serumKeyHelp();            // mnuGetMS_kb
    void pasteBirthDate();          // mnuPasteDDN, Toolbar1 "Coller", right click on dt_DDN
    void birthDateBox();            // double click on dt_DDN

    // True while a sweep or a key demonstration runs.
    bool demonstrating() const;
    // The wait between the steps of every demonstration, in place of each one's own pace (tests
    // run them without real waiting); a negative value gives each its own again.
    void setStepWait(int waitMs) { m_stepWaitMs = waitMs; }

private:
    // Sweeps `slider` over its range and puts back, at the end, the values `keep` names (the
    // slider's own and any other the sweep's rules move).
    void sweep(QScrollBar* slider, int step, int waitMs, const QList<QScrollBar*>& keep);

    OpenRecord& m_record;
    RiskPanel& m_panel;
    int stepWait(int ownMs) const { return m_stepWaitMs >= 0 ? m_stepWaitMs : ownMs; }

    TimedSteps* m_steps = nullptr;
    int m_stepWaitMs = -1;
};
