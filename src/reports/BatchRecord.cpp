#include "reports/BatchRecord.h"

#include "risk/PanelSnapshot.h"
#include "risk/RiskPanel.h"

namespace batch {

BatchRecord::BatchRecord()
{
    // The frames live in a window that is shown but never put on screen: their rules read what
    // is visible as they do in the main window.
    m_holder.setAttribute(Qt::WA_DontShowOnScreen);
    m_state.automaticNaming = false;
    m_panel = new RiskPanel(*this, &m_holder);
    m_holder.show();
}

BatchRecord::~BatchRecord() = default;

PregnancySnapshot BatchRecord::snapshot() const
{
    return panelSnapshot(*m_panel, *this);
}

void BatchRecord::ValDefaut()
{
    m_panel->applyDefaults();
}

} // namespace batch
