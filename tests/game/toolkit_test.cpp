// The game's shared helpers: trimming, placements, menu state, profile values, machine-info
// copies, resource bitmaps and the sort.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameFixture.h"
#include "GameMenus.h"
#include "GameProfile.h"
#include "GameStrings.h"
#include "GameWndBase.h"
#include "MachineInfoCopy.h"
#include "PlayerSettings.h"
#include "SharedLever.h"
#include "SoundOptions.h"
#include "zMachineInfo.h"
#include "zPropertyList.h"
#include "zSequenceDef.h"
#include "zSpriteDef.h"

namespace {

// Copies the text with its terminator into a writable buffer, because the trim functions take a
// plain char* and may cut the text in place. The pointer they return lies in that buffer, so the
// result is turned into a std::string before the buffer goes. The text must not be null, since
// strlen reads it first.
std::string trimmed(const char* text, char* (*trim)(char*)) {
    std::vector<char> buf(text, text + std::strlen(text) + 1);
    return trim(buf.data());
}

} // namespace

TEST(GameStrings, TrimmingTakesTheSixBlanksOnly) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
    } cases[] = {
        {"  ab ", "ab ", "  ab"},
        {"   ", "", ""},
        {"\t\n\v\f\rx\r\f\v\n\t", "x\r\f\v\n\t", "\t\n\v\f\rx"},
        {"", "", ""},
        // Bytes above 127 are text, not blanks (and must not reach a classification table).
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
        {"\x85 ", "\x85 ", "\x85"},
        {"a b", "a b", "a b"},
    };
    for (const Case& c : cases) {
        // Each direction gets a fresh copy, so a cut made by one trim can't change what the other
        // sees.
        EXPECT_EQ(trimmed(c.text, trimLeft), c.left) << c.text;
        EXPECT_EQ(trimmed(c.text, trimRight), c.right) << c.text;
    }
    // Null is passed directly, as the helper above would already fail in strlen.
    EXPECT_EQ(trimLeft(nullptr), nullptr);
    EXPECT_EQ(trimRight(nullptr), nullptr);
}

// Null and the empty text both give null, so a caller can't tell them apart and has to expect null
// for an empty string.
TEST(GameStrings, DuplicatesOnTheShellHeap) {
    EXPECT_EQ(duplicateString(nullptr), nullptr);
    EXPECT_EQ(duplicateString(""), nullptr);
    char* copy = duplicateString("Bet Max");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Bet Max");
    // The copy belongs to the caller and goes back through zApp::free, the counterpart of the heap
    // it came from.
    zApp::free(copy);
}

