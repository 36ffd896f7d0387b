// The cabinet, the start and the commands of a machine installed in the real main window:
// which buttons may be pressed, the sprites the cabinet is made of, the buy-in and a start
// that fails.
#include <algorithm>
#include <string>
#include <vector>

#include "DialogWatch.h"
#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "MachineScene.h"
#include "plat/msg.h"
#include "PlayerSettings.h"
#include "SlotDialogFixture.h"
#include "zBitMap.h"
#include "zMachineInfo.h"
#include "zObjFile.h"
#include "zSequenceDef.h"
#include "zSpriteButton.h"
#include "zSpriteDef.h"
#include "zTimer.h"
#include "zTimerListener.h"

namespace {

class MachineCabinet : public MachineScene {
protected:
    zSprite* sprite(int id) const { return view()->getContext()->findSprite(id); }
    zSpriteButton* button(int id) const { return dynamic_cast<zSpriteButton*>(sprite(id)); }
};

TEST(LogoFrame, MapsSideArtToLogosAndRepeatsAfterFifty) {
    struct Case {
        int index, logo;
    } cases[] = {{0, 70},   {1, 70},  {2, 71},  {8, 74},   {9, 75},  {33, 91}, {45, 99},
                 {49, 101}, {50, 70}, {57, 74}, {99, 101}, {-1, -1}, {100, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(zSlotMachine::logoFrame(c.index), c.logo) << c.index;
    EXPECT_EQ(zSlotMachine::logoFrame(57), zSlotMachine::logoFrame(7));
}

TEST_F(MachineCabinet, ButtonsFollowCreditsBetAndSpin) {
    zSlotMachine* m = installAndSettle(26, 40, 100); // PUFR3CM: three coins, one line
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->maxBet, 3);
    struct Case {
        const char* name;
        int credits, bet;
        bool spinning, busy;
        bool betOne, betMax, spin, cashOut;
    } cases[] = {
        {"no credits", 0, 0, false, false, false, false, false, true},
        {"one credit, one coin bet", 1, 1, false, false, true, false, true, true},
        {"two credits, one coin bet", 2, 1, false, false, true, true, true, true},
        {"full bet", 5, 3, false, false, false, true, true, true},
        {"spinning", 5, 1, true, false, false, false, false, false},
        {"cashing out", 5, 1, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->credits = c.credits;
        m->bet = c.bet;
        m->spinning = c.spinning;
        m->busy = c.busy;
        EXPECT_EQ(m->IsButtonEnabled(zSlotMachine::kBetOneButton), c.betOne);
        EXPECT_EQ(isMenuCommandEnabled(window, 4001), c.betOne);
        EXPECT_EQ(m->IsButtonEnabled(zSlotMachine::kBetMaxButton), c.betMax);
        EXPECT_EQ(isMenuCommandEnabled(window, 4002), c.betMax);
        // Bet Max shows its rule on its button.
        EXPECT_EQ(button(zSlotMachine::kBetMaxButton)->getState(), c.betMax ? 1 : 3);
        EXPECT_EQ(m->IsButtonEnabled(zSlotMachine::kSpinButton), c.spin);
        EXPECT_EQ(m->IsButtonEnabled(zSlotMachine::kLeverId), c.spin);
        EXPECT_EQ(isMenuCommandEnabled(window, 4003), c.spin);
        EXPECT_EQ(m->IsButtonEnabled(zSlotMachine::kCashOutButton), c.cashOut);
        EXPECT_EQ(isMenuCommandEnabled(window, 4004), c.cashOut);
        EXPECT_TRUE(m->IsButtonEnabled(zSlotMachine::kOverlayButton));
        EXPECT_FALSE(m->IsButtonEnabled(0x4014));
    }
    m->spinning = 0;
    m->busy = 0;
}

TEST_F(MachineCabinet, BetMaxByCommandNeedsItsMenuCommand) {
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    // The button rule allows it; the greyed menu command does not.
    m->credits = 40;
    ASSERT_TRUE(m->IsButtonEnabled(zSlotMachine::kBetMaxButton));
    enableMenuCommand(window, 4002, false);
    const std::int32_t before = m->bet;
    EXPECT_TRUE(m->HandleCommand(4002, 0, 0));
    EXPECT_EQ(m->bet, before);
    EXPECT_EQ(m->winSequence, nullptr);
}

TEST_F(MachineCabinet, CommandsAnswerAsTheirTableSays) {
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    // Answered (true) also where the condition stops them; the coin tick and unknown ids not.
    m->busy = 1;
    for (int id :
         {4001, 4034, 4002, 4036, 4003, 4035, 4004, 4033, 4010, 4011, 4013, 4048, 4049, 4053, 4054})
        EXPECT_TRUE(m->HandleCommand(id, 0, 0)) << id;
    m->busy = 0;
    for (int id : {4044, 4100, 0, -1})
        EXPECT_FALSE(m->HandleCommand(id, 0, 0)) << id;
    // The id is read as 16 bits: 4032 + 65536 is 4032.
    EXPECT_TRUE(m->HandleCommand(4032 + 65536, 0, 0));
}

TEST_F(MachineCabinet, BigWinSignAndOverlayShowAndHide) {
    zSlotMachine* m = installAndSettle(26, 40, 100);
    ASSERT_NE(m, nullptr);
    zSprite* sign = sprite(zSlotMachine::kBigWinSignId);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->isVisible());
    EXPECT_TRUE(m->HandleCommand(4053, 0, 0));
    EXPECT_TRUE(sign->isVisible());
    EXPECT_TRUE(m->HandleCommand(4054, 0, 0));
    EXPECT_FALSE(sign->isVisible());

    zSprite* overlay = sprite(zSlotMachine::kOverlayId);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    // The overlay button is a click away: each press toggles the overlay.
    for (bool shown : {true, false, true}) {
        clickSprite(zSlotMachine::kOverlayButton);
        pump();
        EXPECT_EQ(overlay->isVisible(), shown);
    }
}

// What LoadCabinet lays out for machines of 1, 3, 5 and 9 lines.
struct LayoutCase {
    const char* name;
    int machine;
    int lines;
    int badge; // the line-count badge's picture of "common.obl"
    int betMax;
};

class CabinetLayout : public MachineCabinet, public testing::WithParamInterface<LayoutCase> {};

TEST_P(CabinetLayout, MakesItsSpritesAtTheirPlaces) {
    const LayoutCase& c = GetParam();
    zSlotMachine* m = installAndSettle(c.machine, 20, 25);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->lineCount, c.lines);
    zObjFile* common = zSlotContext::commonLibrary();
    ASSERT_NE(common, nullptr);
    // The picture of a sprite is that record's: compare sizes with the record.
    auto sizeOf = [&](int record) {
        zBitMap* b = createResourceBitmap(common, record);
        const zSize s = b->getSize();
        b->free();
        return s;
    };
    struct Placed {
        int id, record, priority, x, y;
        bool shown;
    };
    std::vector<Placed> want = {
        {0x4014, 0, 1, 0, 0, true},
        {0x4030, 47, 40, 339, 661, true},
        {0x402E, 46, 2, 426, 624, true},
        {0x4017, 65, 40, 621, 369, true},
        {0x4032, c.badge, 30, 356, 330, true},
        {0x4050, 68, 30, 495, 35, false},
        {0x4051, 69, 30, 495, 2, false},
    };
    const int shortMarkers[5][2] = {{356, 375}, {356, 354}, {356, 396}, {356, 333}, {356, 417}};
    const int nineMarkers[9][2] = {{370, 379}, {370, 354}, {370, 404}, {370, 347}, {370, 411},
                                   {370, 372}, {370, 386}, {370, 397}, {370, 361}};
    if (c.lines > 1)
        for (int i = 0; i < c.lines; ++i) {
            const int* at = c.lines == 9 ? nineMarkers[i] : shortMarkers[i];
            want.push_back({0x4041 + i, (c.lines == 9 ? 10 : 5) + i, 40, at[0], at[1], false});
        }
    for (const Placed& p : want) {
        SCOPED_TRACE(p.id);
        zSprite* s = sprite(p.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPriority(), p.priority);
        EXPECT_EQ(s->getPosition().x, p.x);
        EXPECT_EQ(s->getPosition().y, p.y);
        EXPECT_EQ(s->isVisible(), p.shown);
        const zSize size = sizeOf(p.record);
        EXPECT_EQ(s->getSize().width, size.width);
        EXPECT_EQ(s->getSize().height, size.height);
    }
    // No marker beyond the machine's lines.
    EXPECT_EQ(sprite(0x4041 + (c.lines > 1 ? c.lines : 0)), nullptr);

    // The five buttons, Bet Max by the largest bet.
    struct Row {
        int id, record, x, command;
    } rows[] = {{0x4031, 19, 357, 4032},
                {0x400B, 20, 400, 4033},
                {0x4008, 21, 443, 4034},
                {0x400A, 22, 495, 4035},
                {0x4009, c.betMax, 605, 4036}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        zSpriteButton* b = button(r.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition().x, r.x);
        EXPECT_EQ(b->getPosition().y, 451);
        EXPECT_EQ(b->getPriority(), 50);
        EXPECT_EQ(b->getCommand(), r.command);
        EXPECT_EQ(b->message, r.command);
        EXPECT_EQ(b->notifyWindow, window);
        EXPECT_EQ(b->getSize().width, sizeOf(r.record).width);
        for (int state : {1, 2, 3})
            EXPECT_TRUE(b->hasStateImage(state)) << state;
    }

    // Meters: right-aligned digits with a pixel between them, in their areas.
    struct MeterCase {
        int id;
        zRect area;
    } meters[] = {{0x4029, zRect(526, 437, 573, 451)},
                  {0x4023, zRect(582, 437, 629, 451)},
                  {0x4022, zRect(638, 437, 657, 451)}};
    for (const MeterCase& mc : meters) {
        SCOPED_TRACE(mc.id);
        zGlyphSprite* g = meter(mc.id);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->getRect().left, mc.area.left);
        EXPECT_EQ(g->getRect().top, mc.area.top);
        EXPECT_EQ(g->getRect().right, mc.area.right);
        EXPECT_EQ(g->getRect().bottom, mc.area.bottom);
        EXPECT_EQ(g->alignment, zGlyphSprite::AlignRight);
        EXPECT_EQ(g->spacing, 1);
        EXPECT_EQ(g->getPriority(), 40);
    }

