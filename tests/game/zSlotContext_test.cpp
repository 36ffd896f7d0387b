// The cabinet view on the headless backend with the virtual clock, over the data tree the
// build makes, in both colour modes: loading and unloading a machine's cabinet, the layout
// for the window's size, hit testing, sound sequences on the fake audio device, picture
// sequences, the bankroll readout and the lever under real mouse input.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "GameScene.h"
#include "GameState.h"
#include "ObjFixture.h"
#include "plat/input.h"
#include "PlayerHost.h"
#include "PlayerSettings.h"
#include "PufrMachines.h"
#include "SharedLever.h"
#include "SoundFixture.h"
#include "TempDir.h"
#include "zBitMap.h"
#include "zError.h"
#include "zFSdir.h"
#include "zGlyphSprite.h"
#include "zMachineInfo.h"
#include "zMachineModule.h"
#include "zObjFile.h"
#include "zPalette.h"
#include "zPropertyList.h"
#include "zSequenceDef.h"
#include "zSlotContext.h"
#include "zSndMixer.h"
#include "zSoundPlayer.h"
#include "zSprite.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"
#include "zTimer.h"
#include "zTimerEx.h"
#include "zTimerManager.h"

namespace {

constexpr int kLeverId = 0x4016;
constexpr int kLogoId = 0x4034;
constexpr int kCreditId = 0x4001;
constexpr std::uint16_t kEnd = 0xFFFF;

// The host's player services as far as the view uses them: a current player.
struct StandInHost : PlayerHost {
    PlayerInfo player;
    std::vector<PlayerInfo*> list{&player};
    bool hasPlayer = true;
    void deletePlayer(const zString&) override {}
    PlayerInfo* findPlayer(const zString&) override { return nullptr; }
    PlayerInfo* currentPlayer() override { return hasPlayer ? &player : nullptr; }
    PlayerManager* playerManager() override { return nullptr; }
    const std::vector<PlayerInfo*>& players() override { return list; }
    bool onGameStart() override { return true; }
    void onGameEnd() override {}
    PlayerInfo* createPlayer(const zString&, int) override { return nullptr; }
    void selectPlayer(PlayerInfo*) override {}
    void onSessionEnd(zWindow*, int, const SessionTotals&) override {}
    void storeRecord(const PlayerRecord&) override {}
};

// Machine 25 with the hooks the view calls recorded. Its cabinet is the shared background
// and the digit table, without the machine's sprite buttons; its buttons follow the lever
// rule (a bet, not spinning).
struct TestMachine : PUFR2CM {
    TestMachine() : PUFR2CM(nullptr) {}
    void CreateButtons() override {}
    bool LoadCabinet() override {
        zSlotContext* view = gameState().cabinetView;
        Held cabinet(createResourceBitmap(zSlotContext::commonLibrary(), 0));
        auto* s = new zSprite(cabinet.get(), 1, zSlotContext::kCabinetId, zPoint(0, 0),
                              view->getContext());
        s->setVisible(true);
        LoadDigitImages();
        return true;
    }
    bool IsButtonEnabled(int id) override { return bet >= 1 && !spinning && id != 0; }
    bool OnButtonClick(int id) override {
        clicks.push_back(id);
        return true;
    }
    bool OnSpriteNotify(int id) override {
        notices.push_back(id);
        return true;
    }
    bool OnImageSequence(int id) override {
        pictureStarts.push_back(id);
        return true;
    }
    void FinishButtonAction(int id) override { finished.push_back(id); }
    // The sequences play as the test writes them (the machine fits its count sounds to its
    // coins, which is the machine's own test).
    bool PrepareSequence(zSpriteDef*) override { return true; }
    void SpinReels() override { ++spins; }
    int ButtonAtPoint(const zPoint& at) override {
        zSprite* b = button ? gameState().cabinetView->getContext()->findSprite(button) : nullptr;
        if (!b)
            return 0;
        const zRect r = b->getBounds();
        return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom ? button : 0;
    }
    long button = 0; // the id of the one sprite button the machine has, or 0
    bool SkipAnimations() override {
        ++skips;
        return true;
    }
    std::vector<int> clicks, notices, pictureStarts, finished;
    int spins = 0;
    int skips = 0;
};

// The view with the picture steps it is sent recorded, with their time.
struct RecordingView : zSlotContext {
    using zSlotContext::zSlotContext;
    bool onUserMessage(short id, int w, long l, int& result) override {
        if (id == kPictureStep)
            steps.push_back({w, zTimer::getCurTime()});
        return zSlotContext::onUserMessage(id, w, l, result);
    }
    struct Step {
        int w;
        std::uint32_t at;
    };
    std::vector<Step> steps;
};

class CabinetTest : public SceneGameTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        try {
            setUpCabinet();
        } catch (const zError& e) {
            FAIL() << e.text(zString(""), true).c_str();
        }
    }
    void setUpCabinet() {
        SceneGameTest::SetUp();
        // The game finds its data through the application's search path.
        app.appendFileSearchPath(zFSdir(zString(DATA_TREE_DIR)));
        setGameColorMode(GetParam());
        checkMenuCommand(frame, kSoundCommand, true);
        palette = std::make_unique<zPalette>(dataFilePath("slots.pal"));
        frame->setPalette(palette.get());
        GameState& state = gameState();
        state.mainWindow = frame;
        state.host = &host;
        host.player.bankroll = 123456789;
        machine = new TestMachine();
        state.machine = machine;
        zSize cabinet;
        {
            zObjFile common(dataFilePath("common.obl"));
            Held c(createResourceBitmap(&common, 0));
            cabinet = c->getSize();
        }
        view = new RecordingView(frame, 1, frame->getClientBounds(), cabinet, palette.get());
        view->show(true);
    }
    void TearDown() override {
        delete view;
        delete machine;
        GameState& state = gameState();
        if (state.mixer)
            state.mixer->destroy();
        state = GameState();
        playerSettings().clear();
        zSoundPlayer::get().shutdown();
        zTimerManager::instance().shutdown();
        setGameColorMode(15);
        SceneGameTest::TearDown();
    }
    // Lets virtual time pass in 10 ms steps, delivering timers and running idle passes.
    void runFor(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += 10) {
            backend.advance(10);
            pump();
            app.processIdle(0);
            pump();
        }
    }
    bool load() { return view->loadMachine(*machineInfo(25)); }
    zSprite* sprite(long id) { return view->getContext()->findSprite(id); }
    // The cabinet goes with its machine; the view removes only its own sprites.
    void unload() {
        view->unloadMachine();
        view->removeSprite(zSlotContext::kCabinetId);
    }
    // The screen's pixels over an area of the view.
    std::vector<std::uint32_t> shown(const zRect& area) {
        pump();
        Screen screen(view);
        std::vector<std::uint32_t> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(screen.at(x, y));
        return pixels;
    }
    zPoint windowPoint(const zPoint& contextPoint) {
        return view->getContext()->translate2Window(contextPoint);
    }
    void click(const char* what, const zPoint& at) {
        plat::Point p = plat::clientToScreen(nativeOf(view), {at.x, at.y});
        const std::string w = what;
        if (w == "move")
            backend.injectScreenMove(p);
        else
            backend.injectScreenButton(plat::MouseButton::Left, w == "down", p);
        pump();
    }

    std::unique_ptr<zPalette> palette;
    StandInHost host;
    TestMachine* machine = nullptr;
    RecordingView* view = nullptr;
};

