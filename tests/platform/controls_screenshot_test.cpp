// A dialog-like window holding every kind of control, written out as a picture to look at;
// a few pixels of it are checked where the look is certain.
#include <filesystem>

#include "controls_fixture.h"
#include "plat/scrollbar.h"

using namespace wmtest;

// Builds the window, paints it, saves the picture and then samples pixels and hit tests, in that
// order, since the samples need the painting done.
TEST_F(Controls, EveryKindOfControlOnOneWindow) {
    using namespace plat;
    addClass("Face", 0, sysColorXrgb(SysColor::ButtonFace));
    // The fixture's parent makes way for a window with the button-face background. Storing the new
    // one in parent makes the controls that follow its children, which dlgItem relies on further
    // down.
    destroyWindow(parent);
    Window dlg =
        make("dialog", Style::Popup | Style::Visible, Rect{20, 20, 520, 330}, nullptr, "Face");
    setActiveWindow(dlg);
    parent = dlg;
    // The last two numbers of these rectangles are a width and a height: 100 could not be the
    // right edge of something that starts at 400.
    control("button", ButtonStyle::DefPushButton, Rect{400, 12, 100, 26}, 1, "&OK");
    control("button", ButtonStyle::PushButton, Rect{400, 44, 100, 26}, 2, "Cancel");
    Window off = control("button", ButtonStyle::PushButton, Rect{400, 76, 100, 26}, 3, "Disabled");
    enableWindow(off, false);
    Window check =
        control("button", ButtonStyle::AutoCheckBox, Rect{12, 12, 160, 20}, 10, "Sound on");
    sendMessage(check, ButtonMsg::SetCheck, 1, 0);
    Window three =
        control("button", ButtonStyle::AutoThreeState, Rect{12, 34, 160, 20}, 11, "Some machines");
    // A check value of 2 is the third state, neither checked nor unchecked.
    sendMessage(three, ButtonMsg::SetCheck, 2, 0);
    control("button", ButtonStyle::GroupBox, Rect{190, 8, 190, 80}, 12, "Coin value");
    // The Group style starts a new group at this button, so the three radios belong together and
    // the group box before them stays out.
    Window r1 = control("button", ButtonStyle::AutoRadioButton | Style::Group,
                        Rect{202, 28, 80, 20}, 13, "25 cents");
    control("button", ButtonStyle::AutoRadioButton, Rect{202, 52, 80, 20}, 14, "1 dollar");
    control("button", ButtonStyle::AutoRadioButton, Rect{290, 28, 80, 20}, 15, "5 dollars");
    sendMessage(r1, ButtonMsg::SetCheck, 1, 0);
    control("static", StaticStyle::Left, Rect{12, 100, 120, 16}, 20, "Left label");
    control("static", StaticStyle::Center, Rect{140, 100, 120, 16}, 21, "Centred");
    control("static", StaticStyle::Right, Rect{268, 100, 120, 16}, 22, "Right label");
    Window name = control("edit", EditStyle::AutoHScroll | Style::Border, Rect{12, 124, 180, 22},
                          30, "Player One");
    control("edit", EditStyle::AutoHScroll | EditStyle::Password | Style::Border,
            Rect{200, 124, 120, 22}, 31, "secret");
    control("edit", EditStyle::MultiLine | Style::Border, Rect{12, 154, 180, 70}, 32,
            "Three reels, one pay line. Cherries pay on any reel.");
    Window list =
        control("listbox", ListStyle::Notify | ListStyle::NoIntegralHeight | Style::Border,
                Rect{200, 154, 120, 70}, 40);
    for (const char* item : {"Apple Tree", "Bell Ringer", "Big Bar", "Cherry Bomb"})
        sendMessage(list, ListMsg::AddString, 0, reinterpret_cast<LParam>(item));
    // Row 1 is selected so that the picture has one highlighted row with plain rows on both sides.
    sendMessage(list, ListMsg::SetCurSel, 1, 0);
    Window dropList =
        control("combobox", ComboStyle::DropDownList | Style::Border, Rect{12, 236, 150, 120}, 50);
    Window dropDown =
        control("combobox", ComboStyle::DropDown | Style::Border, Rect{170, 236, 150, 120}, 51);
    Window simple =
        control("combobox", ComboStyle::Simple | Style::Border, Rect{330, 150, 150, 100}, 52);
    for (Window c : {dropList, dropDown, simple}) {
        for (const char* item : {"Quarter", "Dollar", "Five Dollars"})
            sendMessage(c, ComboMsg::AddString, 0, reinterpret_cast<LParam>(item));
        sendMessage(c, ComboMsg::SetCurSel, 1, 0);
    }
    Window vbar = control("scrollbar", ScrollBarStyle::Vert, Rect{490, 150, 16, 100}, 60);
    Window hbar = control("scrollbar", ScrollBarStyle::Horz, Rect{330, 262, 150, 16}, 61);
    for (Window b : {vbar, hbar}) {
        // The fields are the mask, minimum 0, maximum 100, page 20, then position and tracking
        // position, both 30.
        ScrollInfo info{ScrollMask::All, 0, 100, 20, 30, 30};
        sendMessage(b, ScrollBarMsg::SetScrollInfo, 1, reinterpret_cast<LParam>(&info));
    }
    setFocus(name);
    // Selects characters 0 to 5, "Player" out of "Player One", which gives the highlighted pixels
    // counted below.
    sendMessage(name, EditMsg::SetSel, 0, 6);
    // Lets the queued painting run before the desktop is composed.
    pump();

    const Framebuffer& fb = composeDesktop();
    // The folder is made relative to the working directory, and one that already exists is no
    // error.
    std::filesystem::create_directories("screens");
    ASSERT_TRUE(writePng("screens/controls.png", fb.pixels.data(), fb.width, fb.height, fb.width));

    // The list's selected row is highlighted, its others are not.
    Rect row{};
    sendMessage(list, ListMsg::GetItemRect, 1, reinterpret_cast<LParam>(&row));
    // Three pixels in from the right edge keeps the sample clear of the item's text, which starts
    // at the left.
    EXPECT_EQ(pixel(list, row.right - 3, row.top + 1), xrgb(sysColorBgr(SysColorIndex::Highlight)));
    // The bottom edge is exclusive, so bottom + 1 is the second pixel line of row 2, an unselected
    // one.
    EXPECT_EQ(pixel(list, row.right - 3, row.bottom + 1), xrgb(sysColorBgr(SysColorIndex::Window)));
    // The check box's box is white inside; the edit's selection is highlighted.
    EXPECT_EQ(pixel(check, 3, 5), xrgb(sysColorBgr(SysColorIndex::Window)));
    // The glyphs break up the highlight, so its pixels are counted over the whole client area
    // rather than read at one fixed place.
    int highlighted = 0;
    for (int y = 0; y < clientRect(name).height(); ++y)
        for (int x = 0; x < clientRect(name).width(); ++x)
            highlighted += pixel(name, x, y) == xrgb(sysColorBgr(SysColorIndex::Highlight));
    EXPECT_GT(highlighted, 20);
    // The radio buttons inside the group box show, and take clicks.
    Window r2 = dlgItem(dlg, 14);
    // This radio lies wholly within the group box, so the hit test must find the radio and not the
    // box around it.
    EXPECT_EQ(windowFromPoint(clientToScreen(r2, Point{3, 5})), r2);
    EXPECT_EQ(pixel(r2, 3, 5), xrgb(sysColorBgr(SysColorIndex::Window)));
    // A click on the group box's frame, outside any radio, goes to the dialog.
    Window group = dlgItem(dlg, 12);
    // In the dialog the point is (190 + 100, 8 + 70) = (290, 78). The radios end above 72 and the
    // box reaches down to 88, so the point is in the box alone, which lets the hit through.
    EXPECT_EQ(windowFromPoint(clientToScreen(group, Point{100, 70})), dlg);
}