    // Side art from each half of its library, with the logos that go with them.
    zObjFile sides(dataFilePath("leftrite.obl"));
    const int half = sides.getNumObjects() / 2;
    ASSERT_GE(half, 1);
    zSprite* left = sprite(0x402A);
    zSprite* right = sprite(0x402C);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getPosition().x, 0);
    EXPECT_EQ(left->getPosition().y, 75);
    EXPECT_EQ(right->getPosition().x, 806);
    EXPECT_EQ(sprite(0x402B)->getPosition().x, -121);
    EXPECT_EQ(sprite(0x402D)->getPosition().x, 815);
    EXPECT_EQ(sprite(0x402D)->getPosition().y, 497);

    // Everything the cabinet made is the machine's, and leaves with it.
    for (int id : {0x4014, 0x4029, 0x4023, 0x4022, 0x402A, 0x400A, 0x4018})
        EXPECT_NE(std::find(m->spriteIds.begin(), m->spriteIds.end(), id), m->spriteIds.end())
            << id;
}

INSTANTIATE_TEST_SUITE_P(Lines, CabinetLayout,
                         testing::Values(LayoutCase{"one", 25, 1, 1, 24},
                                         LayoutCase{"three", 8, 3, 2, 25},
                                         LayoutCase{"five", 10, 5, 3, 26},
                                         LayoutCase{"nine", 50, 9, 4, 27}),
                         [](const auto& info) { return std::string(info.param.name); });