std::string modeName(const testing::TestParamInfo<int>& info) {
    return info.param == 8 ? "mode8" : "mode15";
}

} // namespace

TEST_P(CabinetTest, LoadMakesASpritePerDefinitionAndUnloadTakesThemAway) {
    const int before = view->getContext()->getCount();
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(load()) << cycle;
        zMachineInfo* copy = view->definitions();
        ASSERT_NE(copy, nullptr);
        int n = 0;
        while (copy->spriteDefs[n])
            ++n;
        ASSERT_EQ(n, 4);
        EXPECT_EQ(copy->spriteDefs[3], sharedLeverDef());
        EXPECT_EQ(gameState().cabinetView, view);

        zSprite* lever = sprite(kLeverId);
        ASSERT_NE(lever, nullptr);
        EXPECT_EQ(lever->getPosition().x, 673);
        EXPECT_EQ(lever->getPosition().y, 329);
        EXPECT_TRUE(lever->isVisible());
        ASSERT_NE(sprite(-1), nullptr); // the machine's face, from its own library
        EXPECT_EQ(sprite(-1)->getPosition().y, 75);
        ASSERT_NE(sprite(kLogoId), nullptr); // from the shared library
        zSprite* credit = sprite(kCreditId); // no picture: an invisible place holder
        ASSERT_NE(credit, nullptr);
        EXPECT_FALSE(credit->isVisible());
        zGlyphSprite* readout = view->bankrollReadout();
        ASSERT_NE(readout, nullptr);
        EXPECT_EQ(sprite(zSlotContext::kBankrollId), readout);
        EXPECT_EQ(readout->getPriority(), 100);
        EXPECT_STREQ(readout->getText().c_str(), "$1,234,567.89");
        EXPECT_NE(gameState().reelStopSound, nullptr);
        EXPECT_NE(gameState().nudgeStopSound, nullptr);
        // Enabled where the machine agrees: no bet, so the lever is disabled.
        EXPECT_TRUE(view->findDefinition(kLeverId)->flags & zSpriteDef::Disabled);

        unload();
        EXPECT_EQ(view->definitions(), nullptr);
        EXPECT_EQ(view->getContext()->getCount(), before) << cycle;
        EXPECT_EQ(gameState().reelStopSound, nullptr);
        EXPECT_EQ(gameState().commonLibrary, nullptr);
    }
}

