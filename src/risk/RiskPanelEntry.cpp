// Values put into the risk frames by the guided entry and the other commands that type for the
// user: the same rules run as for a user's entry, whether or not the value changed.
#include "risk/RiskPanel.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QScrollBar>

void RiskPanel::enterBirthDate(const QDate& date)
{
    const RefreshChain::Scope scope(m_chain);
    if (m_w.dt_DDN->date() != date)
        m_w.dt_DDN->setDate(date); // its change runs the birth-date rule
    else
        birthDateRule();
}

void RiskPanel::enterCrownRumpLength(int mm)
{
    const RefreshChain::Scope scope(m_chain);
    markUltrasoundEntered();
    if (m_w.sb_LCC->value() != mm)
        m_w.sb_LCC->setValue(mm); // its change runs the CRL change
    else
        crlChange(true);
}

void RiskPanel::enterNuchalTenths(int tenths)
{
    const RefreshChain::Scope scope(m_chain);
    markUltrasoundEntered();
    if (m_w.sb_CN->value() != tenths)
        m_w.sb_CN->setValue(tenths);
    else
        m_chain.request(RefreshChain::NtChange);
}

void RiskPanel::enterSerumResult(int denominator)
{
    const RefreshChain::Scope scope(m_chain);
    if (m_w.sb_MS->value() != denominator)
        m_w.sb_MS->setValue(denominator); // writes rr_MS, whose change integrates the result
    else
        serumSliderMoved(denominator);
}