// A machine of the catalogue's machine 25 on a record of the test's: the start's failures
// come from what the record names.
class RecordMachine : public zSlotMachine {
public:
    RecordMachine(zSlotMainWnd* w, const zMachineInfo* record) : zSlotMachine(w, record, 1) {}
    void MakeWin(std::int32_t, zReelSymbol* syms[3]) override {
        syms[0] = syms[1] = syms[2] = nullptr;
    }
};

// Buy-in count-ups as the start asks for them.
class CountSpy : public RecordMachine {
public:
    using RecordMachine::RecordMachine;
    void CountUpCredits(std::int32_t from, std::int32_t to, std::int32_t ms) override {
        counts.push_back({from, to, ms, credits});
        RecordMachine::CountUpCredits(from, to, ms);
    }
    struct Count {
        std::int32_t from, to, ms, creditsThen;
    };
    std::vector<Count> counts;
};

class MachineStart : public MachineCabinet {
protected:
    void SetUp() override {
        MachineCabinet::SetUp();
        record = *machineInfo(25);
        defs.clear();
        for (zSpriteDef** d = record.spriteDefs; *d; ++d)
            defs.push_back(*d);
        defs.push_back(nullptr);
        record.spriteDefs = defs.data();
    }
    zMachineInfo record{};
    std::vector<zSpriteDef*> defs;
    zSpriteDef badPicture;
};