TEST_P(CabinetTest, APictureOutsideItsLibraryStopsTheLoad) {
    zMachineInfo info = *machineInfo(25);
    zSpriteDef bad = *info.spriteDefs[1];
    bad.image = 9999;
    zSpriteDef* defs[] = {info.spriteDefs[0], &bad, nullptr};
    info.spriteDefs = defs;
    try {
        view->loadMachine(info);
        FAIL() << "loaded";
    } catch (const zError& e) {
        EXPECT_STREQ(e.getMessage().c_str(), "Slot Info not initialized correctly.");
    }
    // What was made is taken away by the next unload.
    unload();
    EXPECT_EQ(sprite(-1), nullptr);
    EXPECT_EQ(view->definitions(), nullptr);
}

TEST_P(CabinetTest, TheCabinetIsPlacedForTheWindowSize) {
    ASSERT_TRUE(load());
    const zSize c = sprite(zSlotContext::kCabinetId)->getSize();
    ASSERT_EQ(c.width, 1024);
    ASSERT_EQ(c.height, 690);
    struct Case {
        int width, height, x, y;
    } cases[] = {
        {1100, 760, 38, 35},                      // room to spare: centred
        {1024, 690, 0, 0},                        // exactly the cabinet
        {1025, 691, 0, 0},                        // the odd pixel stays right and below
        {1024, 600, 0, -38},                      // short: (600 - 534) / 2 - 71
        {800, 534, -112, -71},                    // at the short limit the lift is fixed
        {640, 400, -192, -71}, {1024, 676, 0, 0}, // (676 - 534) / 2 - 71 = 0
        {1024, 680, 0, 0},                        // a positive lift would cut the bottom: 0
    };
    for (const Case& k : cases) {
        view->onSize(zWindow::SHOW_NORMAL, zSize(k.width, k.height));
        const zPoint o = view->getContext()->getOrigin();
        EXPECT_EQ(o.x, k.x) << k.width << " x " << k.height;
        EXPECT_EQ(o.y, k.y) << k.width << " x " << k.height;
        const zRect b = view->getContext()->getBounds();
        EXPECT_EQ(b, zRect(0, 0, 1024, 690));
        EXPECT_FALSE(gameState().layoutGuard);
    }
    // Without a cabinet nothing moves.
    unload();
    const zPoint o = view->getContext()->getOrigin();
    view->onSize(zWindow::SHOW_NORMAL, zSize(1100, 760));
    EXPECT_EQ(view->getContext()->getOrigin(), o);
}

TEST_P(CabinetTest, FindDefAtTakesTheTopAndLeftEdgesOnly) {
    ASSERT_TRUE(load());
    const zRect b = sprite(kLeverId)->getBounds();
    ASSERT_FALSE(b.isEmpty());
    struct Case {
        int x, y;
        std::uint32_t mask;
        bool lever;
    } cases[] = {
        {b.left, b.top, 0x2, true},      {b.right - 1, b.bottom - 1, 0x2, true},
        {b.right, b.top, 0x2, false},    {b.left, b.bottom, 0x2, false},
        {b.left - 1, b.top, 0x2, false}, {b.left, b.top - 1, 0x2, false},
        {b.left, b.top, 0x4, false}, // the lever shows no pressed state
        {b.left, b.top, 0x1000, false},
    };
    for (const Case& k : cases) {
        zSprite* found = view->findDefAt(windowPoint(zPoint(k.x, k.y)), k.mask);
        EXPECT_EQ(found == sprite(kLeverId), k.lever) << k.x << ", " << k.y << " / " << k.mask;
        if (!k.lever)
            EXPECT_EQ(found, nullptr) << k.x << ", " << k.y;
    }
    unload();
    EXPECT_EQ(view->findDefAt(windowPoint(zPoint(b.left, b.top)), 0x2), nullptr);
}

