#pragma once
// The effect slots live with the operator actions (control/effect_slots.h); the
// effects windows name them in their own namespace.

#include "control/effect_slots.h"

namespace varnel::picture {

using control::EffectType;
using control::kEffectCut;
using control::kEffectFade;
using control::kEffectTitle;
using control::kEffectPip;
using control::kEffectTypeCount;
using control::effectCaption;
using control::hasDuration;
using control::animationOffered;
using control::fallbackAnimation;
using control::kSlotRegisters;
using control::slotField;
using control::EffectSlot;
using control::TEffectSlots;

}  // namespace varnel::picture
