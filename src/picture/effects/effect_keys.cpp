#include "picture/effects/effect_keys.h"

#include "app/model/model_catalogue.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace varnel::picture {

TEffectKeys::TEffectKeys(app::RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TEffectKeys"));
    QWidget *region = context.host.region(app::Region::EffectKeys);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    qobject_cast<QBoxLayout *>(region->layout())->addLayout(grid);
    auto *label = new QLabel(QStringLiteral("Effect Keys:"), region);
    label->setObjectName(QStringLiteral("labelEffectKeys"));
    grid->addWidget(label, 0, 0, 1, 4);
    for (int k = 1; k <= kKeys; ++k) {
        auto *key = new QPushButton(QStringLiteral("Key %1").arg(k), region);
        key->setObjectName(QStringLiteral("buttonEffectKey%1").arg(k));
        key->setCheckable(true);
        auto *edit = new QPushButton(QStringLiteral("Edit"), region);
        edit->setObjectName(QStringLiteral("buttonEffectEdit%1").arg(k));
        edit->setToolTip(QStringLiteral("Edit effect key %1").arg(k));
        edit->setMaximumWidth(38);
        const int row = 1 + (k - 1) % 6;
        const int column = ((k - 1) / 6) * 2;
        grid->addWidget(key, row, column);
        grid->addWidget(edit, row, column + 1);
        m_keys[std::size_t(k - 1)] = key;
        m_edits[std::size_t(k - 1)] = edit;
    }
}

void TEffectKeys::applyModel(int model)
{
    for (int k = 1; k <= kKeys; ++k) {
        key(k)->setVisible(app::effectSelectShown(model, k));
        edit(k)->setVisible(app::effectEditShown(model, k));
    }
}

}  // namespace varnel::picture