TEST_P(CabinetTest, ButtonStatesByPriorityAndEnabling) {
    ASSERT_TRUE(load());
    zSpriteDef* logo = view->findDefinition(kLogoId);
    logo->backPriority = 3;
    logo->frontPriority = 12;
    view->setButtonState(logo, 2);
    EXPECT_EQ(sprite(kLogoId)->getPriority(), 3);
    view->setButtonState(logo, 5);
    EXPECT_EQ(sprite(kLogoId)->getPriority(), 3);
    view->setButtonState(logo, 1);
    EXPECT_EQ(sprite(kLogoId)->getPriority(), 12);

    // A machine button without state pictures shows its state by which of its four sprites
    // is in front.
    zMachineInfo* copy = view->definitions();
    auto* bet = new zSpriteDef();
    bet->id = 0x4008;
    bet->backPriority = 5;
    bet->frontPriority = 60;
    zSpriteDef** original = copy->spriteDefs;
    zSpriteDef* defs[] = {original[0], original[1], original[2], original[3], bet, nullptr};
    copy->spriteDefs = defs;
    const long ids[4] = {0x4004, 0x4008, 0x400C, 0x4010};
    for (long id : ids)
        new zSprite(nullptr, 20, id, zPoint(0, 0), view->getContext());
    for (int state = 1; state <= 5; ++state) {
        view->setButtonState(bet, state);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(view->getContext()->findSprite(ids[k])->getPriority(),
                      k + 1 == state ? 60 : 5)
                << "state " << state << " sprite " << k;
    }

    // With a picture for the state the button's own sprite shows it, from the machine's
    // library; the priorities stay.
    bet->stateImages[3] = 1;
    view->setButtonState(bet, 3);
    zSprite* own = view->getContext()->findSprite(0x4008);
    ASSERT_NE(own->examineBitMap(), nullptr);
    {
        zObjFile library(dataFilePath(machineInfo(25)->libraryName));
        Held symbol(createResourceBitmap(&library, 1));
        EXPECT_EQ(own->getSize(), symbol->getSize());
    }
    EXPECT_EQ(view->getContext()->findSprite(0x400C)->getPriority(), 5);

    // Enabling follows the machine; disabling always holds.
    const std::uint16_t lever[] = {kLeverId, kEnd};
    view->enableButtonList(lever, true);
    EXPECT_TRUE(view->findDefinition(kLeverId)->flags & zSpriteDef::Disabled);
    machine->bet = 1;
    view->enableButtonList(lever, true);
    EXPECT_FALSE(view->findDefinition(kLeverId)->flags & zSpriteDef::Disabled);
    view->enableButtons(false);
    for (zSpriteDef** d = copy->spriteDefs; *d; ++d)
        EXPECT_EQ(((*d)->flags & zSpriteDef::Disabled) != 0, (*d)->id != -1) << (*d)->id;
    for (long id : ids)
        view->removeSprite(id);
    copy->spriteDefs = original;
    delete bet;
}

