// What a machine in the real main window does with the view's notices and the main window's
// messages: the payout dialogs of a finished buy-in, the Bet Max sound, the lever, the
// object sounds, the buttons under the mouse, and what a replaced machine leaves running.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AllMachinesRun.h"
#include "DialogWatch.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "MachineScene.h"
#include "ObjectSounds.h"
#include "plat/msg.h"
#include "PlayerSettings.h"
#include "SlotDialogFixture.h"
#include "zMachineInfo.h"
#include "zSequenceDef.h"
#include "zSpriteButton.h"
#include "zSpriteDef.h"
#include "zStepHRTimeout.h"
#include "zStepNotify.h"
#include "zTimer.h"
#include "zTimerEx.h"
#include "zTimerListener.h"

namespace {

// Machine 26 on a record of the test's, recording the machine messages it is handled.
class RecordMachine : public zSlotMachine {
public:
    RecordMachine(zSlotMainWnd* w, const zMachineInfo* record) : zSlotMachine(w, record, 1) {}
    void MakeWin(std::int32_t, zReelSymbol* syms[3]) override {
        syms[0] = syms[1] = syms[2] = nullptr;
    }
    bool HandleCommand(int id, unsigned long w, long l) override {
        handled.push_back(id);
        return zSlotMachine::HandleCommand(id, w, l);
    }
    void SpinReels() override { ++spins; }
    std::vector<int> handled;
    int spins = 0;
};

class MachineCommands : public MachineScene {
protected:
    void SetUp() override {
        MachineScene::SetUp();
        record = *machineInfo(26);
        for (zSpriteDef** d = record.spriteDefs; *d; ++d)
            defs.push_back(*d);
    }
    // Installs a RecordMachine with the extra definitions given, and lets its buy-in end.
    RecordMachine* installRecord(std::vector<zSpriteDef*> extra = {}) {
        list = defs;
        list.insert(list.end(), extra.begin(), extra.end());
        list.push_back(nullptr);
        record.spriteDefs = list.data();
        auto* m = new RecordMachine(window, &record);
        window->setMachine(m, 26);
        window->installMachine(40, 100);
        EXPECT_EQ(window->machine(), m);
        EXPECT_TRUE(runUntilIdle());
        return m;
    }
    // Titles of the dialogs an action opens; Escape closes each one after 100 ms.
    std::vector<std::string> dialogsDuring(const std::function<void()>& act) {
        DialogWatch watch;
        zTimer timer(100, &watch, 0, true);
        for (int i = 1; i <= 3; ++i)
            keyAt(150 * i, plat::Key::Escape);
        act();
        run(600); // what no dialog took
        std::vector<std::string> titles;
        for (const std::string& t : watch.seen)
            if (titles.empty() || titles.back() != t)
                titles.push_back(t);
        return titles;
    }
    bool posted(short id) {
        const std::uint32_t msg = plat::Msg::App + static_cast<std::uint32_t>(id);
        plat::Message m;
        return plat::peekMessage(m, plat::Peek::NoRemove,
                                 plat::Filter{reinterpret_cast<plat::Window>(handle), msg, msg});
    }
    zSprite* sprite(int id) const { return view()->getContext()->findSprite(id); }