TEST_F(MachineStart, AStartShowsZerosAndTheBuyinCountsUpFromZero) {
    auto* m = new CountSpy(window, &record);
    window->setMachine(m, 25);
    window->installMachine(30, 100);
    ASSERT_EQ(window->machine(), m);
    EXPECT_TRUE(backend.messageBoxes().empty());
    // The start set the credits to 0; the buy-in counts from there to the buy-in.
    ASSERT_EQ(m->counts.size(), 1u);
    EXPECT_EQ(m->counts[0].from, 0);
    EXPECT_EQ(m->counts[0].to, 30);
    EXPECT_EQ(m->counts[0].ms, 1500);
    EXPECT_EQ(m->counts[0].creditsThen, 0);
    EXPECT_EQ(m->creditTarget, 30);
    EXPECT_EQ(credits(), 0);
    EXPECT_EQ(bet(), 0);
    EXPECT_FALSE(meterShown(zSlotMachine::kPaidMeter));
    // The buy-in's sound is the timed 1500 ms sequence of the common library.
    zSpriteDef* def = view()->findDefinition(zSlotMachine::kCreditSoundId);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->flags & zSpriteDef::TimedSound);
    EXPECT_FALSE(def->flags & 0x20u);
    EXPECT_TRUE(def->flags & zSpriteDef::FromCommonLibrary);
    EXPECT_EQ(def->soundSequence->count, 1500);
    ASSERT_NE(view()->soundSequence(), nullptr);
    EXPECT_EQ(view()->soundSequence()->getId(), zSlotMachine::kCreditSoundId);
    ASSERT_NE(view()->sequenceTimer(), nullptr);
    // The machine works on the view's copy of its record from the load on.
    EXPECT_EQ(m->info, view()->definitions());
    EXPECT_EQ(m->info->coinDropArea.left, 426);
    EXPECT_EQ(m->info->coinTrayArea.bottom, 675);
    // The buy-in is not over before its sound is: no payout offer yet, the meter counting.
    EXPECT_FALSE(gameState().payoutChoiceOffered);
    run(750);
    EXPECT_GT(credits(), 0);
    EXPECT_LT(credits(), 30);
    EXPECT_FALSE(gameState().payoutChoiceOffered);
    EXPECT_TRUE(runUntilIdle());
    EXPECT_EQ(credits(), 30);
    EXPECT_EQ(m->credits, 30);
    EXPECT_TRUE(gameState().payoutChoiceOffered);
    bool system = false;
    EXPECT_EQ(view()->getCursor(system), zWindow::CUR_ARROW);
}

