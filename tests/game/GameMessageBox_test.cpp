// showMessageBox's flags, read off the box itself on the headless backend: its buttons, its
// default button (pressed with Enter), its icon (by the icon's colours on the screen).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameMessageBox.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace {

using plat::DialogId::Cancel;
using plat::DialogId::Help;
using plat::DialogId::No;
using plat::DialogId::Ok;
using plat::DialogId::Yes;

enum class Icon { None, Stop, Exclamation, Information, Question };

// What the box showed, gathered while it runs.
struct Seen {
    bool shown = false;
    std::vector<int> buttons;
    int defaultButton = 0;
    Icon icon = Icon::None;
};
Seen g_seen;

// Whether a screen pixel shows the colour, within what a display of fewer bits keeps of it.
bool near(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 255);
        const int b = static_cast<int>((colour >> shift) & 255);
        if (a - b > 12 || b - a > 12)
            return false;
    }
    return true;
}

// Pixels of the icon's square in each of the message-box icons' colours.
Icon iconOnScreen(plat::Window box) {
    plat::updateWindow(box);
    const plat::Framebuffer& fb = plat::composeDesktop();
    int red = 0, yellow = 0, blue = 0, white = 0;
    for (int y = 12; y < 44; ++y)
        for (int x = 12; x < 44; ++x) {
            const plat::Point p = plat::clientToScreen(box, plat::Point{x, y});
            const std::uint32_t c = fb.at(p.x, p.y);
            red += near(c, 0xCC0000);
            yellow += near(c, 0xFFCC00);
            blue += near(c, 0x0040C0);
            white += near(c, 0xFFFFFF);
        }
    if (red > 200)
        return Icon::Stop;
    if (yellow > 200)
        return Icon::Exclamation;
    if (blue > 200)
        return Icon::Information;
    if (white > 200 && blue > 10)
        return Icon::Question;
    return Icon::None;
}

void inspect(plat::TimerId id, plat::Ticks) {
    plat::killTimer(id);
    plat::Window box = plat::findWindow(plat::dialogClassName);
    if (!box)
        return;
    g_seen.shown = true;
    for (plat::Window child : plat::childWindows(box)) {
        if (plat::windowClassName(child) != "button")
            continue;
        g_seen.buttons.push_back(plat::dlgCtrlId(child));
        if ((plat::windowStyle(child) & 0xF) == plat::ButtonStyle::DefPushButton)
            g_seen.defaultButton = plat::dlgCtrlId(child);
    }
    g_seen.icon = iconOnScreen(box);
}

struct GameMessageBox : ::testing::Test {
    void SetUp() override { plat::installBackend(&backend); }
    void TearDown() override {
        plat::resetDialogs();
        plat::installBackend(nullptr);
    }
    // Shows the box, looks at it, then presses Enter (the default button answers).
    int show(unsigned flags) {
        g_seen = Seen{};
        plat::setTimer(10, &inspect);
        backend.injectKeyAt(backend.now() + 1000, nullptr, plat::Key::Return, true);
        backend.injectKeyAt(backend.now() + 1010, nullptr, plat::Key::Return, false);
        return showMessageBox(zString("Delete the player Ann?"), zString("Tavrin Slots"), flags);
    }
    plat::HeadlessBackend backend;
};

TEST_F(GameMessageBox, FlagsChooseTheButtonsTheDefaultTheIconAndHelp) {
    struct Case {
        unsigned flags;
        std::vector<int> buttons;
        int defaultButton;
        Icon icon;
        int answer; // the zMsgBox result of the default button
    };
    const Case cases[] = {
        {0x01, {Ok}, Ok, Icon::None, 1},
        {0x01 | 0x02, {Ok, Cancel}, Ok, Icon::None, 1},
        {0x01 | 0x02 | 0x400, {Ok, Cancel}, Cancel, Icon::None, 0},
        // Without Cancel there is nothing else to make the default.
        {0x01 | 0x400, {Ok}, Ok, Icon::None, 1},
        {0x01 | 0x800, {Ok}, Ok, Icon::None, 1},
        {0x04, {Yes, No}, Yes, Icon::None, 1},
        {0x08, {Yes, No}, Yes, Icon::None, 1},
        {0x0C, {Yes, No}, Yes, Icon::None, 1},
        {0x04 | 0x400, {Yes, No}, No, Icon::None, 2},
        {0x04 | 0x02, {Yes, No, Cancel}, Yes, Icon::None, 1},
        {0x04 | 0x02 | 0x800, {Yes, No, Cancel}, Cancel, Icon::None, 0},
        {0x04 | 0x02 | 0x400 | 0x800, {Yes, No, Cancel}, No, Icon::None, 2},
        {0x04 | 0x800, {Yes, No}, Yes, Icon::None, 1},
        // Both kinds: the Yes/No box, so the question can still be declined.
        {0x01 | 0x0C, {Yes, No}, Yes, Icon::None, 1},
        {0x01 | 0x04 | 0x400, {Yes, No}, No, Icon::None, 2},
        {0x01 | 0x10, {Ok}, Ok, Icon::Stop, 1},
        {0x01 | 0x20, {Ok}, Ok, Icon::Exclamation, 1},
        {0x01 | 0x40, {Ok}, Ok, Icon::Information, 1},
        {0x04 | 0x80, {Yes, No}, Yes, Icon::Question, 1},
        // The lowest icon bit wins.
        {0x01 | 0x30, {Ok}, Ok, Icon::Stop, 1},
        {0x01 | 0xC0, {Ok}, Ok, Icon::Information, 1},
        {0x04 | 0x60, {Yes, No}, Yes, Icon::Exclamation, 1},
        {0x01 | 0x100, {Ok, Help}, Ok, Icon::None, 1},
        {0x04 | 0x02 | 0x100 | 0x20, {Yes, No, Cancel, Help}, Yes, Icon::Exclamation, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        EXPECT_EQ(show(c.flags), c.answer);
        ASSERT_TRUE(g_seen.shown);
        EXPECT_EQ(g_seen.buttons, c.buttons);
        EXPECT_EQ(g_seen.defaultButton, c.defaultButton);
        EXPECT_EQ(g_seen.icon, c.icon);
        EXPECT_EQ(plat::findWindow(plat::dialogClassName), nullptr) << "the box is gone";
    }
}

TEST_F(GameMessageBox, WithoutABoxKindNothingIsShownAndTheAnswerIsOk) {
    for (unsigned flags : {0x00u, 0x02u, 0x10u, 0x100u, 0x400u, 0x800u, 0xFF2u}) {
        SCOPED_TRACE(flags);
        // No input is scripted: a box would be recorded and answered by its default.
        EXPECT_EQ(showMessageBox(zString("text"), zString("title"), flags), 1);
    }
    EXPECT_TRUE(backend.messageBoxes().empty());
}

} // namespace
