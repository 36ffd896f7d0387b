// Buttons and statics worked with the mouse and the keyboard, and painted with the colours
// their parent gives.
#include "controls_fixture.h"

using namespace wmtest;

namespace {

// The answer is 0 for unchecked, 1 for checked and 2 for the third state of a three-state button.
plat::LResult checkOf(plat::Window b) {
    return plat::sendMessage(b, plat::ButtonMsg::GetCheck, 0, 0);
}

using Notes = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(Controls, ClicksChangeAndReportEachKindOfButton) {
    struct Case {
        std::uint32_t style;
        std::vector<plat::LResult> checks; // after each of three clicks
    };
    const Case cases[] = {
        {plat::ButtonStyle::PushButton, {0, 0, 0}},
        {plat::ButtonStyle::CheckBox, {0, 0, 0}}, // the program checks it
        {plat::ButtonStyle::AutoCheckBox, {1, 0, 1}},
        {plat::ButtonStyle::AutoThreeState, {1, 2, 0}},
        {plat::ButtonStyle::AutoRadioButton, {1, 1, 1}},
    };
    int id = 100;
    for (const Case& c : cases) {
        plat::Window b = control("button", c.style, plat::Rect{10, 10, 120, 24}, id, "Button");
        // Reading the commands also clears the journal, so whatever creating the button caused is
        // not counted among the clicks.
        commands();
        for (plat::LResult expected : c.checks) {
            // The backend's clock moves only when told to. Without this step the second click
            // would fall inside the double-click time of the first.
            backend.advance(plat::doubleClickTime + 1); // separate clicks, not double clicks
            click(b, plat::Point{8, 8});
            EXPECT_EQ(checkOf(b), expected) << c.style;
        }
        // The parentheses matter: they build three copies of one pair, one for each click. Every
        // kind reports its clicks, including the plain check box whose state never changes by
        // itself.
        EXPECT_EQ(commands(), (Notes(3, {id, plat::ButtonNote::Clicked}))) << c.style;
        plat::destroyWindow(b);
        ++id;
    }
}

TEST_F(Controls, APressDraggedOffTheButtonIsNoClick) {
    plat::Window b =
        control("button", plat::ButtonStyle::AutoCheckBox, plat::Rect{10, 10, 120, 24}, 7, "Sound");
    // The point is in the button's own coordinates. The press captures the mouse, which is what
    // lets the button hear of the move and the release at x = 300, well beyond its width of 120.
    backend.injectButton(b, plat::MouseButton::Left, true, plat::Point{5, 5});
    pump();
    EXPECT_EQ(plat::captureWindow(), b);
    EXPECT_TRUE(plat::sendMessage(b, plat::ButtonMsg::GetState, 0, 0) & plat::ButtonState::Pushed);
    backend.injectMove(b, plat::Point{300, 5});
    pump();
    // Leaving the button lifts it again before the release, and the release then neither toggles
    // the check nor notifies the parent.
    EXPECT_FALSE(plat::sendMessage(b, plat::ButtonMsg::GetState, 0, 0) & plat::ButtonState::Pushed);
    backend.injectButton(b, plat::MouseButton::Left, false, plat::Point{300, 5});
    pump();
    EXPECT_EQ(plat::captureWindow(), nullptr);
    EXPECT_EQ(checkOf(b), 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(Controls, TheSpaceBarClicksTheFocusedButton) {
    plat::Window b =
        control("button", plat::ButtonStyle::AutoCheckBox, plat::Rect{10, 10, 120, 24}, 7, "Sound");
    plat::setFocus(b);
    // Forgets whatever the focus change caused, so the empty check below speaks of the key press
    // alone.
    commands();
    keyDown(plat::Key::Space);
    EXPECT_TRUE(plat::sendMessage(b, plat::ButtonMsg::GetState, 0, 0) & plat::ButtonState::Pushed);
    // The key going down only pushes the button. The check changes and the parent is told when the
    // key comes up, as with the mouse.
    EXPECT_TRUE(commands().empty());
    keyUp(plat::Key::Space);
    EXPECT_EQ(checkOf(b), 1);
    EXPECT_EQ(commands(), (Notes{{7, plat::ButtonNote::Clicked}}));
}

TEST_F(Controls, AnAutoRadioUnchecksOnlyTheRadiosOfItsOwnGroup) {
    using namespace plat;
    // Style::Group starts a group that runs through the following siblings up to the next control
    // with that style. Here the groups are a1, a2, box and b1, b2, so creation order decides who
    // belongs together.
    Window a1 = control("button", ButtonStyle::AutoRadioButton | Style::Group, Rect{10, 10, 90, 20},
                        1, "A1");
    Window a2 = control("button", ButtonStyle::AutoRadioButton, Rect{10, 30, 90, 20}, 2, "A2");
    Window box = control("button", ButtonStyle::AutoCheckBox, Rect{10, 50, 90, 20}, 3, "Box");
    Window b1 = control("button", ButtonStyle::AutoRadioButton | Style::Group, Rect{10, 70, 90, 20},
                        4, "B1");
    Window b2 = control("button", ButtonStyle::AutoRadioButton, Rect{10, 90, 90, 20}, 5, "B2");
    sendMessage(a1, ButtonMsg::SetCheck, 1, 0);
    sendMessage(box, ButtonMsg::SetCheck, 1, 0);
    sendMessage(b1, ButtonMsg::SetCheck, 1, 0);
    click(a2, Point{5, 5});
    EXPECT_EQ(checkOf(a1), 0);
    EXPECT_EQ(checkOf(a2), 1);
    // The box sits in the same group as a2 but is not a radio button, so the click on a2 must
    // leave it checked.
    EXPECT_EQ(checkOf(box), 1);
    EXPECT_EQ(checkOf(b1), 1);
    click(b2, Point{5, 5});
    EXPECT_EQ(checkOf(b1), 0);
    EXPECT_EQ(checkOf(b2), 1);
    EXPECT_EQ(checkOf(a2), 1);
}

TEST_F(Controls, NotifyStyleButtonsReportFocusAndDoubleClicks) {
    plat::Window plain = control("button", 0, plat::Rect{10, 10, 80, 24}, 1, "Plain");
    plat::Window noisy =
        control("button", plat::ButtonStyle::Notify, plat::Rect{10, 40, 80, 24}, 2, "Noisy");
    plat::setFocus(plain);
    plat::setFocus(noisy);
    plat::setFocus(parent);
    // The focus passes through both buttons, yet the one without the Notify style reports neither
    // gaining nor losing it.
    EXPECT_EQ(commands(),
              (Notes{{2, plat::ButtonNote::SetFocus}, {2, plat::ButtonNote::KillFocus}}));
    // Two quick presses on a notify button: a click, then a double click.
    click(noisy, plat::Point{5, 5});
    // The clock is not advanced between the two clicks, so the second press counts as a double
    // click.
    click(noisy, plat::Point{5, 5});
    Notes notes = commands();
    ASSERT_FALSE(notes.empty());
    // The press moves the focus to the button before the click completes, which puts SetFocus
    // first. The double click is only searched for, leaving the order of the other notes open.
    EXPECT_EQ(notes.front(), (std::pair<int, int>{2, plat::ButtonNote::SetFocus}));
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        std::pair<int, int>{2, plat::ButtonNote::DoubleClicked}),
              notes.end());
}

TEST_F(Controls, ButtonsPaintWithTheParentsBrushOrTheClassicFace) {
    // A static can be used in the lambda without a capture, which lets the parent's answer refer
    // to the brush.
    static plat::Gdi red;
    red = plat::createSolidBrush(plat::rgb(255, 0, 0));
    plat::Window b =
        control("button", plat::ButtonStyle::AutoCheckBox, plat::Rect{10, 10, 120, 24}, 7, "Sound");
    pump();
    const int x = 118, y = 2; // right of the label, inside the button
    EXPECT_EQ(pixel(b, x, y), xrgb(plat::sysColorBgr(plat::SysColorIndex::BtnFace)));
    override_() = [](plat::Window, std::uint32_t m, plat::WParam, plat::LParam,
                     plat::LResult& out) {
        if (m != plat::Msg::CtlColorBtn)
            return false;
        // The brush handle travels back as the message result, and returning true makes that
        // result the parent's answer.
        out = reinterpret_cast<plat::LResult>(red);
        return true;
    };
    // The new answer shows only when the button asks its parent again, which it does on its next
    // painting.
    plat::invalidateWindow(b);
    pump();
    EXPECT_EQ(pixel(b, x, y), 0xFF0000u);
    // The order matters: the hook that hands out the brush goes first, then the button that paints
    // with it, and only then the brush itself.
    override_() = nullptr;
    plat::destroyWindow(b);
    plat::deleteObject(red);
}

TEST_F(Controls, AnOwnerDrawnButtonAsksItsParentToDrawIt) {
    static std::vector<plat::DrawItemInfo> drawn;
    drawn.clear();
    override_() = [](plat::Window, std::uint32_t m, plat::WParam, plat::LParam l,
                     plat::LResult& out) {
        if (m != plat::Msg::DrawItem)
            return false;
        // The structure is copied because the pointer is good only while the message is being
        // handled, and the checks run after the pump has returned.
        drawn.push_back(*reinterpret_cast<const plat::DrawItemInfo*>(l));
        out = 1;
        return true;
    };
    plat::Window b = control("button", plat::ButtonStyle::OwnerDraw, plat::Rect{10, 10, 60, 30}, 9);
    pump();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().controlType, plat::OwnerDraw::Button);
    EXPECT_EQ(drawn.back().controlId, 9u);
    EXPECT_EQ(drawn.back().item, b);
    // The rectangle is in the button's own coordinates: its right edge is the width of 60, where
    // the parent's coordinates would give 10 + 60 = 70.
    EXPECT_EQ(drawn.back().rect.right, 60);
    EXPECT_FALSE(drawn.back().state & plat::ItemState::Selected);
    backend.injectButton(b, plat::MouseButton::Left, true, plat::Point{5, 5});
    pump();
    // The press causes a new drawing request, so the last entry now shows the button both pushed
    // and focused.
    EXPECT_TRUE(drawn.back().state & plat::ItemState::Selected);
    EXPECT_TRUE(drawn.back().state & plat::ItemState::Focus);
    override_() = nullptr;
}

