/*
 * Ties hub subscriptions to a QObject's lifetime. follow() finds or creates a keeper child of the
 * owner and stores the subscription handle there, so when Qt deletes the owner, the keeper and its
 * subscriptions go with it.
 */
#include "widgets/room/qt_subscriptions.h"

#include <vector>

namespace varnel::app {

namespace {

/// A child of the owner holding its subscriptions; it goes with the owner.
class SubscriptionKeeper final : public QObject {
public:
    static constexpr const char *kName = "qt_varnel_subscriptions";
    explicit SubscriptionKeeper(QObject *owner) : QObject(owner) { setObjectName(QLatin1String(kName)); }
    std::vector<NotificationHub::Subscription> subscriptions;
};

SubscriptionKeeper *keeperOf(QObject *owner)
{
    for (QObject *child : owner->children())
        if (auto *k = dynamic_cast<SubscriptionKeeper *>(child))
            return k;
    // An owner gets a keeper only when none is among its children, so every later follow() adds to
    // the same one.
    return new SubscriptionKeeper(owner);
}

}  // namespace

void follow(NotificationHub &hub, QObject *owner, EventId event, std::function<void()> fn, NotifyRank rank,
            std::string_view name)
{
    // The stored callback drops the sender and tag and calls `fn` with no arguments.
    keeperOf(owner)->subscriptions.push_back(
        hub.subscribe(event, [fn = std::move(fn)](TVRK_610_d &, int) { fn(); }, rank, name));
}

}  // namespace varnel::app
