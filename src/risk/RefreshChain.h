#pragma once
// Runs the risk refreshes that field changes request, once each and in chain order.
//
// The risk frames recompute through change rules: a field's change runs its rule, whose writes
// to other fields run theirs. The five refreshes at the end of that chain (age risks, nuchal
// change, nuchal risks, serum integration, integrated risks) are pure functions of the fields
// they read, so running each one once, after the rule that started the change has finished,
// gives the same fields as running it every time one of its inputs was written. While a scope
// is open, requests are only recorded; when the outermost scope closes, the pending refreshes
// run from the earliest stage on. A refresh that requests an earlier stage again (a write that
// changes one of that stage's inputs) is run again, up to a bound that stops a loop.
#include <functional>
#include <vector>

class RefreshChain {
public:
    enum Stage : unsigned {
        AgeRefresh = 1u << 0,
        NtChange = 1u << 1,
        NuchalRefresh = 1u << 2,
        SerumIntegration = 1u << 3,
        IntegratedRefresh = 1u << 4,
    };
    // Stage runs allowed in one drain before the rest is dropped as a loop.
    static constexpr int kMaxRunsPerDrain = 64;

    explicit RefreshChain(std::function<void(Stage)> runStage);

    // Records the request; runs it at once (with what follows from it) when no scope is open.
    void request(Stage s);
    void request(unsigned stages);

    // Runs `action` once the chain has settled: at once when nothing is deferred or running,
    // otherwise right after the outermost scope's drain (for what must follow the last write,
    // such as selecting the text of a field that the refreshes rewrite).
    void whenSettled(std::function<void()> action);

    // RAII: defers requests until the outermost scope closes.
    class Scope {
    public:
        explicit Scope(RefreshChain& chain);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RefreshChain& m_chain;
    };

    bool pending(Stage s) const { return (m_pending & s) != 0; }
    // Total stage runs since construction (for tests and the benchmark).
    long long runs() const { return m_runs; }
    // True when a drain stopped at kMaxRunsPerDrain.
    bool loopStopped() const { return m_loopStopped; }

private:
    void drain();

    std::function<void(Stage)> m_runStage;
    unsigned m_pending = 0;
    int m_depth = 0;
    bool m_draining = false;
    long long m_runs = 0;
    bool m_loopStopped = false;
    std::vector<std::function<void()>> m_settled;
};

// Bounds the nesting of one rule: a rule whose writes start it again runs nested at most
// `maxDepth` levels deep; deeper calls are skipped.
class ReentryGuard {
public:
    ReentryGuard(int& depth, int maxDepth)
        : m_depth(depth)
        , m_allowed(depth < maxDepth)
    {
        ++m_depth;
    }
    ~ReentryGuard() { --m_depth; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    explicit operator bool() const { return m_allowed; }

private:
    int& m_depth;
    bool m_allowed;
};