// A definition that reacts to the mouse and shows its pressed state by priority (back while
// pressed, front otherwise), and a machine button found through the machine.
TEST_P(CabinetTest, LeftButtonRouting) {
    machine->bet = 1;
    ASSERT_TRUE(load());
    zSpriteDef* logo = view->findDefinition(kLogoId);
    logo->flags |= zSpriteDef::ReactsToMouse | zSpriteDef::PressedState |
                   zSpriteDef::ReleasedState | zSpriteDef::PicturesOnRelease;
    logo->backPriority = 3;
    logo->frontPriority = 12;
    zSequenceDef pictures{};
    for (auto& i : pictures.items)
        i = kEnd;
    for (auto& i : pictures.buttons)
        i = kEnd;
    pictures.items[0] = 20;
    pictures.delay = 40;
    pictures.count = 1;
    logo->imageSequence = &pictures;
    const std::uint16_t ids[] = {kLogoId, kEnd};
    view->enableButtonList(ids, true);
    const zRect b = sprite(kLogoId)->getBounds();
    const zPoint inside = windowPoint(zPoint(b.left + 2, b.top + 2));
    const zPoint outside = windowPoint(zPoint(b.left - 5, b.top - 5));
    auto priority = [&] { return sprite(kLogoId)->getPriority(); };

    click("down", inside);
    EXPECT_EQ(priority(), 3);
    click("move", outside);
    EXPECT_EQ(priority(), 12);
    click("move", inside);
    EXPECT_EQ(priority(), 3);
    click("up", inside);
    EXPECT_EQ(priority(), 12); // shown released
    EXPECT_EQ(machine->clicks, std::vector<int>{kLogoId});
    EXPECT_EQ(machine->pictureStarts, std::vector<int>{kLogoId});
    runFor(200);
    EXPECT_EQ(machine->notices, std::vector<int>{kLogoId});

    // Disabled: the machine hears of a click on nothing and no sequence starts.
    logo->flags |= zSpriteDef::Disabled;
    machine->clicks.clear();
    machine->pictureStarts.clear();
    click("down", inside);
    click("up", inside);
    EXPECT_EQ(machine->clicks, std::vector<int>{-1});
    EXPECT_TRUE(machine->pictureStarts.empty());

    // While a Bet One waits, or the reels spin, presses are not taken.
    logo->flags &= ~static_cast<std::uint32_t>(zSpriteDef::Disabled);
    for (int which = 0; which < 2; ++which) {
        machine->betOnePending = which == 0;
        machine->spinning = which == 1;
        const int skips = machine->skips;
        click("down", inside);
        EXPECT_EQ(priority(), 12) << which;
        EXPECT_EQ(machine->skips, skips) << which;
    }
    machine->betOnePending = machine->spinning = 0;
    click("up", inside);

    // A sprite button of the machine's follows the drag and is released through the view.
    Held face(createResourceBitmap(zSlotContext::commonLibrary(), 20));
    auto* button = new zSpriteButton(face.get(), 50, 0x400B, zPoint(400, 451), view->getContext(),
                                     face.get(), face.get(), nullptr);
    button->message = 4321;
    button->notifyWindow = frame;
    machine->button = 0x400B;
    frame->posted.clear();
    machine->clicks.clear();
    const zPoint onButton = windowPoint(zPoint(405, 455));
    click("down", onButton);
    EXPECT_EQ(button->getState(), zSpriteButton::Pressed);
    click("move", outside);
    EXPECT_EQ(button->getState(), zSpriteButton::Normal);
    click("move", onButton);
    click("up", onButton);
    pump();
    EXPECT_EQ(button->getState(), zSpriteButton::Normal);
    EXPECT_EQ(machine->clicks, std::vector<int>{-1});
    ASSERT_EQ(frame->posted.size(), 1u);
    EXPECT_EQ(frame->posted[0].msg, 4321);
    view->removeSprite(0x400B);
    logo->imageSequence = nullptr;
}

TEST_P(CabinetTest, PictureSequencesLoopThenRestTheRestoreTheOwnPicture) {
    ASSERT_TRUE(load());
    zSpriteDef* logo = view->findDefinition(kLogoId);
    struct Case {
        std::vector<std::uint16_t> items;
        int count;
        std::vector<int> shown; // the pictures stepped through, the restoring one last
    } cases[] = {
        {{20, 21, 22}, 7, {20, 21, 22, 20, 21, 22, 20}},
        {{20, 21, 22}, 3, {20, 21, 22}},
        {{20, 21, 22}, 2, {20, 21}},
        {{20, 21, 22}, 0, {}},
        {{}, 5, {}}, // no items: only the own picture
    };
    for (const Case& k : cases) {
        zSequenceDef record{};
        for (auto& i : record.items)
            i = kEnd;
        for (auto& i : record.buttons)
            i = kEnd;
        for (std::size_t i = 0; i < k.items.size(); ++i)
            record.items[i] = k.items[i];
        record.delay = 40;
        record.count = k.count;
        record.message = 4321;
        logo->imageSequence = &record;
        logo->flags |= zSpriteDef::NotifyEachPicture;
        view->steps.clear();
        frame->posted.clear();
        machine->notices.clear();
        const std::uint32_t start = zTimer::getCurTime();
        view->playImageSequence(logo);
        runFor(40 * static_cast<std::uint32_t>(k.shown.size()) + 100);
        ASSERT_EQ(view->steps.size(), k.shown.size() + 1) << k.count;
        for (std::size_t i = 0; i < view->steps.size(); ++i) {
            const int picture = i < k.shown.size() ? k.shown[i] : logo->image;
            EXPECT_EQ(view->steps[i].w, (picture << 16) | kLogoId) << k.count << " step " << i;
            EXPECT_EQ(view->steps[i].at - start, 40 * i) << k.count << " step " << i;
        }
        EXPECT_EQ(frame->posted.size(), k.shown.size()) << k.count;
        EXPECT_EQ(machine->notices, std::vector<int>{kLogoId}) << k.count;
        EXPECT_EQ(view->pictureSequences(), nullptr) << k.count;
        logo->imageSequence = nullptr;
    }
}

// Sounds of a library of the test's own standing in for the shared one: a 100 ms tone, a
// sound of no length and a record that is no sound. The sequences are written into the
// view's copy of the definitions, which owns them.
class SoundSequenceTest : public CabinetTest {
protected:
    static constexpr int kTone = 0, kSilent = 1, kNoSound = 2, kMissing = 40;
    static constexpr int kToneSamples = 2205;

