#pragma once
// TEffectKeys: the middle of the switching column, "Effect Keys:" with the twelve
// effect keys and their edit buttons. Shows the keys of the connected model;
// what the keys do comes with the effect slots.

#include "app/room/room.h"

#include <QObject>

#include <array>

class QPushButton;

namespace varnel::picture {

class TEffectKeys : public QObject, public app::Room {
    Q_OBJECT
public:
    static constexpr int kKeys = 12;

    explicit TEffectKeys(app::RoomContext &context);

    void applyModel(int model) override;

    QPushButton *key(int k) const { return m_keys.at(std::size_t(k - 1)); }
    QPushButton *edit(int k) const { return m_edits.at(std::size_t(k - 1)); }

private:
    std::array<QPushButton *, kKeys> m_keys{};
    std::array<QPushButton *, kKeys> m_edits{};
};

}  // namespace varnel::picture