TEST_F(MachineStart, MessageCountEndsTheBuyinAtOnce) {
    auto* m = new RecordMachine(window, &record);
    window->setMachine(m, 25);
    window->showWaitCursor();
    window->installMachine(30, 100);
    run(200);
    ASSERT_NE(m->countUpSequence, nullptr);
    ASSERT_LT(credits(), 30);
    EXPECT_TRUE(m->HandleCommand(4010, 0, 0));
    EXPECT_EQ(m->countUpSequence, nullptr);
    EXPECT_EQ(credits(), 30);
    EXPECT_EQ(m->credits, 30);
    ASSERT_NE(view()->soundSequence(), nullptr);
    EXPECT_FALSE(view()->soundSequence()->isRunning());
    EXPECT_EQ(view()->sequenceTimer(), nullptr);
    bool system = false;
    EXPECT_EQ(view()->getCursor(system), zWindow::CUR_ARROW);
    // Late ticks of the count change nothing; a second 4010 neither.
    EXPECT_TRUE(m->HandleCommand(4013, 0, 0));
    EXPECT_TRUE(m->HandleCommand(4010, 0, 0));
    EXPECT_EQ(m->credits, 30);
    EXPECT_TRUE(runUntilIdle());
}

TEST_F(MachineStart, WithoutItsSoundDefinitionTheBuyinIsNotAnswered) {
    auto* m = new RecordMachine(window, &record);
    window->setMachine(m, 25);
    m->coinValue = 100;
    m->creditTarget = 30;
    ASSERT_TRUE(m->StartMachine());
    zSpriteDef* def = view()->findDefinition(zSlotMachine::kCreditSoundId);
    ASSERT_NE(def, nullptr);
    def->id = 0x7001; // the definition is gone from the view's copy
    EXPECT_FALSE(m->HandleCommand(4008, 1, 0));
    EXPECT_EQ(m->countUpSequence, nullptr);
}

// A start that fails shows its box, leaves the arrow cursor and answers false, whatever made
// it fail; Select Machine then opens the machine dialog.
struct FailureCase {
    const char* name;
    const char* reelFile;    // null: the record's
    const char* libraryName; // null: the record's
    bool badPicture;         // a definition whose picture its library does not have
};

class FailedStart : public MachineStart, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailedStart, ReportsLeavesTheArrowAndSelectMachineStillWorks) {
    const FailureCase& c = GetParam();
    if (c.reelFile)
        record.reelFile = c.reelFile;
    if (c.libraryName)
        record.libraryName = c.libraryName;
    if (c.badPicture) {
        badPicture.id = 0x7002;
        badPicture.image = 4000;
        defs.insert(defs.begin(), &badPicture);
        record.spriteDefs = defs.data();
    }
    auto* m = new RecordMachine(window, &record);
    window->setMachine(m, 25);
    m->coinValue = 100;
    m->creditTarget = 30;
    // The machine dialog leaves the wait cursor for the start to end.
    window->showWaitCursor();
    EXPECT_FALSE(m->StartMachine());
    bool system = false;
    EXPECT_EQ(view()->getCursor(system), zWindow::CUR_ARROW);
    const auto boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Fatal error");
    EXPECT_EQ(boxes[0].text, "Failed to initialize the machine");

    // Select Machine is not ignored: its dialog opens (Escape closes it).
    DialogWatch watch;
    zTimer timer(100, &watch, 0, false);
    keyAt(200, plat::Key::Escape);
    EXPECT_TRUE(window->onCommand(4043, 0));
    EXPECT_NE(std::find(watch.seen.begin(), watch.seen.end(), "Select Machine"), watch.seen.end());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedStart,
    testing::Values(FailureCase{"reels_not_loaded", "slots/no-such-reels.txt", nullptr, false},
                    FailureCase{"no_machine_library", nullptr, "no-such-library.obl", false},
                    FailureCase{"picture_outside_library", nullptr, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
