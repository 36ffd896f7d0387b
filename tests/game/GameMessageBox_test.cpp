// The game's message boxes by flags: which box, and which button answers when nobody presses
// one (the default button).
#include <gtest/gtest.h>

#include "GameMessageBox.h"
#include "plat/dialog.h"
#include "plat/headless.h"

namespace {

TEST(GameMessageBox, FlagsChooseTheBoxAndItsDefaultButton) {
    plat::HeadlessBackend backend;
    plat::installBackend(&backend);
    struct Case {
        unsigned flags;
        zMsgBox::MBRESULT answer;
        bool shown;
    };
    const Case cases[] = {
        {0x00, zMsgBox::MBRESULT_OK, false},
        {0x01, zMsgBox::MBRESULT_OK, true},
        {0x0C, zMsgBox::MBRESULT_YES, true},
        {0x04, zMsgBox::MBRESULT_YES, true},
        {0x0C | 0x400, zMsgBox::MBRESULT_NO, true},
        {0x01 | 0x02 | 0x400, zMsgBox::MBRESULT_CANCEL, true},
        {0x0C | 0x02 | 0x800, zMsgBox::MBRESULT_CANCEL, true},
        {0x10, zMsgBox::MBRESULT_OK, false}, // an icon alone shows nothing
    };
    std::size_t boxes = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(showMessageBox(zString("Text"), zString("Title"), c.flags), c.answer)
            << std::hex << c.flags;
        if (c.shown)
            ++boxes;
        EXPECT_EQ(backend.messageBoxes().size(), boxes) << std::hex << c.flags;
    }
    plat::resetDialogs();
    plat::installBackend(nullptr);
}

} // namespace