    void SetUp() override {
        CabinetTest::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<short> tone(kToneSamples, 8000);
        const std::vector<unsigned char> a = wave16(22050, 1, tone);
        const std::vector<unsigned char> b = wave16(22050, 1, {});
        const std::string toneBlock = std::string(4, '\0') + std::string(a.begin(), a.end());
        const std::string silentBlock = std::string(4, '\0') + std::string(b.begin(), b.end());
        soundLibrary = dir.write("sounds.obl",
                                 library({storedRecord(2, toneBlock), storedRecord(2, silentBlock),
                                          storedRecord(7, "not a sound")}));
        gameState().mixer = new zSndMixer(nullptr, false, 9, 100);
        loadWithSounds();
    }
    void loadWithSounds() {
        ASSERT_TRUE(load());
        // The view's shared library becomes the test's (the view closes it at unload).
        delete gameState().commonLibrary;
        gameState().commonLibrary = new zObjFile(zString(soundLibrary.c_str()));
        definition = view->findDefinition(kLogoId);
        definition->flags = zSpriteDef::FromCommonLibrary;
        definition->soundSequence = new zSequenceDef{};
        for (auto& i : definition->soundSequence->buttons)
            i = kEnd;
    }
    // The sequence of a definition of the loaded copy.
    static zSequenceDef& sounds(zSpriteDef* d, std::vector<std::uint16_t> items, int count,
                                int delay = 0) {
        zSequenceDef& r = *d->soundSequence;
        for (std::size_t i = 0; i < 15; ++i)
            r.items[i] = i < items.size() ? items[i] : kEnd;
        r.count = count;
        r.delay = static_cast<std::int16_t>(delay);
        return r;
    }
    // Samples the device has played that are not silence.
    int heard() {
        int n = 0;
        const std::vector<std::uint8_t> bytes = backend.audioDevice().played();
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            n += static_cast<short>(bytes[i] | (bytes[i + 1] << 8)) != 0;
        return n;
    }

    TempDir dir;
    std::string soundLibrary;
    zSpriteDef* definition = nullptr;
};

TEST_P(SoundSequenceTest, LoopedAndTimedSequencesPlayOnTheDevice) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> items;
        bool timed;
        int count;
        int delay;
        int tones;          // tone plays the device hears
        std::uint32_t ends; // ms after the start when the machine hears of the end
    } cases[] = {
        // The latency wait (250 ms) comes first, then count / items passes of the items.
        {"looped 3", {kTone}, false, 3, 0, 3, 250 + 300},
        {"looped, two items, 4", {kTone, kTone}, false, 4, 0, 4, 250 + 400},
        {"looped with a pause", {kTone}, false, 2, 50, 2, 250 + 300},
        {"timed 1000 ms", {kTone}, true, 1000, 0, 10, 1000},
        {"timed, shorter than the sound", {kTone}, true, 40, 0, 1, 40},
        {"a sound that does not load is left out",
         {kMissing, kNoSound, kTone},
         false,
         3,
         0,
         1,
         250 + 100},
        {"a sound of no length plays once", {kSilent}, true, 500, 0, 0, 500},
        {"no items: no loop", {}, false, 4, 0, 0, 250},
    };
    for (const Case& k : cases) {
        sounds(definition, k.items, k.count, k.delay);
        definition->flags = zSpriteDef::FromCommonLibrary | (k.timed ? zSpriteDef::TimedSound : 0);
        machine->finished.clear();
        runFor(500); // whatever played before is over
        backend.audioDevice().clearRecords();
        const std::uint32_t start = zTimer::getCurTime();
        view->playSoundSequence(definition);
        std::uint32_t endedAt = 0;
        for (int t = 0; t < 3000 && !endedAt; t += 10) {
            runFor(10);
            if (!machine->finished.empty())
                endedAt = zTimer::getCurTime() - start;
        }
        runFor(1500);
        EXPECT_EQ(machine->finished, std::vector<int>{kLogoId}) << k.name;
        EXPECT_GE(endedAt, k.ends) << k.name;
        EXPECT_LE(endedAt, k.ends + 40) << k.name;
        // Every tone sample is heard (the mixer scales them by its volume), nothing else.
        EXPECT_EQ(heard(), k.tones * kToneSamples) << k.name;
        EXPECT_EQ(view->sequenceTimer(), nullptr) << k.name;
    }
}

