// Order, coalescing and loop bound of the risk refresh chain.
#include "risk/RefreshChain.h"

#include <QtTest>
#include <vector>

class TstRiskChain : public QObject {
    Q_OBJECT

private slots:
    void runsAtOnceWithoutScope();
    void scopeCoalescesAndOrders();
    void nestedScopesDrainOnceAtTheEnd();
    void stageRequestsFollowInOrder();
    void stageRequestingItselfIsBounded();
    void reentryGuardBoundsNesting();
    void settledActionsFollowTheLastStage();
};

using Stage = RefreshChain::Stage;

// Without an open Scope a request is drained straight away, so the stage callback has already run
// when request returns.
void TstRiskChain::runsAtOnceWithoutScope()
{
    std::vector<Stage> ran;
    RefreshChain chain([&](Stage s) { ran.push_back(s); });
    chain.request(RefreshChain::NtChange);
    QCOMPARE(ran, std::vector<Stage>{RefreshChain::NtChange});
}

void TstRiskChain::scopeCoalescesAndOrders()
{
    std::vector<Stage> ran;
    RefreshChain chain([&](Stage s) { ran.push_back(s); });
    {
        // While any Scope is alive, requests only mark stages pending: four requests here, one
        // naming two stages ORed together, name three distinct stages and run none of them.
        const RefreshChain::Scope scope(chain);
        chain.request(RefreshChain::IntegratedRefresh);
        chain.request(RefreshChain::AgeRefresh);
        chain.request(RefreshChain::AgeRefresh | RefreshChain::NuchalRefresh);
        chain.request(RefreshChain::IntegratedRefresh);
        QVERIFY(ran.empty());
    }
    // The drain runs each pending stage once in the chain's own stage order, not in request order:
    // AgeRefresh was asked second but runs first, and IntegratedRefresh was asked twice but runs
    // once, so runs() counts 3.
    const std::vector<Stage> expected{RefreshChain::AgeRefresh, RefreshChain::NuchalRefresh, RefreshChain::IntegratedRefresh};
    QCOMPARE(ran, expected);
    QCOMPARE(chain.runs(), 3);
}

void TstRiskChain::nestedScopesDrainOnceAtTheEnd()
{
    std::vector<Stage> ran;
    RefreshChain chain([&](Stage s) { ran.push_back(s); });
    {
        const RefreshChain::Scope outer(chain);
        {
            const RefreshChain::Scope inner(chain);
            chain.request(RefreshChain::SerumIntegration);
        }
        // Ending the inner scope drains nothing while the outer one is open; the second request
        // for the same stage merges with the first, so a single run follows when the outer scope
        // ends.
        QVERIFY(ran.empty());
        chain.request(RefreshChain::SerumIntegration);
    }
    QCOMPARE(ran, std::vector<Stage>{RefreshChain::SerumIntegration});
}

void TstRiskChain::stageRequestsFollowInOrder()
{
    // Each stage requests the next, and the last one asks for the first again once.
    std::vector<Stage> ran;
    bool again = true;
    // The callback must request from inside a stage, but the chain does not exist yet when the
    // lambda is built, so it reaches the chain through this pointer, set before the first request.
    RefreshChain* self = nullptr;
    RefreshChain chain([&](Stage s) {
        ran.push_back(s);
        if (s == RefreshChain::AgeRefresh)
            self->request(RefreshChain::NtChange);
        if (s == RefreshChain::NtChange)
            self->request(RefreshChain::NuchalRefresh);
        // The flag lets the last stage ask for the first only once; without it the three stages
        // would keep requesting each other until the drain's run limit stopped them.
        if (s == RefreshChain::NuchalRefresh && again) {
            again = false;
            self->request(RefreshChain::AgeRefresh);
        }
    });
    self = &chain;
    chain.request(RefreshChain::AgeRefresh);
    const std::vector<Stage> expected{RefreshChain::AgeRefresh, RefreshChain::NtChange, RefreshChain::NuchalRefresh,
                                      RefreshChain::AgeRefresh, RefreshChain::NtChange, RefreshChain::NuchalRefresh};
    QCOMPARE(ran, expected);
    // A stage requested during the drain runs after the current one, even an earlier stage that
    // has already run; ending after two full passes leaves loopStopped false.
    QVERIFY(!chain.loopStopped());
}

void TstRiskChain::stageRequestingItselfIsBounded()
{
    int runs = 0;
    RefreshChain* self = nullptr;
    RefreshChain chain([&](Stage) {
        ++runs;
        self->request(RefreshChain::SerumIntegration);
    });
    self = &chain;
    // Each run asks for the same stage again, so the drain only ends after kMaxRunsPerDrain runs;
    // the chain then logs this warning, which ignoreMessage expects so it does not fail the test,
    // sets loopStopped and leaves the stage no longer pending.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("keep requesting each other")));
    chain.request(RefreshChain::SerumIntegration);
    QCOMPARE(runs, RefreshChain::kMaxRunsPerDrain);
    QVERIFY(chain.loopStopped());
    QVERIFY(!chain.pending(RefreshChain::SerumIntegration));
}

void TstRiskChain::reentryGuardBoundsNesting()
{
    int depth = 0;
    int deepest = 0;
    std::function<void()> rule = [&] {
        // The guard raises depth while it lives and converts to false on the call that would go
        // past 2, so the recursion stops at the third call; every guard puts depth back as it is
        // destroyed, leaving 0.
        const ReentryGuard guard(depth, 2);
        if (!guard)
            return;
        deepest = std::max(deepest, depth);
        rule();
    };
    rule();
    QCOMPARE(deepest, 2);
    QCOMPARE(depth, 0);
}

void TstRiskChain::settledActionsFollowTheLastStage()
{
    std::vector<int> order;
    RefreshChain* self = nullptr;
    RefreshChain chain([&](Stage s) {
        order.push_back(int(s));
        if (s == RefreshChain::SerumIntegration)
            self->request(RefreshChain::IntegratedRefresh);
    });
    self = &chain;
    {
        const RefreshChain::Scope scope(chain);
        chain.request(RefreshChain::SerumIntegration);
        // whenSettled actions wait for the outermost scope and run after the last stage, including
        // IntegratedRefresh requested by SerumIntegration during the drain, in the order they were
        // given; one given under the inner scope still waits for the outer.
        chain.whenSettled([&] { order.push_back(-1); });
        {
            const RefreshChain::Scope inner(chain);
            chain.whenSettled([&] { order.push_back(-2); });
        }
        QVERIFY(order.empty());
    }
    const std::vector<int> expected{int(RefreshChain::SerumIntegration), int(RefreshChain::IntegratedRefresh), -1, -2};
    QCOMPARE(order, expected);
    // Nothing deferred: at once.
    chain.whenSettled([&] { order.push_back(-3); });
    QCOMPARE(order.back(), -3);
}

QTEST_GUILESS_MAIN(TstRiskChain)
#include "tst_risk_chain.moc"