// The minimum is 632 x 412, which centred on this screen gives left (1024 - 632) / 2 = 196 and top
// (768 - 412) / 2 = 178. A rectangle that is large enough but sticks out is centred on the
// offending axis only: 700 wide from 500 ends at 1200, so left becomes (1024 - 700) / 2 = 162
// while top stays 40.
TEST(GameWndBase, StoredRectanglesAreFittedToTheScreen) {
    const zRect screen(0, 0, 1024, 768);
    struct Case {
        const char* what;
        zRect stored;
        zRect expected;
    } cases[] = {
        {"too small: centred minimum", zRect(10, 10, 310, 210), zRect(196, 178, 828, 590)},
        {"absent", zRect(0, 0, 0, 0), zRect(196, 178, 828, 590)},
        {"fits: kept", zRect(20, 30, 820, 630), zRect(20, 30, 820, 630)},
        // Cut to the screen less a pixel on both axes; then it sticks out and is centred.
        {"too wide", zRect(100, 50, 1300, 700), zRect(0, 0, 1023, 767)},
        {"too high", zRect(10, 100, 700, 1000), zRect(0, 0, 1023, 767)},
        {"sticking out right", zRect(500, 40, 1200, 500), zRect(162, 40, 862, 500)},
        {"left of the screen", zRect(-50, 40, 650, 500), zRect(162, 40, 862, 500)},
        {"sticking out below", zRect(40, 500, 700, 1000), zRect(40, 134, 700, 634)},
    };
    for (const Case& c : cases) {
        zRect r = GameWndBase::fitBounds(c.stored, screen);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// Adds nothing to the fixture but a suite name of its own.
class GameProfileTest : public GameTest {};

TEST_F(GameProfileTest, InitialBoundsReadTheStoredPlacement) {
    makeFrame(false);
    // The stored 300 x 200 is under the minimum, so the result shows that the placement is fitted
    // to the screen after it is read: left is (1280 - 632) / 2 = 324 and top (1024 - 412) / 2 =
    // 306.
    writeWindowPlacement(zRect(5, 5, 305, 205), zString("Lobby"));
    zRect r = GameWndBase::initialBounds(zString("Lobby"));
    // 1280 x 1024 screen: a centred 632 x 412.
    EXPECT_EQ(r.left, 324);
    EXPECT_EQ(r.top, 306);
    EXPECT_EQ(r.width(), 632);
    EXPECT_EQ(r.height(), 412);
}

TEST_F(GameProfileTest, PlacementsComeBackAndAreCleared) {
    GameFrame* f = makeFrame(false);
    f->setBounds(zRect(40, 50, 740, 550));
    saveWindowPlacement(f, zString("Main"), true);
    // Moves the frame away first, otherwise a load that changed nothing would still find the saved
    // bounds.
    f->setBounds(zRect(0, 0, 100, 100));
    ASSERT_TRUE(loadWindowPlacement(f, zString("Main")));
    zRect b = f->getBounds();
    EXPECT_EQ(b.left, 40);
    EXPECT_EQ(b.top, 50);
    EXPECT_EQ(b.right, 740);
    EXPECT_EQ(b.bottom, 550);

    // The right edge is an ordinary profile number under the placement's name plus ".right".
    // Changing that scheme would orphan placements already stored.
    long right = 0;
    ASSERT_TRUE(getProfileLong(zString("Main.right"), right));
    EXPECT_EQ(right, 740);

    // Maximised: the rule stores the whole screen, without it the bounds.
    f->setVisible(true);
    f->setShow(zWindow::SHOW_MAXIMIZED);
    saveWindowPlacement(f, zString("Max"), true);
    zRect stored = readWindowPlacement(zString("Max"));
    EXPECT_EQ(stored.left, 0);
    EXPECT_EQ(stored.top, 0);
    EXPECT_EQ(stored.right, 1280);
    EXPECT_EQ(stored.bottom, 1024);
    // Same maximised frame, but with the rule off, so what is stored must equal getBounds() and
    // not necessarily the screen.
    saveWindowPlacement(f, zString("NoRule"), false);
    zRect asIs = readWindowPlacement(zString("NoRule"));
    zRect bounds = f->getBounds();
    EXPECT_EQ(asIs.right, bounds.right);
    EXPECT_EQ(asIs.bottom, bounds.bottom);

    // A cleared placement must read like one that was never saved: the load returns false for both
    // names.
    clearWindowPlacement(zString("Main"));
    EXPECT_FALSE(loadWindowPlacement(f, zString("Main")));
    EXPECT_FALSE(loadWindowPlacement(f, zString("Never")));
}

TEST_F(GameProfileTest, MissingValuesLeaveTheOutValueAlone) {
    makeFrame(false);
    // Marker values that no stored entry uses, so any write to the out parameters shows up.
    long n = 77;
    zString s("kept");
    EXPECT_FALSE(getProfileLong(zString("Absent"), n));
    EXPECT_FALSE(getProfileString(zString("Absent"), s));
    EXPECT_EQ(n, 77);
    EXPECT_STREQ(s.c_str(), "kept");
    // Values that exist are read, even those that look like nothing (0, the empty text), and a
    // name that only begins like a stored one is still missing.
    struct Case {
        const char* name;
        long number;
        const char* text;
    } const cases[] = {{"Coins", -3, "Ann"}, {"Zero", 0, ""}};
    for (const Case& c : cases) {
        setProfileLong(zString(c.name) + ".n", c.number);
        setProfileString(zString(c.name) + ".s", zString(c.text));
    }
    // Reading starts only after both cases are written, so entries that overwrote one another
    // would be noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        n = 77;
        s = zString("kept");
        EXPECT_TRUE(getProfileLong(zString(c.name) + ".n", n));
        EXPECT_TRUE(getProfileString(zString(c.name) + ".s", s));
        EXPECT_EQ(n, c.number);
        EXPECT_STREQ(s.c_str(), c.text);
        // The successful reads above replaced the markers; they are set again before the lookups
        // that must fail.
        n = 77;
        s = zString("kept");
        EXPECT_FALSE(getProfileLong(zString(c.name), n));
        EXPECT_FALSE(getProfileString(zString(c.name), s));
        EXPECT_EQ(n, 77);
        EXPECT_STREQ(s.c_str(), "kept");
    }
}

TEST_F(GameProfileTest, MenuCommandsAreFoundInTheBarThenTheHelpMenu) {
    GameFrame* f = makeFrame();
    // One command for each place an item can sit. Each bit is driven both ways, so the result
    // doesn't depend on how the menus were built.
    for (int id : {kBarCommand, kSubCommand, kHelpCommand}) {
        ASSERT_NE(findMenuItem(f, id), nullptr) << id;
        enableMenuCommand(f, id, false);
        EXPECT_FALSE(isMenuCommandEnabled(f, id)) << id;
        enableMenuCommand(f, id, true);
        EXPECT_TRUE(isMenuCommandEnabled(f, id)) << id;
        checkMenuCommand(f, id, true);
        EXPECT_TRUE(isMenuCommandChecked(f, id)) << id;
        EXPECT_TRUE(isMenuCommandEnabled(f, id)) << id; // the other bit untouched
        checkMenuCommand(f, id, false);
        EXPECT_FALSE(isMenuCommandChecked(f, id)) << id;
    }
    EXPECT_EQ(mainFrame(), f);
    // Unknown commands are ignored and read false.
    EXPECT_EQ(findMenuItem(f, 4999), nullptr);
    enableMenuCommand(f, 4999, true);
    EXPECT_FALSE(isMenuCommandEnabled(f, 4999));
}

TEST_F(GameProfileTest, WithoutMenusOrFrameTheHelpersDoNothing) {
    GameFrame* f = makeFrame(false);
    EXPECT_EQ(findMenuItem(f, kBarCommand), nullptr);
    // With no item to hold the state, the request is dropped and the question below still answers
    // false.
    enableMenuCommand(f, kBarCommand, true);
    checkMenuCommand(f, kBarCommand, true);
    EXPECT_FALSE(isMenuCommandEnabled(f, kBarCommand));
    EXPECT_FALSE(isMenuCommandChecked(f, kBarCommand));
    // A null frame is accepted as well, so callers may pass the main frame on without testing it.
    enableMenuCommand(nullptr, kBarCommand, true);
    EXPECT_FALSE(isMenuCommandEnabled(nullptr, kBarCommand));
}

// The application is current here but no frame was made for it, and the lookup must answer null in
// that state.
TEST(GameMenus, NoApplicationMeansNoMainFrame) {
    zApp app(zString("NoState"));
    app.setCurrentApp();
    EXPECT_EQ(mainFrame(), nullptr);
}

// The extremes catch a comparison done by subtraction: 1 - INT32_MIN doesn't fit in 32 bits and
// would typically wrap to -2147483647, putting 1 first. The third case also checks that equal
// values are both kept.
TEST(GameBitmaps, SortLongsOrdersTheExtremes) {
    struct Case {
        std::vector<std::int32_t> in, out;
    } cases[] = {
        {{1, INT32_MIN}, {INT32_MIN, 1}},
        {{INT32_MAX, -1, INT32_MIN, 0}, {INT32_MIN, -1, 0, INT32_MAX}},
        {{INT32_MIN, INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MIN, INT32_MAX}},
        {{5}, {5}},
    };
    for (Case& c : cases) {
        sortLongs(c.in.data(), static_cast<int>(c.in.size()));
        EXPECT_EQ(c.in, c.out);
    }
    sortLongs(nullptr, 3); // nothing to sort
}

namespace {

// A machine's static record with two definitions, one with both sequences.
struct StaticMachine {
    // Each list in the sequences closes with 0xFFFF; the second list here holds nothing else.
    zSequenceDef sounds{{1, 2, 0xFFFF}, {0xFFFF}, 10, 2, 4040};
    zSequenceDef pictures{{7, 8, 9, 0xFFFF}, {0x4008, 0xFFFF}, 40, 3, 0};
    // The first definition gets both sequences and the second none, so cloning meets set and null
    // sequence pointers.
    zSpriteDef a, b;
    // The list ends at its null entry. It points at members of this same object, so a copied
    // StaticMachine would still refer to the original's definitions.
    zSpriteDef* defs[3] = {&a, &b, nullptr};
    // Made-up addresses that are only compared, never followed. The first entry is null although
    // more come after it, so null can't mark the end of this array; the last index equals
    // maxCoins, 3.
    const zPayTableEntry* tables[4] = {nullptr, reinterpret_cast<const zPayTableEntry*>(0x10),
                                       reinterpret_cast<const zPayTableEntry*>(0x20),
                                       reinterpret_cast<const zPayTableEntry*>(0x30)};
    zMachineInfo info{};

    StaticMachine() {
        a.id = 16400;
        a.soundSequence = &sounds;
        a.imageSequence = &pictures;
        a.flags = 0x2;
        b.id = 16401;
        b.x = 55;
        info.libraryName = "test.obl";
        info.machineId = 7;
        info.maxCoins = 3;
        info.spriteDefs = defs;
        info.payTables = tables;
        info.coinDropArea = zRect(1, 2, 3, 4);
    }
};

} // namespace

TEST(MachineInfoCopy, DefinitionsAreNewTheLeverShared) {
    StaticMachine m;
    zMachineInfo* copy = cloneMachineInfo(m.info);
    ASSERT_NE(copy, &m.info);
    EXPECT_STREQ(copy->libraryName, "test.obl");
    EXPECT_EQ(copy->machineId, 7);
    EXPECT_EQ(copy->coinDropArea.bottom, 4);

    zSpriteDef** d = copy->spriteDefs;
    ASSERT_NE(d, m.defs);
    ASSERT_NE(d[0], nullptr);
    EXPECT_NE(d[0], &m.a);
    EXPECT_EQ(d[0]->id, 16400);
    EXPECT_EQ(d[1]->x, 55);
    ASSERT_NE(d[0]->soundSequence, nullptr);
    EXPECT_NE(d[0]->soundSequence, &m.sounds);
    // Compares raw bytes, any padding included, so this holds for a bytewise copy of the sequence.
    EXPECT_EQ(std::memcmp(d[0]->soundSequence, &m.sounds, sizeof m.sounds), 0);
    EXPECT_NE(d[0]->imageSequence, &m.pictures);
    EXPECT_EQ(d[0]->imageSequence->items[2], 9);
    EXPECT_EQ(d[1]->soundSequence, nullptr);
    // The lever is appended after the machine's own definitions: two of them take slots 0 and 1,
    // the lever slot 2 and the closing null slot 3. The copy's list is thus one longer than the
    // static one.
    EXPECT_EQ(d[2], sharedLeverDef());
    EXPECT_EQ(d[3], nullptr);
    EXPECT_EQ(d[2]->id, 16406);

    // Only the array of pointers is new; the tables it points to are shared with the static
    // record.
    ASSERT_NE(copy->payTables, m.tables);
    EXPECT_EQ(copy->payTables[0], nullptr);
    EXPECT_EQ(copy->payTables[3], m.tables[3]);

    // The cabinet changes its copy; the static record stays as it was.
    d[0]->flags |= zSpriteDef::Disabled;
    // Written through the nested pointer, which would reach the static record if only the
    // definition itself had been copied.
    d[0]->soundSequence->items[0] = 99;
    EXPECT_EQ(m.a.flags, 0x2u);
    EXPECT_EQ(m.sounds.items[0], 1);
    // Frees the copy's own definitions and sequences but must leave out the lever, which every
    // copy shares.
    freeMachineInfo(copy);

    // The lever lives on (the sanitizer would report a double free or use after free).
    EXPECT_EQ(sharedLeverDef()->x, 673);
    EXPECT_EQ(sharedLeverDef()->imageSequence->delay, 40);
}

TEST(MachineInfoCopy, NullPayTablesAndEmptyListsStayEmpty) {
    StaticMachine m;
    m.info.payTables = nullptr;
    m.info.spriteDefs = nullptr;
    zMachineInfo* copy = cloneMachineInfo(m.info);
    EXPECT_EQ(copy->payTables, nullptr);
    // Even without a list the copy gets one, holding the lever and the closing null, so code
    // walking the definitions needs no null test. A null pay table pointer, in contrast, stays
    // null.
    ASSERT_NE(copy->spriteDefs, nullptr);
    EXPECT_EQ(copy->spriteDefs[0], sharedLeverDef());
    EXPECT_EQ(copy->spriteDefs[1], nullptr);
    freeMachineInfo(copy);
    freeMachineInfo(nullptr);
}

TEST(GameColorMode, DataFilesComeFromTheTreeOfTheMode) {
    struct Case {
        int mode;
        const char* expected;
    } cases[] = {{8, "slots/8bit/common.obl"}, {15, "slots/16bit/common.obl"}};
    for (const Case& c : cases) {
        // The mode is global state that the path lookup reads at the time of the call, so it has
        // to be set first.
        setGameColorMode(c.mode);
        EXPECT_STREQ(static_cast<const char*>(dataFilePath("common.obl")), c.expected) << c.mode;
    }
    // Leaves the mode at 15 for tests that run later in the same process.
    setGameColorMode(15);
}

TEST_F(GameProfileTest, SoundKindsFollowTheSoundCommandThenTheirSetting) {
    GameFrame* f = makeFrame();
    struct Case {
        bool soundCommand;
        const char* key; // setting written before the question, or null for none
        long value;
        int kind;
        bool enabled;
    } cases[] = {
        {true, nullptr, 0, 1, true},
        {true, nullptr, 0, 2, true},
        {true, nullptr, 0, 0, true},
        {true, "option.snd.spinstop", 1, 2, false},
        {true, "option.snd.spinstop", 1, 1, true}, // another kind's switch
        {true, "option.snd.spinstop", 0, 2, true},
        {true, "option.snd.spinning", 5, 1, false},
        {true, "option.snd.all", 1, 0, false},
        {true, "option.snd.all", 1, 7, false}, // any other kind reads the all-sounds switch
        {true, "option.snd.all", 1, 2, true},
        {false, nullptr, 0, 0, false},
        {false, nullptr, 0, 2, false},
        {false, "option.snd.spinstop", 0, 2, false},
    };
    for (const Case& c : cases) {
        // Settings are shared by the whole process; clearing them makes each case start with no
        // switch written.
        playerSettings().clear();
        // The menu command's check mark is the master switch: unchecked, every kind listed here is
        // silent, even one whose own setting is 0.
        checkMenuCommand(f, kSoundCommand, c.soundCommand);
        if (c.key)
            setPlayerLong(c.key, c.value);
        // The settings switch sounds off: absent or 0 means enabled, and any other value disables,
        // as 5 does for kind 1. Kinds 1 and 2 read only their own switch, so kind 2 still sounds
        // with "option.snd.all" at 1, while kinds 0 and 7 don't.
        EXPECT_EQ(isSoundEnabled(c.kind), c.enabled)
            << c.soundCommand << " " << (c.key ? c.key : "-") << "=" << c.value << " kind "
            << c.kind;
    }
    // Removes the last case's setting so it can't reach another test.
    playerSettings().clear();
}