    zMachineInfo record{};
    std::vector<zSpriteDef*> defs;
    std::vector<zSpriteDef*> list;
};

using Titles = std::vector<std::string>;

TEST_F(MachineCommands, TheFirstFinishedBuyinsOfARunOfferThePayoutDialogs) {
    struct Case {
        const char* name;
        long highpay2; // -1: no number there
        long high;
        Titles first, second, third;
    } cases[] = {
        {"choice not settled", -1, 1, {"Select Payouts"}, {"Payouts Warning"}, {}},
        {"choice not settled, true payouts", 0, 0, {"Select Payouts"}, {}, {}},
        {"settled, high payouts", 1, 1, {"Payouts Warning"}, {}, {}},
        {"settled, true payouts", 1, 0, {}, {}, {}},
    };
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameState().payoutChoiceOffered = false;
        gameState().payoutWarningShown = false;
        if (c.highpay2 >= 0)
            setPlayerLong("option.highpay2", c.highpay2);
        else
            setPlayerString("option.highpay2", zString(""));
        setPlayerLong("skip highpay warn", 0);
        const Titles* want[] = {&c.first, &c.second, &c.third};
        for (const Titles* w : want) {
            // The choice may have switched the payouts: each finish reads the case's again.
            setPlayerLong("options.payouts.high", c.high);
            EXPECT_EQ(dialogsDuring([&] { m->FinishButtonAction(zSlotMachine::kCreditSoundId); }),
                      *w);
        }
    }
}

TEST_F(MachineCommands, InSimulationModeAFinishedBuyinAsksForTheRunInstead) {
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    setPlayerLong("option.highpay2", 0);
    allMachinesRun().active = true;
    gameState().payoutChoiceOffered = false;
    EXPECT_EQ(dialogsDuring([&] {
                  m->FinishButtonAction(zSlotMachine::kCreditSoundId);
                  EXPECT_TRUE(posted(4040));
              }),
              Titles{});
    EXPECT_FALSE(gameState().payoutChoiceOffered);
    allMachinesRun().active = false;
}

