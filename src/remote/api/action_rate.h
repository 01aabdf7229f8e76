#pragma once
// How fast one client may act: a bucket of `perSecond` actions that refills
// evenly, so a burst of that many is taken and a steady stream above it is not.
// The time is given by the caller (milliseconds from any fixed start).

#include <QHash>
#include <QString>

#include <cstdint>

namespace varnel::remote {

class ActionRate {
public:
    explicit ActionRate(int perSecond = 50) : m_perSecond(perSecond), m_tokens(perSecond * kScale) {}

    /// One action at `nowMs`: true when it may be taken.
    bool take(std::int64_t nowMs);

private:
    static constexpr std::int64_t kScale = 1000;  ///< tokens counted in thousandths
    std::int64_t m_perSecond;
    std::int64_t m_tokens;
    std::int64_t m_lastMs = -1;
};

/// One bucket per client address. Addresses no longer heard from are let go
/// when the table grows past `maxAddresses`, so a client cannot make it big.
class ActionRates {
public:
    ActionRates(int perSecond, int maxAddresses) : m_perSecond(perSecond), m_maxAddresses(maxAddresses) {}

    /// One action from `address` at `nowMs`: true when it may be taken.
    bool take(const QString &address, std::int64_t nowMs);
    int perSecond() const { return m_perSecond; }

private:
    int m_perSecond;
    int m_maxAddresses;
    QHash<QString, ActionRate> m_rates;
};

}  // namespace varnel::remote