TEST_P(SoundSequenceTest, TheFirstCreditCountAfterALoadIsSilent) {
    for (int load = 0; load < 2; ++load) {
        zSpriteDef* credit = view->findDefinition(kCreditId);
        credit->flags = zSpriteDef::FromCommonLibrary;
        sounds(credit, {kTone}, 2);
        for (int round = 0; round < 3; ++round) {
            backend.audioDevice().clearRecords();
            machine->finished.clear();
            view->playSoundSequence(credit);
            runFor(1000);
            EXPECT_EQ(machine->finished, std::vector<int>{kCreditId}) << load << round;
            EXPECT_EQ(heard(), round == 0 ? 0 : 2 * kToneSamples) << load << round;
        }
        // A new load makes the next count silent again.
        unload();
        loadWithSounds();
    }
}

TEST_P(SoundSequenceTest, SoundsOffPlaysNothingButTheSequenceRuns) {
    sounds(definition, {kTone}, 2);
    checkMenuCommand(frame, kSoundCommand, false);
    view->playSoundSequence(definition);
    runFor(1000);
    EXPECT_EQ(heard(), 0);
    EXPECT_EQ(machine->finished, std::vector<int>{kLogoId});

    // A sequence replaced while it runs finishes its button's action first.
    checkMenuCommand(frame, kSoundCommand, true);
    machine->finished.clear();
    sounds(definition, {kTone}, 20);
    view->playSoundSequence(definition);
    runFor(300);
    view->playSoundSequence(definition);
    EXPECT_EQ(machine->finished, std::vector<int>{kLogoId});
    view->stopSoundSequence();
    EXPECT_EQ(machine->finished, (std::vector<int>{kLogoId, kLogoId}));
    EXPECT_EQ(view->soundSequence(), nullptr);
}

TEST_P(SoundSequenceTest, ATimedSequenceReplacedOrUnloadedLeavesNoTimerBehind) {
    definition->flags = zSpriteDef::FromCommonLibrary | zSpriteDef::TimedSound;
    sounds(definition, {kTone}, 1000);
    view->playSoundSequence(definition);
    runFor(300);
    // The running timer's button is finished at once; only the new timer fires.
    view->playSoundSequence(definition);
    EXPECT_EQ(machine->finished, std::vector<int>{kLogoId});
    runFor(800);
    EXPECT_EQ(machine->finished, std::vector<int>{kLogoId});
    runFor(300);
    EXPECT_EQ(machine->finished, (std::vector<int>{kLogoId, kLogoId}));
    EXPECT_EQ(view->sequenceTimer(), nullptr);

    machine->finished.clear();
    view->playSoundSequence(definition);
    runFor(100);
    unload();
    EXPECT_EQ(view->sequenceTimer(), nullptr);
    EXPECT_EQ(view->soundSequence(), nullptr);
    runFor(1500);
    EXPECT_TRUE(machine->finished.empty());
    definition = nullptr;
    loadWithSounds();
}

TEST_P(CabinetTest, BankrollTexts) {
    struct Case {
        std::int64_t cents;
        const char* text;
    } cases[] = {
        {123456789, "$1,234,567.89"},
        {5, "$.05"},
        {-250, "$-2.50"},
        {0, "$.00"},
        {100000, "$1,000.00"},
        {-100, "$-1.00"},
        {INT32_MIN, "$-21,474,836.48"},
        {INT32_MAX, "$21,474,836.47"},
        {INT64_MIN, "$-92,233,720,368,547,758.08"},
    };
    for (const Case& k : cases)
        EXPECT_STREQ(zSlotContext::bankrollText(k.cents).c_str(), k.text) << k.cents;
    EXPECT_STREQ(zSlotContext::formatThousands(0).c_str(), "");
    EXPECT_STREQ(zSlotContext::formatThousands(1000).c_str(), "1,000");
    EXPECT_STREQ(zSlotContext::formatThousands(1001001).c_str(), "1,001,001");
}

TEST_P(CabinetTest, TheReadoutHidesAndStaysHiddenUntilTheNextLoad) {
    ASSERT_TRUE(load());
    zGlyphSprite* readout = view->bankrollReadout();
    host.player.bankroll = INT32_MIN;
    view->showBankroll(true);
    EXPECT_STREQ(readout->getText().c_str(), "$-21,474,836.48");
    EXPECT_EQ(readout->getPriority(), 100);

    setPlayerLong("option.bankroll.show", 1);
    view->showBankroll(true);
    EXPECT_EQ(readout->getPriority(), -1);
    setPlayerLong("option.bankroll.show", 0);
    host.player.bankroll = 5;
    view->showBankroll(true);
    EXPECT_STREQ(readout->getText().c_str(), "$.05");
    EXPECT_EQ(readout->getPriority(), -1);

    unload();
    ASSERT_TRUE(load());
    EXPECT_EQ(view->bankrollReadout()->getPriority(), 100);
}

