/*
 * Checks how zApp writes and reads profile values: single texts, single numbers, and lists of
 * numbers with a text suffix. Values go through the static setProfileValue and getProfileValue
 * into a registry key below a per-user or a machine-wide root. The helpers stored and storeText
 * reach the same store directly, so the tests can see the exact text written and plant text that
 * zApp itself would refuse. A failed write raises zError, which raised() catches for inspection,
 * while a failed read answers false and leaves the caller's variables alone. Each test sets up a
 * ConfigDir before it touches the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigDir.h"
#include "plat/error.h"
#include "plat/registry.h"
#include "zApp.h"
#include "zError.h"
#include "zModule.h"
#include "zString.h"

namespace {

// Naming a key explicitly spares most tests a current application; only an empty key makes zApp
// look for the current module's name.
const zString kKey("Test");

// The text the registry holds for a value under "Software\Tavrin\Test".
std::string stored(const char* name, bool perUser = true) {
    // The bracketed markers let a missing or numeric value show up as an ordinary text mismatch in
    // the caller's comparison.
    plat::RegValue v;
    if (!plat::regGetValue(perUser ? plat::RegRoot::CurrentUser : plat::RegRoot::LocalMachine,
                           "Software\\Tavrin\\Test", name, v))
        return "<missing>";
    return v.type == plat::RegType::Text ? v.text : "<number>";
}

void storeText(const char* name, const std::string& text) {
    plat::RegValue v;
    v.text = text;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(plat::regSetValue(plat::RegRoot::CurrentUser, "Software\\Tavrin\\Test", name, v));
}

// Returns a copy of the zError that fn throws. If nothing is thrown, the marker message makes the
// caller's message check fail. Exceptions of other types pass through.
template <typename Fn>
zError raised(Fn fn) {
    try {
        fn();
    } catch (const zError& e) {
        return e;
    }
    return zError(zString("<nothing raised>"));
}

std::string str(const zString& s) {
    return s.c_str();
}

} // namespace

TEST(zAppProfile, TextsAndNumbersComeBack) {
    ConfigDir config;
    zApp::setProfileValue(zString("Name"), zString("Ann"), true, kKey);
    zApp::setProfileValue(zString("Left"), -20L, true, kKey);
    // Same name under the other root: the two values must not overwrite each other.
    zApp::setProfileValue(zString("Left"), 5L, false, kKey);

    zString name;
    long left = 0;
    ASSERT_TRUE(zApp::getProfileValue(zString("Name"), name, true, kKey));
    EXPECT_EQ(str(name), "Ann");
    ASSERT_TRUE(zApp::getProfileValue(zString("Left"), left, true, kKey));
    EXPECT_EQ(left, -20);
    ASSERT_TRUE(zApp::getProfileValue(zString("Left"), left, false, kKey));
    EXPECT_EQ(left, 5);

    // Numbers are 32 bits wide.
    zApp::setProfileValue(zString("Wide"), 0x100000005L, true, kKey);
    // 0x100000005 is 2^32 + 5, and only the low 32 bits are kept, which leaves 5.
    ASSERT_TRUE(zApp::getProfileValue(zString("Wide"), left, true, kKey));
    EXPECT_EQ(left, 5);
}

TEST(zAppProfile, WrongTypeOrMissingValueAnswersFalseAndLeavesTheValue) {
    ConfigDir config;
    zApp::setProfileValue(zString("Number"), 7L, true, kKey);
    zApp::setProfileValue(zString("Text"), zString("7"), true, kKey);
    // Both variables start with recognisable contents, so a failed read that wrote to them would
    // be noticed at the end.
    zString text("keep");
    long number = 99;
    EXPECT_FALSE(zApp::getProfileValue(zString("Number"), text, true, kKey));
    // The text "7" is not converted, although it looks like a number.
    EXPECT_FALSE(zApp::getProfileValue(zString("Text"), number, true, kKey));
    EXPECT_FALSE(zApp::getProfileValue(zString("Missing"), text, true, kKey));
    EXPECT_FALSE(zApp::getProfileValue(zString("Text"), text, false, kKey)) << "other root";
    EXPECT_FALSE(zApp::getProfileValue(zString("Text"), text, true, zString("Other")));
    EXPECT_EQ(str(text), "keep");
    EXPECT_EQ(number, 99);
}

TEST(zAppProfile, ATextTooLongToReadIsRefusedAtWrite) {
    ConfigDir config;
    const zString longest(150, 'a');
    zApp::setProfileValue(zString("Name"), longest, true, kKey);
    zString back;
    ASSERT_TRUE(zApp::getProfileValue(zString("Name"), back, true, kKey));
    EXPECT_EQ(back.length(), 150);

    zError e =
        raised([] { zApp::setProfileValue(zString("Name"), zString(151, 'b'), true, kKey); });
    EXPECT_EQ(str(e.getMessage()), "Cannot create profile value");
    // The error carries the length of the refused text.
    EXPECT_EQ(e.getValue(), 151);
    EXPECT_EQ(stored("Name"), std::string(150, 'a')) << "the old value stays";

    // A text that got into the store some other way is still not read.
    storeText("Other", std::string(151, 'c'));
    zString keep("keep");
    EXPECT_FALSE(zApp::getProfileValue(zString("Other"), keep, true, kKey));
    EXPECT_EQ(str(keep), "keep");
}

TEST(zAppProfile, NumberListsAreWrittenAsText) {
    ConfigDir config;
    struct Case {
        std::vector<long> numbers;
        const char* suffix;
        const char* text;
    };
    // A suffix gets a leading quote when its first character is a digit, a minus, a quote or a
    // blank, since a reader could take it for part of the list or lose it. There is no closing
    // quote. Every number is followed by a blank, so an empty suffix leaves "1 2 " with the blank
    // at the end.
    const Case cases[] = {
        {{10, -20, 300, 400}, "maximized", "10 -20 300 400 maximized"},
        {{10, -20, 300, 400}, "5x", "10 -20 300 400 '5x"},
        {{1, 2}, "-left", "1 2 '-left"},
        {{1}, "'q", "1 ''q"},
        {{1}, " blank", "1 ' blank"},
        {{1, 2}, "", "1 2 "},
        {{}, "", ""},
        {{}, "x", "x"},
    };
    for (const Case& c : cases) {
        zApp::setProfileValue(zString("List"), c.numbers, zString(c.suffix), true, kKey);
        EXPECT_EQ(stored("List"), c.text);
    }

    // And read back: numbers and suffix as written.
    zApp::setProfileValue(zString("List"), std::vector<long>{1, 2}, zString("-left"), true, kKey);
    std::vector<long> values;
    zString suffix;
    // The leading quote is removed again on reading.
    ASSERT_TRUE(zApp::getProfileValue(zString("List"), values, 2, suffix, true, kKey));
    EXPECT_EQ(values, (std::vector<long>{1, 2}));
    EXPECT_EQ(str(suffix), "-left");
}

TEST(zAppProfile, NumberListsAreReadAsFarAsTheyGo) {
    ConfigDir config;
    struct Case {
        const char* text;
        int minCount;
        bool ok;
        std::vector<long> values;
        const char* suffix;
    };
    // Numbers are taken until something else begins, and the rest becomes the suffix, less one
    // leading quote. Letters stuck to a number are skipped: "12abc 5" gives 12 and 5. With nothing
    // left over, the suffix keeps its old value. Fewer numbers than minCount make the whole read
    // fail.
    const Case cases[] = {
        {"1 2 3", 4, false, {}, "keep"},
        {"1 2 3", 3, true, {1, 2, 3}, "keep"},
        {"1 2 3 ", 3, true, {1, 2, 3}, "keep"},
        {"1 2 3", 1, true, {1, 2, 3}, "keep"},
        {"5 7 'abc", 2, true, {5, 7}, "abc"},
        {"5 7 ''x", 2, true, {5, 7}, "'x"},
        {"abc", 0, true, {}, "abc"},
        {"abc", 1, false, {}, "keep"},
        {"12abc 5", 2, true, {12, 5}, "keep"},
        {"  -3 maximized", 1, true, {-3}, "maximized"},
        {"", 0, true, {}, "keep"},
    };
    for (const Case& c : cases) {
        storeText("List", c.text);
        // The 99 shows two things: success replaces the old list instead of appending to it, even
        // with no numbers, and failure leaves it as it was.
        std::vector<long> values{99};
        zString suffix("keep");
        EXPECT_EQ(zApp::getProfileValue(zString("List"), values, c.minCount, suffix, true, kKey),
                  c.ok)
            << c.text;
        EXPECT_EQ(values, c.ok ? c.values : std::vector<long>{99}) << c.text;
        EXPECT_EQ(str(suffix), c.suffix) << c.text;
    }
    std::vector<long> values;
    zString suffix;
    // A minimum of 0 accepts a text without numbers, but not a value that does not exist.
    EXPECT_FALSE(zApp::getProfileValue(zString("Missing"), values, 0, suffix, true, kKey));
}

TEST(zAppProfile, ListsTooLongAreRefusedAndNothingIsWritten) {
    ConfigDir config;
    zApp::setProfileValue(zString("List"), zString("before"), true, kKey);

    // Each "1000 " takes five characters: the 28th number reaches 140.
    zError many = raised([] {
        zApp::setProfileValue(zString("List"), std::vector<long>(40, 1000), zString(), true, kKey);
    });
    EXPECT_EQ(str(many.getMessage()), "Attempted to write too many values to profile");
    EXPECT_EQ(many.getValue(), 140);
    // 27 numbers make 27 * 5 = 135 characters and still fit; the error above reports the 140 that
    // one more would reach.
    std::vector<long> fits(27, 1000);
    zApp::setProfileValue(zString("Fits"), fits, zString(), true, kKey);
    EXPECT_EQ(stored("Fits").size(), 135u);

    // "1 " and a suffix: 150 characters in all is one too many.
    zError suffix = raised([] {
        zApp::setProfileValue(zString("List"), std::vector<long>{1}, zString(148, 's'), true, kKey);
    });
    EXPECT_EQ(str(suffix.getMessage()), "Attempted to write a long suffix on value list");
    EXPECT_EQ(suffix.getValue(), 0);
    // Both refused lists were aimed at this name, so the lengths must be checked before anything
    // is stored.
    EXPECT_EQ(stored("List"), "before");

    // 2 + 147 = 149 characters is the most a list with a suffix may take, one less than a plain
    // text.
    zApp::setProfileValue(zString("List"), std::vector<long>{1}, zString(147, 's'), true, kKey);
    std::vector<long> values;
    zString back;
    ASSERT_TRUE(zApp::getProfileValue(zString("List"), values, 1, back, true, kKey));
    EXPECT_EQ(back.length(), 147);
}

TEST(zAppProfile, TheDefaultKeyIsTheCurrentModulesName) {
    ConfigDir config;
    // Has to run before setCurrentApp(), as it needs there to be no current application.
    auto noApp = raised([] { zApp::setProfileValue(zString("N"), 1L, true, zString()); });
    EXPECT_EQ(str(noApp.getMessage()), "Tried to use default module key when no app");

    zApp app(zString("profile"));
    app.setCurrentApp();
    zString value;
    auto noState = raised([&] { zApp::getProfileValue(zString("N"), value, true, zString()); });
    EXPECT_EQ(str(noState.getMessage()), "Tried to use default module key when no module");
    // A state that exists but has no module is answered with the same message as no state at all.
    app.setMainWindow(nullptr, nullptr, 0);
    auto noModule = raised([&] { zApp::getProfileValue(zString("N"), value, true, zString()); });
    EXPECT_EQ(str(noModule.getMessage()), "Tried to use default module key when no module");
    // Takes down the state without a module before the next one, which has a module, is set up.
    app.exitState();
    app.destroyed(nullptr);

    zModule module(zString(PELLAN_TEST_MODULE), true);
    app.setMainWindow(nullptr, &module, 0);
    // The empty key is now replaced by the module's name, so the value turns up under TestModule.
    zApp::setProfileValue(zString("N"), zString("v"), true, zString());
    plat::RegValue v;
    ASSERT_TRUE(
        plat::regGetValue(plat::RegRoot::CurrentUser, "Software\\Tavrin\\TestModule", "N", v));
    EXPECT_EQ(v.text, "v");
    // A key of the caller's own may have levels.
    zApp::setProfileValue(zString("M"), 3L, true, zString("TestModule\\Window"));
    ASSERT_TRUE(plat::regGetValue(plat::RegRoot::CurrentUser,
                                  "Software\\Tavrin\\TestModule\\Window", "M", v));
    EXPECT_EQ(v.number, 3);
}

TEST(zAppProfile, AFailedWriteRaisesWithTheErrorCode) {
    ConfigDir config;
    // An ordinary file takes the place of the configuration folder, so nothing can be created
    // beneath it and the write must fail.
    config.dir().write("blocked", "");
    ::setenv("TAVRIN_CONFIG_DIR", (config.dir() / "blocked").c_str(), 1);
    zError e = raised([] { zApp::setProfileValue(zString("N"), 1L, true, kKey); });
    EXPECT_EQ(str(e.getMessage()), "Cannot create profile value");
    // Here the error's value is the platform's error code, whereas the same message for a text
    // that is too long carries its length.
    EXPECT_EQ(e.getValue(), static_cast<long>(plat::Error::PathNotFound));
}
