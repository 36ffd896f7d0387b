/*
 * Checks text copying and beeps against a headless backend, including a clipboard that drops what
 * it is given and no backend at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plat/headless.h"
#include "zWinUtil.h"

namespace {

struct WinUtilTest : ::testing::Test {
    // The backend is a member of the fixture, so it must be uninstalled in TearDown before it is
    // destroyed with the test object.
    void SetUp() override { plat::installBackend(&backend); }
    void TearDown() override { plat::installBackend(nullptr); }
    plat::HeadlessBackend backend;
};

} // namespace

TEST_F(WinUtilTest, ClipboardCarriesTextBothWays) {
    EXPECT_TRUE(zWinUtil::copyToClipboard(zString("Bet 5 coins")));
    EXPECT_EQ(backend.clipboardText(), "Bet 5 coins");

    backend.setClipboardText("pasted");
    zString text("old");
    EXPECT_TRUE(zWinUtil::copyFromClipboard(text));
    EXPECT_STREQ(text.c_str(), "pasted");
}

TEST_F(WinUtilTest, ClipboardWithoutTextAnswersFalse) {
    backend.setClipboardText("");
    zString text("kept");
    // A failed read has to leave the caller's string alone, so "kept" must survive.
    EXPECT_FALSE(zWinUtil::copyFromClipboard(text));
    EXPECT_STREQ(text.c_str(), "kept");
}

TEST(zWinUtil, CopyingAnswersFalseWhenTheTextDidNotArrive) {
    // A clipboard that refuses what it is given, as one without a display or owner does.
    struct Refusing : plat::HeadlessBackend {
        void setClipboardText(const std::string&) override {}
    } refusing;
    plat::installBackend(&refusing);
    // The qualified call bypasses the override and really stores "before". The copy is then
    // dropped, so a clipboard that merely holds some text must not count as success.
    refusing.HeadlessBackend::setClipboardText("before");
    EXPECT_FALSE(zWinUtil::copyToClipboard(zString("Bet 5 coins")));
    plat::installBackend(nullptr);
}

TEST_F(WinUtilTest, BeepsUseTheExclamationAndDefaultSounds) {
    zWinUtil::errorBeep();
    zWinUtil::stdBeep();
    // The list also fixes the order: errorBeep gives 0x30, then stdBeep gives 0.
    EXPECT_EQ(backend.beeps(), (std::vector<unsigned>{0x30, 0}));
}

TEST(zWinUtil, NoClipboardWithoutAPlatform) {
    plat::installBackend(nullptr);
    zString text("kept");
    EXPECT_FALSE(zWinUtil::copyToClipboard(zString("x")));
    EXPECT_FALSE(zWinUtil::copyFromClipboard(text));
    EXPECT_STREQ(text.c_str(), "kept");
    zWinUtil::errorBeep(); // nothing to ring, and no crash
}