TEST_F(MachineCommands, BetMaxPlaysOneCoinSoundPerCoinItAdds) {
    // Bet One's and Bet Max's sounds as the buttons' definitions give them.
    zSequenceDef oneSound{}, maxSound{};
    for (zSequenceDef* s : {&oneSound, &maxSound})
        for (int i = 0; i < 15; ++i)
            s->items[i] = s->buttons[i] = 0xFFFF;
    oneSound.items[0] = 102;
    oneSound.items[1] = 103;
    maxSound.items[0] = 102;
    maxSound.items[1] = 77;
    maxSound.items[2] = 78;
    zSpriteDef one, max;
    one.id = zSlotMachine::kBetOneButton;
    one.soundSequence = &oneSound;
    max.id = zSlotMachine::kBetMaxButton;
    max.soundSequence = &maxSound;
    RecordMachine* m = installRecord({&one, &max});
    ASSERT_NE(m, nullptr);
    zSequenceDef& played = *view()->findDefinition(zSlotMachine::kBetMaxButton)->soundSequence;
    struct Case {
        int bet, credits;
        std::vector<int> items;
        int count;
    } cases[] = {
        {0, 40, {102, 103, 103, 103}, 4}, // three coins to the maximum
        {2, 40, {102, 103}, 2},
        {0, 2, {102, 103, 103}, 3}, // the credits give out first
        {3, 40, {102}, 1},          // nothing to add: the first sound alone
        {0, 0, {102}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bet " << c.bet << " credits " << c.credits);
        m->bet = c.bet;
        m->credits = c.credits;
        EXPECT_TRUE(m->OnButtonClick(zSlotMachine::kBetMaxButton));
        std::vector<int> items;
        for (int i = 0; i < 15 && played.items[i] != 0xFFFF; ++i)
            items.push_back(played.items[i]);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(played.count, c.count);
    }
    // The buttons wait for the sound; a busy machine takes no click.
    for (zSpriteDef** d = view()->definitions()->spriteDefs; *d; ++d)
        if ((*d)->id != -1)
            EXPECT_TRUE((*d)->flags & zSpriteDef::Disabled) << (*d)->id;
    m->busy = 1;
    EXPECT_FALSE(m->OnButtonClick(zSlotMachine::kBetMaxButton));
    m->busy = 0;
    // The Spin button spins at once; ids outside the four buttons only answer.
    EXPECT_TRUE(m->OnButtonClick(zSlotMachine::kSpinButton));
    EXPECT_EQ(m->spins, 1);
    EXPECT_TRUE(m->OnButtonClick(-1));
    EXPECT_TRUE(m->OnButtonClick(zSlotMachine::kLeverId));
    EXPECT_EQ(m->spins, 1);
}

TEST_F(MachineCommands, FinishedButtonSequencesCompleteTheirActions) {
    RecordMachine* m = installRecord();
    ASSERT_NE(m, nullptr);
    m->FinishButtonAction(zSlotMachine::kBetMaxButton);
    m->FinishButtonAction(zSlotMachine::kSpinButton);
    EXPECT_EQ(m->spins, 2);
    m->spinning = 1; // already spinning: no second spin
    m->FinishButtonAction(zSlotMachine::kSpinButton);
    m->FinishButtonAction(zSlotMachine::kBetMaxButton);
    EXPECT_EQ(m->spins, 2);
    m->spinning = 0;
    // The lever's finished pull spins too.
    m->OnSpriteNotify(zSlotMachine::kLeverId);
    EXPECT_EQ(m->spins, 3);
}

TEST_F(MachineCommands, TheLeversPullGreysTheCommandsAndPlaysItsSound) {
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    m->credits = 39;
    m->bet = 1;
    view()->enableButtons(true);
    ASSERT_TRUE(isMenuCommandEnabled(window, 4001));
    // Any other picture sequence may run and changes nothing.
    EXPECT_TRUE(m->OnImageSequence(0x4034));
    EXPECT_TRUE(isMenuCommandEnabled(window, 4001));
    EXPECT_EQ(gameState().currentSound, 0);

    EXPECT_TRUE(m->OnImageSequence(zSlotMachine::kLeverId));
    for (int id : {4001, 4002, 4003, 4004, 4050, 4006})
        EXPECT_FALSE(isMenuCommandEnabled(window, id)) << id;
    for (int id : {0x4031, 0x400B, 0x4008, 0x400A, 0x4009})
        EXPECT_EQ(dynamic_cast<zSpriteButton*>(sprite(id))->getState(), 3) << id;
    EXPECT_TRUE(view()->findDefinition(zSlotMachine::kLeverId)->flags & zSpriteDef::Disabled);
    // The lever's sound is the current object sound, once.
    const int sound = gameState().currentSound;
    EXPECT_NE(sound, 0);
    ASSERT_NE(gameState().runningSounds, nullptr);
    EXPECT_EQ(*gameState().runningSounds, std::vector<int>{sound});
}

TEST_F(MachineCommands, ObjectSoundsReplaceEachOtherAndStopOnRequest) {
    ASSERT_NE(gameState().mixer, nullptr);
    std::vector<int>& running = *gameState().runningSounds;
    window->sendUserMessage(4046, 103, 0);
    const int first = gameState().currentSound;
    EXPECT_NE(first, 0);
    EXPECT_EQ(running, std::vector<int>{first});
    // A second one stops the first.
    window->sendUserMessage(4046, 102, 0);
    const int second = gameState().currentSound;
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(running, std::vector<int>{second});
    window->sendUserMessage(4047, 0, 0);
    EXPECT_EQ(gameState().currentSound, 0);
    EXPECT_TRUE(running.empty());
    // A sound of another library; a record that is no sound plays nothing.
    playObjSound(dataFilePath("leftrite.obl"), 0, false);
    EXPECT_EQ(gameState().currentSound, 0);
    // While the game is in the background nothing plays, and what played has stopped.
    window->sendUserMessage(4046, 103, 0);
    ASSERT_FALSE(running.empty());
    gameState().appActive = false;
    window->sendUserMessage(4046, 103, 0);
    EXPECT_EQ(gameState().currentSound, 0);
    EXPECT_TRUE(running.empty());
    gameState().appActive = true;
    // A stopped sound's id is not stopped again: it may name another sound by then.
    window->sendUserMessage(4046, 103, 0);
    const int third = gameState().currentSound;
    running.clear();
    window->sendUserMessage(4047, 0, 0);
    EXPECT_EQ(gameState().currentSound, 0);
    EXPECT_NE(third, 0);
}

TEST_F(MachineCommands, ClickButtonPressesASpriteAsTheMouseWould) {
    RecordMachine* m = installRecord();
    ASSERT_NE(m, nullptr);
    m->bet = 1;
    view()->enableButtons(true);
    // The lever's pull starts, and its end spins the reels.
    m->ClickButton(zSlotMachine::kLeverId);
    ASSERT_NE(view()->pictureSequences(), nullptr);
    EXPECT_FALSE(isMenuCommandEnabled(window, 4003));
    EXPECT_TRUE(runUntilIdle());
    EXPECT_EQ(m->spins, 1);
    // A sprite that is no definition of the view is not pressed.
    m->ClickButton(zSlotMachine::kBigWinSignId);
    EXPECT_EQ(view()->pictureSequences(), nullptr);
}

TEST_F(MachineCommands, ButtonsAreFoundByTheirPictures) {
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    for (int id : {0x4031, 0x400B, 0x4008, 0x400A, 0x4009}) {
        SCOPED_TRACE(id);
        zSprite* b = sprite(id);
        ASSERT_NE(b, nullptr);
        const zPoint at = b->getPosition();
        const zSize size = b->getSize();
        EXPECT_EQ(m->ButtonAtPoint(at), id);
        EXPECT_EQ(m->ButtonAtPoint(zPoint(at.x + size.width - 1, at.y + size.height - 1)), id);
        EXPECT_NE(m->ButtonAtPoint(zPoint(at.x + size.width - 1, at.y + size.height)), id);
        EXPECT_NE(m->ButtonAtPoint(zPoint(at.x - 1, at.y)), id);
    }
    EXPECT_EQ(m->ButtonAtPoint(zPoint(10, 10)), 0);
}

TEST_F(MachineCommands, AFinishedBlinkGivesTheFeatureSpriteItsFrontPriority) {
    zSpriteDef feature;
    feature.id = zSlotMachine::kFeatureSpriteId;
    feature.priority = 5;
    feature.frontPriority = 33;
    RecordMachine* m = installRecord({&feature});
    ASSERT_NE(m, nullptr);
    zSprite* s = sprite(zSlotMachine::kFeatureSpriteId);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPriority(), 5);
    m->OnSpriteNotify(zSlotMachine::kFeatureBlinkId);
    EXPECT_EQ(s->getPriority(), 33);
}

