// zMsgBox's button sets, default buttons and answers, pressed with real keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/window.h"
#include "zMsgBox.h"

namespace {

// GoogleTest builds a new fixture for each test, so no keys or recorded boxes carry over from one
// test to the next. TearDown resets the dialogs while the backend is still installed and
// uninstalls it last. The backend is a member, so the installed pointer would dangle if it
// outlived the fixture.
struct MsgBoxTest : ::testing::Test {
    void SetUp() override { plat::installBackend(&backend); }
    void TearDown() override {
        plat::resetDialogs();
        plat::installBackend(nullptr);
    }
    // Sends key down and then key up with no target window, because the box that will take the key
    // does not exist yet when this is called.
    void press(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }
    plat::HeadlessBackend backend;
};

using Show = std::function<zMsgBox::MBRESULT()>;

TEST_F(MsgBoxTest, ButtonSetsDefaultsAndAnswers) {
    const zString m("Message"), t("Title");
    struct Case {
        const char* name;
        Show show;
        std::vector<std::uint32_t> keys;
        zMsgBox::MBRESULT answer;
    };
    // The lambdas hold m and t by reference and run in the loop below, while both are alive. Rows
    // with Return check which button is the default. The rows with Escape, 'A' and 'N' expect an
    // answer other than the default, so a box that ignored the key would fail them. Ignore comes
    // back as MBRESULT_NO and Abort as MBRESULT_CANCEL.
    const Case cases[] = {
        {"OK", [&] { return zMsgBox::ok(m, t); }, {plat::Key::Return}, zMsgBox::MBRESULT_OK},
        {"OK with Cancel as default",
         [&] { return zMsgBox::ok(m, t, zMsgBox::MBRESULT_CANCEL, true); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_CANCEL},
        {"OK with Cancel, OK default",
         [&] { return zMsgBox::ok(m, t, zMsgBox::MBRESULT_OK, true); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_OK},
        {"Yes", [&] { return zMsgBox::yesNo(m, t); }, {plat::Key::Return}, zMsgBox::MBRESULT_OK},
        {"No as default",
         [&] { return zMsgBox::yesNo(m, t, zMsgBox::MBRESULT_NO); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_NO},
        {"Yes, No, Cancel with Cancel default",
         [&] { return zMsgBox::yesNo(m, t, zMsgBox::MBRESULT_CANCEL, true); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_CANCEL},
        {"Esc on Yes, No, Cancel",
         [&] { return zMsgBox::yesNo(m, t, zMsgBox::MBRESULT_OK, true); },
         {plat::Key::Escape},
         zMsgBox::MBRESULT_CANCEL},
        {"Retry default of Abort, Retry, Ignore",
         [&] { return zMsgBox::retry(m, t, zMsgBox::MBRESULT_RETRY, true); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_RETRY},
        {"Ignore default",
         [&] { return zMsgBox::retry(m, t, zMsgBox::MBRESULT_IGNORE, true); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_NO},
        {"Abort answers as cancel",
         [&] { return zMsgBox::retry(m, t, zMsgBox::MBRESULT_RETRY, true); },
         {'A'},
         zMsgBox::MBRESULT_CANCEL},
        {"Retry and Cancel, Cancel default",
         [&] { return zMsgBox::retry(m, t, zMsgBox::MBRESULT_CANCEL, false); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_CANCEL},
        {"Retry and Cancel, Retry default",
         [&] { return zMsgBox::retry(m, t, zMsgBox::MBRESULT_RETRY, false); },
         {plat::Key::Return},
         zMsgBox::MBRESULT_RETRY},
        {"with an icon and Help",
         [&] {
             return zMsgBox::yesNo(m, t, zMsgBox::MBRESULT_OK, false, zMsgBox::MBICON_QUESTION,
                                   true);
         },
         {'N'},
         zMsgBox::MBRESULT_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys go in first because show() returns only with the answer, which leaves no chance
        // to press anything while the box is up.
        for (std::uint32_t k : c.keys)
            press(k);
        EXPECT_EQ(c.show(), c.answer);
        // An answered box must also have destroyed its window, or the next case would start with a
        // stale dialog.
        EXPECT_EQ(plat::findWindow(plat::dialogClassName), nullptr);
    }
    EXPECT_TRUE(backend.messageBoxes().empty()) << "each box was shown and answered by its keys";
}

// No key is pressed here, so the call has to return the default it was given, and the backend
// records the box instead.
TEST_F(MsgBoxTest, WithNoScriptedAnswerTheDefaultButtonAnswers) {
    EXPECT_EQ(zMsgBox::yesNo(zString("Play again?"), zString("Tavrin Slots"), zMsgBox::MBRESULT_NO),
              zMsgBox::MBRESULT_NO);
    // A fatal check, since the next lines index element 0.
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].title, "Tavrin Slots");
    EXPECT_EQ(backend.messageBoxes()[0].text, "Play again?");
}

} // namespace