TEST_F(Controls, StaticsReportClicksOnlyWithTheNotifyStyle) {
    plat::Window quiet = control("static", 0, plat::Rect{10, 10, 80, 16}, 1, "Quiet");
    plat::Window loud =
        control("static", plat::StaticStyle::Notify, plat::Rect{10, 40, 80, 16}, 2, "Loud");
    commands();
    click(quiet, plat::Point{3, 3});
    click(loud, plat::Point{3, 3});
    EXPECT_EQ(commands(), (Notes{{2, plat::StaticNote::Clicked}}));
    // Reporting clicks does not change what the control tells a dialog about itself: it still
    // answers as a static.
    EXPECT_EQ(plat::sendMessage(loud, plat::Msg::GetDlgCode, 0, 0), plat::DlgCode::Static);
}

TEST_F(Controls, CheckRadioButtonSetsOneOfARange) {
    using namespace plat;
    std::vector<Window> r;
    for (int id = 1; id <= 4; ++id)
        r.push_back(control("button", ButtonStyle::RadioButton, Rect{10, 20 * id, 90, 18}, id));
    // The fourth button lies outside the range 1 to 3 used below. Its check has to survive, which
    // shows that only the given ids are cleared and not the whole group.
    sendMessage(r[3], ButtonMsg::SetCheck, 1, 0);
    EXPECT_TRUE(checkRadioButton(parent, 1, 3, 2));
    EXPECT_EQ(checkOf(r[0]), 0);
    // Ids start at 1 and the vector at 0, so id 2 is r[1].
    EXPECT_EQ(checkOf(r[1]), 1);
    EXPECT_EQ(checkOf(r[2]), 0);
    EXPECT_EQ(checkOf(r[3]), 1);
}