TEST_F(MachineCommands, AReplacedMachineLeavesNothingRunningForTheNext) {
    RecordMachine* old = installRecord();
    ASSERT_NE(old, nullptr);
    zSpriteContext* context = view()->getContext();
    // A win count, a big-win flash and a coin tick under way, as their steps make them.
    auto* win = new zSequence(context, 16435, window, 4045);
    win->append(new zStepHRTimeout(200));
    win->append(new zStepNotify(window, 4048, 1));
    win->start(zString(""));
    auto* big = new zSequence(context, 0x4052, window, 4045);
    big->append(new zStepHRTimeout(200));
    big->append(new zStepNotify(window, 4053, 0));
    big->start(zString(""));
    auto* coins = new zTimerEx(70, window, 4020, false, 0, context, -1);
    old->winSequence = win;
    old->bigWinSequence = big;
    old->cashOutSequence = coins;

    // The next machine comes as the selection brings it: the old one is deleted first.
    auto* next = new RecordMachine(window, &record);
    window->setMachine(nullptr, 0);
    delete old;
    window->setMachine(next, 26);
    window->installMachine(40, 100);
    ASSERT_TRUE(runUntilIdle());
    run(1000);
    for (int id : {4048, 4049, 4053, 4020})
        EXPECT_EQ(std::count(next->handled.begin(), next->handled.end(), id), 0) << id;
    // (ASan: each sequence was deleted exactly once.)
}

} // namespace
