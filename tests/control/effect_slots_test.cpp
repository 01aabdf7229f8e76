// The effect model without a window: when an edit reaches the device (the
// slot-send rule), the order a slot is loaded in and a key press as the exact
// text on the wire, where each device report is stored, the key matched after
// a full query, and the presets kept for the settings file.
#include "control/effect_slots.h"
#include "support/fake_device.h"

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::control;
using namespace varnel::test;

namespace {

std::string joined(const std::vector<std::string> &writes)
{
    std::string out;
    for (const std::string &w : writes)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

struct Slots : ::testing::Test {
    FakeDevice device;
    TEffectSlots model{device.driver};
    std::vector<NotificationHub::Subscription> feed = model.follow(device.hub);

    void receive(Reg reg, std::uint32_t value) { device.receive(report(reg, value)); }
    std::string sent() { return joined(device.take()); }
};

/// The start-up preset as sent in load order.
const char *const kDefaultLoad = "20ED 128ea 128eb 128ec 128ed 128ee 128ef 255eg 255eh 0ei 0ej 0eO 0EO 10Eo 0EC 10Ec 0es";

}  // namespace

// Every combination of the four conditions: only all four together keep an
// edit in the slot.
TEST_F(Slots, SlotSendRuleTruthTable)
{
    for (int row = 0; row < 16; ++row) {
        const bool button7 = row & 1;
        const bool running = row & 2;
        const bool editing7 = row & 4;
        const bool otherThanLoaded = row & 8;
        FakeDevice d;
        TEffectSlots s(d.driver);
        auto f = s.follow(d.hub);
        d.receive(report(Reg::EFFON, 0));
        s.select(8);
        s.loadUserKeyIfIdle(8);
        s.select(otherThanLoaded ? 9 : 8);
        d.receive(report(Reg::EFFBTN, button7 ? 7 : 3));
        d.receive(report(Reg::EFFON, running ? 1 : 0));
        d.receive(report(Reg::EFFINDEX, editing7 ? 7 : 3));
        d.clearSent();

        const bool expected = !(button7 && running && editing7 && otherThanLoaded);
        EXPECT_EQ(s.maySend(), expected) << "row " << row;
        s.edit(Reg::EFFPA, 77);
        EXPECT_EQ(joined(d.take()), expected ? "77ea" : "") << "row " << row;
        EXPECT_EQ(s.slot(s.currentSlot()).get(Reg::EFFPA), 77u) << "the slot keeps the edit, row " << row;
    }
}

TEST_F(Slots, StartUpPresetAndLoadOrder)
{
    const EffectSlot d = EffectSlot::defaults();
    EXPECT_EQ(d.type, std::uint32_t(kEffectCut));
    EXPECT_EQ(d.savedDuration, 20u);
    EXPECT_EQ(d.savedMaskHSize, 128u);
    EXPECT_EQ(d.savedMaskVSize, 128u);
    model.resetDefaults();
    EXPECT_EQ(sent(), kDefaultLoad);
    EXPECT_EQ(model.currentSlot(), 1);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(model.slot(n), d) << "slot " << n;
}

// Selecting key 9 while nothing runs loads all seventeen registers in order;
// while an effect started from key 8 runs, it only selects memory 7.
TEST_F(Slots, UserKeyPressOnTheWire)
{
    receive(Reg::EFFON, 0);
    model.setKeyType(9, kEffectFade);
    model.select(9);
    EXPECT_TRUE(model.loadUserKeyIfIdle(9));
    EXPECT_EQ(sent(), std::string("7EI 1EF ") + kDefaultLoad);
    EXPECT_EQ(model.loadedSlot(), 9);

    model.select(8);
    model.loadUserKeyIfIdle(8);
    device.clearSent();
    receive(Reg::EFFBTN, 7);
    receive(Reg::EFFINDEX, 7);
    receive(Reg::EFFON, 1);
    model.select(9);
    EXPECT_FALSE(model.loadUserKeyIfIdle(9));
    EXPECT_EQ(sent(), "7EI");
    EXPECT_EQ(model.loadedSlot(), 8);
    model.edit(Reg::EFFPB, 40);
    model.edit(Reg::EFFDUR, 35);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(model.slot(9).get(Reg::EFFPB), 40u);
    EXPECT_EQ(model.slot(9).get(Reg::EFFDUR), 35u);
}

TEST_F(Slots, DeviceKeyPressSendsOnlyItsMemory)
{
    model.select(3);
    EXPECT_FALSE(model.loadUserKeyIfIdle(3));
    EXPECT_EQ(sent(), "3EI");
    EXPECT_EQ(model.currentSlot(), 3);
}

TEST_F(Slots, TypeChangeOfADeviceKeySendsTheTypeItsDefaultsAndTheSlot)
{
    model.select(2);
    device.clearSent();
    model.setKeyType(2, kEffectPip);
    ASSERT_TRUE(model.typeChangeConcernsDevice(2));
    model.sendTypeChange(2);
    EXPECT_EQ(sent(), "2EI 3EF 20ED 128ea 128eb 128ec 128ed 0ee 0ef 0eg 0eh 0ei 0ej 0eO 0EO 10Eo 0EC 10Ec 0es");
    model.setKeyType(2, kEffectTitle);
    model.sendTypeChange(2);
    EXPECT_EQ(model.slot(2).get(Reg::EFFPE), 128u);  // the intensity of a title

    // A user key only selects memory 7 (its slot is loaded by the key press).
    model.select(10);
    device.clearSent();
    model.setKeyType(10, kEffectTitle);
    model.sendTypeChange(10);
    EXPECT_EQ(sent(), "7EI");
    // Neither current nor the edited memory: nothing concerns the device.
    EXPECT_FALSE(model.typeChangeConcernsDevice(5));
}

TEST_F(Slots, ReportsAreStoredByTheEditedMemory)
{
    receive(Reg::EFFINDEX, 4);
    receive(Reg::EFFPC, 90);
    receive(Reg::EFFDUR, 33);
    EXPECT_EQ(model.slot(4).get(Reg::EFFPC), 90u);
    EXPECT_EQ(model.slot(4).get(Reg::EFFDUR), 33u);
    EXPECT_EQ(model.slot(TEffectSlots::kCurrentEffectSlot).get(Reg::EFFPC), 90u);

    // Memory 7: the current user slot takes all but the duration and the border option.
    model.select(11);
    receive(Reg::EFFINDEX, 7);
    receive(Reg::EFFPC, 60);
    receive(Reg::EFFDUR, 44);
    receive(Reg::EFFOPT, 2);
    receive(Reg::EFFNOSCAL, 1);
    EXPECT_EQ(model.slot(11).get(Reg::EFFPC), 60u);
    EXPECT_EQ(model.slot(11).get(Reg::EFFDUR), 20u);
    EXPECT_EQ(model.slot(11).get(Reg::EFFOPT), 0u);
    EXPECT_EQ(model.slot(11).get(Reg::EFFNOSCAL), 1u);
    const EffectSlot &current = model.slot(TEffectSlots::kCurrentEffectSlot);
    EXPECT_EQ(current.get(Reg::EFFDUR), 44u);
    EXPECT_EQ(current.get(Reg::EFFOPT), 2u);
    EXPECT_EQ(model.slot(4).get(Reg::EFFPC), 90u);

    // Memory 7 reported while a device key is current: its mirror stays.
    model.select(2);
    receive(Reg::EFFPA, 5);
    EXPECT_EQ(model.slot(2).get(Reg::EFFPA), 128u);
    EXPECT_EQ(model.slot(11).get(Reg::EFFPA), 128u);
    EXPECT_EQ(model.slot(TEffectSlots::kCurrentEffectSlot).get(Reg::EFFPA), 5u);
}

TEST_F(Slots, EffectReportGivesTheActiveDeviceKeyItsType)
{
    receive(Reg::EFFBTN, 5);
    receive(Reg::EFFECT, kEffectTitle);
    EXPECT_EQ(model.keyType(5), std::uint32_t(kEffectTitle));
    EXPECT_EQ(model.slot(TEffectSlots::kCurrentEffectSlot).type, std::uint32_t(kEffectTitle));
    EXPECT_EQ(model.activeKey(), 5);
    receive(Reg::EFFBTN, 7);
    receive(Reg::EFFECT, kEffectPip);
    EXPECT_EQ(model.keyType(5), std::uint32_t(kEffectTitle));
    EXPECT_EQ(model.activeKey(), 0);  // no user key loaded yet
}

TEST_F(Slots, HoldingAndOneToOnePutValuesAside)
{
    model.select(7);
    model.edit(Reg::EFFDUR, 35);
    model.setHolding(true);
    model.setHolding(false);
    model.setOneToOne(true, true);
    model.setOneToOne(true, false);
    model.setOneToOne(false, true);
    EXPECT_EQ(sent(), "7EI 35ED 255ED 35ED 0ec 128ec 0ed");
    EXPECT_EQ(model.slot(7).savedMaskVSize, 128u);
}

TEST_F(Slots, RequeryAsksForKeySevensRegistersByTheirCodes)
{
    model.requery();
    EXPECT_EQ(sent(), "7EI EF ED ea eb ec ed ee ef eg eh ei ej eO EO Eo EC Ec es");
}

// After a full query the first user key equal to the device's current effect
// in every register is the one matched.
TEST_F(Slots, MatchingUserKey)
{
    EXPECT_FALSE(model.matchingUserKey());
    model.select(9);
    model.setKeyType(9, kEffectFade);
    model.edit(Reg::EFFDUR, 15);
    model.select(10);
    model.setKeyType(10, kEffectFade);
    model.edit(Reg::EFFDUR, 15);
    receive(Reg::EFFINDEX, 0);
    const EffectSlot nine = model.slot(9);
    receive(Reg::EFFECT, nine.type);
    for (Reg r : kSlotRegisters)
        receive(r, nine.get(r));
    EXPECT_EQ(model.matchingUserKey(), 9);
    receive(Reg::EFFPJ, 1);
    EXPECT_FALSE(model.matchingUserKey());
}

TEST_F(Slots, PresetsRoundTripAndFollowEveryChange)
{
    std::array<app::EffectPreset, 6> settings{};
    settings[2].EFFECT = kEffectPip;
    settings[2].EFFDUR = 255;
    settings[2].EFFP[2] = 0;  // 1:1
    settings[2].EFFNOSCAL = true;
    model.loadPresets(settings);
    EXPECT_EQ(model.presets(), settings);
    const EffectSlot &nine = model.slot(9);
    EXPECT_EQ(nine.savedDuration, 20u);
    EXPECT_EQ(nine.savedMaskHSize, 128u);

    std::array<app::EffectPreset, 6> kept{};
    model.keepPresetsIn(&kept);
    EXPECT_EQ(kept, settings);
    model.select(12);
    model.edit(Reg::EFFPF, 12);
    model.setKeyType(12, kEffectTitle);
    EXPECT_EQ(kept[5].EFFP[5], 12);
    EXPECT_EQ(kept[5].EFFECT, int(kEffectTitle));
    EXPECT_EQ(kept, model.presets());
}

TEST(EffectTypes, AnimationsOfferedAndFallback)
{
    EXPECT_TRUE(animationOffered(kEffectCut, 0));
    EXPECT_FALSE(animationOffered(kEffectCut, 1));
    EXPECT_FALSE(animationOffered(kEffectFade, 0));
    EXPECT_TRUE(animationOffered(kEffectFade, 1));
    for (std::uint32_t type : {kEffectTitle, kEffectPip}) {
        EXPECT_TRUE(animationOffered(type, 0));
        EXPECT_TRUE(animationOffered(type, 1));
        EXPECT_EQ(fallbackAnimation(type), 0u);
    }
    EXPECT_EQ(fallbackAnimation(kEffectFade), 1u);
    EXPECT_STREQ(effectCaption(kEffectPip), "PiP");
    EXPECT_STREQ(effectCaption(9), "");
}
