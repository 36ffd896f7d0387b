// A static's no-prefix style shares its bit with a dialog's modal frame: on a child it is the
// static's, and gives the control no frame.
#include "controls_fixture.h"
#include "plat/dialog.h"

namespace {

using namespace plat;

class StaticNoPrefix : public wmtest::Controls {
protected:
    // Dialog state is reset while the base fixture is still up, and the base is torn down last.
    void TearDown() override {
        resetDialogs();
        Controls::TearDown();
    }
};

// Follows the Win32 convention for dialog procedures: 1 for the init message accepts the default
// focus, 0 leaves a message to the default handling.
std::intptr_t plainProc(Window, std::uint32_t m, WParam, LParam) {
    return m == Msg::InitDialog ? 1 : 0;
}

TEST_F(StaticNoPrefix, TheBitFramesTopLevelWindowsOnly) {
    struct Case {
        const char* name;
        bool child;
        std::uint32_t style;
        int frame; // on each side
    };
    // The third case sets the shared bit and a border together: it must measure 1 for the border
    // alone. The popup carries the modal-frame style and does get the dialog frame.
    const Case cases[] = {
        {"no-prefix static", true, StaticStyle::Left | StaticStyle::NoPrefix, 0},
        {"plain static", true, StaticStyle::Left, 0},
        {"bordered no-prefix static", true, StaticStyle::NoPrefix | Style::Border, 1},
        {"modal-frame popup", false, Style::Popup | Style::ModalFrame, Metric::DlgFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = c.child ? control("STATIC", c.style, Rect{10, 10, 120, 40}, 5, "A&B")
                           : make("top", c.style | Style::Visible, Rect{10, 10, 120, 40});
        // The window rectangle less the client area leaves the frame on both sides, hence twice
        // the width given in the case.
        const Rect outer = windowRect(w);
        const Rect client = clientRect(w);
        EXPECT_EQ(outer.width() - client.width(), 2 * c.frame);
        EXPECT_EQ(outer.height() - client.height(), 2 * c.frame);
        destroyWindow(w);
    }
}

TEST_F(StaticNoPrefix, ADialogsNoPrefixItemHasNoFrameAndTheDialogKeepsItsOwn) {
    // The item has the shared bit but no border, so a difference between its window and client
    // sizes could only be a wrongly drawn frame.
    const DialogItemResource items[] = {
        {"STATIC", "Tom & Jerry", 7, Style::Visible | StaticStyle::NoPrefix, 0, 4, 4, 80, 10},
    };
    DialogResource t{0,
                     Style::Popup | Style::Caption | DialogStyle::ModalFrame | DialogStyle::SetFont,
                     0,
                     0,
                     0,
                     120,
                     40,
                     "Box",
                     "MS Sans Serif",
                     8,
                     {items, items + 1}};
    Window dialog = createDialog(nullptr, t, parent, plainProc, 0);
    ASSERT_NE(dialog, nullptr);
    Window item = dlgItem(dialog, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(windowRect(item).width(), clientRect(item).width());
    EXPECT_EQ(windowRect(item).height(), clientRect(item).height());
    const Rect outer = windowRect(dialog);
    const Rect client = clientRect(dialog);
    // Only the width is compared, because the caption adds to the height.
    EXPECT_EQ(outer.width() - client.width(), 2 * Metric::DlgFrame);
    destroyWindow(dialog);
}

} // namespace
