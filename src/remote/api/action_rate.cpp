/*
 * A token bucket counted in thousandths: each millisecond adds perSecond thousandths, up to
 * perSecond whole tokens, and each action spends one token. ActionRates keeps one bucket per
 * address and clears the whole table once it passes maxAddresses.
 */
#include "remote/api/action_rate.h"

#include <algorithm>

namespace varnel::remote {

bool ActionRate::take(std::int64_t nowMs)
{
    if (m_lastMs >= 0 && nowMs > m_lastMs)
        m_tokens = std::min(m_perSecond * kScale, m_tokens + (nowMs - m_lastMs) * m_perSecond);
    if (m_lastMs < 0 || nowMs > m_lastMs)
        m_lastMs = nowMs;
    if (m_tokens < kScale)
        return false;
    m_tokens -= kScale;
    return true;
}

bool ActionRates::take(const QString &address, std::int64_t nowMs)
{
    if (m_rates.size() > m_maxAddresses)
        m_rates.clear();
    auto it = m_rates.find(address);
    if (it == m_rates.end())
        it = m_rates.insert(address, ActionRate(m_perSecond));
    return it->take(nowMs);
}

}  // namespace varnel::remote
