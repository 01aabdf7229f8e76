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

}  // namespace varnel::remote