TEST_P(CabinetTest, MessagesWithoutReelsOrTimersAreHarmless) {
    ASSERT_TRUE(load());
    int result = 0;
    EXPECT_TRUE(view->onUserMessage(zSlotContext::kSequenceDone, 0, 0, result));
    EXPECT_FALSE(view->onUserMessage(4999, 0, 0, result));
    // Reel ticks with no reels standing skip them.
    EXPECT_TRUE(view->onUserMessage(zSlotContext::kReelTick, 0, 0x401A, result));

    // A stopped timer sequence reports its end and the view deletes it; whoever watched it
    // hears that it is gone.
    auto* timer =
        new zTimerEx(30, view, zSlotContext::kReelTick, true, 0x401A, view->getContext(), 0x401A);
    zTimerEx* watched = timer;
    timer->watch(&watched);
    runFor(100);
    ASSERT_EQ(watched, timer);
    timer->stop();
    EXPECT_EQ(watched, nullptr);

    // The machine's re-spin timer restarts the reels through the view.
    machine->respinTimer = new zTimer(300, view, 0, false);
    runFor(290);
    EXPECT_EQ(machine->spins, 0);
    runFor(20);
    EXPECT_EQ(machine->spins, 1);
    EXPECT_EQ(machine->respinTimer, nullptr);
}

TEST_P(CabinetTest, TheLeverPlaysItsFramesOnAClickAndThenNotifies) {
    enum Release { Inside, Outside, RightButtonFirst };
    struct Case {
        const char* name;
        int bet;
        Release release;
        std::vector<int> clicks; // what the machine hears of the click
    } cases[] = {
        {"a bet", 1, Inside, {kLeverId}},
        {"no bet: disabled", 0, Inside, {-1}},
        {"released outside", 1, Outside, {-1}},
        // The other button cancels the press; the release that follows finds none.
        {"right button during the press", 1, RightButtonFirst, {-1, -1}},
    };
    for (const Case& k : cases) {
        machine->bet = k.bet;
        ASSERT_TRUE(load()) << k.name;
        machine->clicks.clear();
        machine->notices.clear();
        view->steps.clear();
        const zRect b = sprite(kLeverId)->getBounds();
        const zRect onScreen(
            windowPoint(zPoint(b.left, b.top)).x, windowPoint(zPoint(b.left, b.top)).y,
            windowPoint(zPoint(b.right, b.bottom)).x, windowPoint(zPoint(b.right, b.bottom)).y);
        const std::vector<std::uint32_t> resting = shown(onScreen);
        const zPoint centre = windowPoint(zPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
        click("down", centre);
        const std::uint32_t start = zTimer::getCurTime();
        if (k.release == Outside) {
            const zPoint away = windowPoint(zPoint(b.left - 20, b.top));
            click("move", away);
            click("up", away);
        } else {
            if (k.release == RightButtonFirst) {
                plat::Point p = plat::clientToScreen(nativeOf(view), {centre.x, centre.y});
                backend.injectScreenButton(plat::MouseButton::Right, true, p);
                backend.injectScreenButton(plat::MouseButton::Right, false, p);
                pump();
            }
            click("up", centre);
        }
        EXPECT_EQ(machine->clicks, k.clicks) << k.name;
        if (k.clicks.front() != kLeverId) {
            runFor(600);
            EXPECT_TRUE(view->steps.empty()) << k.name;
            EXPECT_TRUE(machine->notices.empty()) << k.name;
            unload();
            continue;
        }
        // Half way through the pull the screen shows the lever's fifth frame.
        runFor(200);
        view->getContext()->update();
        EXPECT_NE(shown(onScreen), resting) << k.name;
        const plat::Framebuffer& fb = plat::composeDesktop();
        EXPECT_TRUE(plat::writePng("cabinet_lever_" + std::to_string(GetParam()) + ".png",
                                   fb.pixels.data(), fb.width, fb.height, fb.width));
        runFor(400);
        view->getContext()->update();
        EXPECT_EQ(shown(onScreen), resting) << k.name;
        const int frames[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0};
        ASSERT_EQ(view->steps.size(), 11u) << k.name;
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(view->steps[i].w, (frames[i] << 16) | kLeverId) << i;
            EXPECT_EQ(view->steps[i].at - start, 40u * i) << i;
        }
        EXPECT_EQ(machine->notices, std::vector<int>{kLeverId}) << k.name;
        unload();
    }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, CabinetTest, testing::Values(8, 15), modeName);
INSTANTIATE_TEST_SUITE_P(ColourModes, SoundSequenceTest, testing::Values(8, 15), modeName);
