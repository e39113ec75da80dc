#include "risk/RefreshChain.h"

#include <QtGlobal>
#include <utility>

RefreshChain::RefreshChain(std::function<void(Stage)> runStage)
    : m_runStage(std::move(runStage))
{
}

void RefreshChain::request(Stage s)
{
    request(static_cast<unsigned>(s));
}

void RefreshChain::request(unsigned stages)
{
    m_pending |= stages;
    if (m_depth == 0)
        drain();
}

RefreshChain::Scope::Scope(RefreshChain& chain)
    : m_chain(chain)
{
    ++m_chain.m_depth;
}

RefreshChain::Scope::~Scope()
{
    if (--m_chain.m_depth == 0)
        m_chain.drain();
}

void RefreshChain::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    ++m_depth; // requests made by the stages themselves are collected, not run nested
    int runs = 0;
    while (m_pending != 0) {
        if (runs == kMaxRunsPerDrain) {
            qWarning("RefreshChain: refreshes keep requesting each other; dropped 0x%x", m_pending);
            m_pending = 0;
            m_loopStopped = true;
            break;
        }
        const unsigned first = m_pending & (~m_pending + 1u); // lowest set bit: earliest stage
        m_pending &= ~first;
        ++runs;
        ++m_runs;
        m_runStage(static_cast<Stage>(first));
    }
    --m_depth;
    m_draining = false;
    // Actions queued while the stages ran (or before) see the fields as the chain left them.
    while (!m_settled.empty() && m_depth == 0) {
        const std::vector<std::function<void()>> actions = std::exchange(m_settled, {});
        for (const auto& action : actions)
            action();
    }
}

void RefreshChain::whenSettled(std::function<void()> action)
{
    if (m_depth == 0 && !m_draining) {
        action();
        return;
    }
    m_settled.push_back(std::move(action));
}
