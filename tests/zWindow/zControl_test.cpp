// Wrapping native controls: the registry, subclassing, dialog codes, the reflected colour
// message and the notification converters, over the platform's own controls.
#include <memory>

#include "plat/controls.h"
#include "plat/input.h"
#include "WindowFixture.h"
#include "zBrush.h"
#include "zButton.h"
#include "zColor.h"
#include "zControl.h"
#include "zError.h"
#include "zFont.h"
#include "zStatic.h"

namespace {

// A native child control of the parent's window; rect is x, y, width, height.
plat::Window makeControl(zWindow* parent, const char* cls, std::uint32_t style, int id,
                         plat::Rect r = plat::Rect{10, 10, 80, 24}, const char* text = "Text") {
    plat::CreateParams p;
    p.className = cls;
    p.title = text;
    // Child and Visible are added here, so callers pass only the bits that belong to the control's
    // class.
    p.style = style | plat::Style::Child | plat::Style::Visible;
    p.x = r.left;
    p.y = r.top;
    p.width = r.right;
    p.height = r.bottom;
    p.parent = nativeOf(parent);
    p.id = id;
    return plat::createWindow(p);
}

// The library's interface takes native handles as SYSTEM_INFO_STRUCT pointers. The cast changes
// the type only, so the result can be compared with what getPeer returns.
SYSTEM_INFO_STRUCT* opaque(plat::Window w) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(w);
}

// A wrapper that records what it hears and may keep notifications from the parent.
struct Wrapper : zControl {
    explicit Wrapper(plat::Window w) : zControl(opaque(w)) {}
    // Looks for an existing child of the parent by id and checks its class name. No native control
    // is created by this form.
    Wrapper(zWindow* parent, int id, const char* cls) : zControl(parent, id, cls) {}
    ~Wrapper() override { ++deleted(); }
    // The count lives in a static, so it outlasts the wrappers it counts and also the single test.
    // SetUp has to set it back to 0.
    static int& deleted() {
        static int n = 0;
        return n;
    }
    // The code is noted whether or not it is kept. Returning true stops it here, and returning
    // false lets it go on to the parent.
    bool onNotifyParent(int code) override {
        notes.push_back(code);
        return keep;
    }
    // Hands out plain pointers, which are null until a test sets the brush or the text colour. The
    // third argument stays as it came in.
    void onSetColor(zBrush*& brush, zColor*& text, zColor*&) override {
        brush = colorBrush.get();
        text = textColor.get();
    }
    std::vector<int> notes;
    bool keep = false;
    // The wrapper owns both objects, because the pointers given out by onSetColor must still be
    // valid after that call returns.
    std::unique_ptr<zBrush> colorBrush;
    std::unique_ptr<zColor> textColor;
};

class Controls : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Wrapper::deleted() = 0;
        parent = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
    }
    Probe* parent = nullptr;
};

// Runs f and returns the message of the zError it throws, or an empty string if it throws nothing.
// One comparison therefore checks both that the call failed and why. The text is copied into the
// result before the exception object goes away, and exceptions of other types pass through.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const zError& e) {
        return e.getMessage().c_str();
    }
    return "";
}

} // namespace

TEST_F(Controls, WrappingFailuresAreReportedBeforeAnythingIsRegistered) {
    plat::Window button = makeControl(parent, "button", 0, 5);
    // The three failures in turn are an id that no child has, an id whose control is of another
    // class, and a null handle.
    EXPECT_EQ(messageOf([&] { Wrapper w(parent, 6, "button"); }), "Control id not found");
    EXPECT_EQ(messageOf([&] { Wrapper w(parent, 5, "static"); }),
              "Tried to make static out of button");
    EXPECT_EQ(messageOf([&] { Wrapper w(nullptr); }), "Attempt to wrap NULL control");
    // The class mismatch found the real button before it failed, so this shows that the failed
    // attempt left no entry behind for it.
    EXPECT_EQ(zControl::findCWindow(opaque(button)), nullptr);
    // The class is compared without regard to case.
    auto* w = new Wrapper(parent, 5, "BUTTON");
    EXPECT_EQ(zControl::findCWindow(opaque(button)), w);
    EXPECT_EQ(w->getId(), 5);
    EXPECT_EQ(w->getParent(), parent);
}

TEST_F(Controls, AControlIsWrappedOnceAtATime) {
    plat::Window button = makeControl(parent, "button", 0, 5);
    // The procedure is remembered before wrapping, because wrapping replaces it and deleting the
    // wrapper must bring back this very one.
    plat::WindowProc own = plat::windowProc(button);
    auto* first = new Wrapper(button);
    EXPECT_NE(plat::windowProc(button), own);
    // The second constructor throws, so its destructor never runs, and the first wrapper keeps its
    // place in the registry.
    EXPECT_EQ(messageOf([&] { Wrapper again(button); }), "Already wrapped");
    EXPECT_EQ(zControl::findCWindow(opaque(button)), first);
    // A wrapper deleted by its owner gives the control back alive.
    delete first;
    EXPECT_TRUE(plat::isWindow(button));
    EXPECT_EQ(plat::windowProc(button), own);
    EXPECT_EQ(zControl::findCWindow(opaque(button)), nullptr);
    // Once the first wrapper is gone the same handle can be wrapped again, so the ban holds only
    // while a wrapper exists.
    auto* second = new Wrapper(button);
    EXPECT_EQ(zControl::findCWindow(opaque(button)), second);
}

TEST_F(Controls, TheWrapperGoesWithItsControlAndTheControlHearsItsLastMessage) {
    plat::Window button = makeControl(parent, "button", 0, 5);
    auto* w = new Wrapper(button);
    plat::sendMessage(button, plat::ButtonMsg::SetCheck, 1, 0);
    // Destroying the native control also deletes its wrapper, so w must not be used or deleted
    // after this line. The checks go through the counter and the registry instead.
    plat::destroyWindow(button);
    EXPECT_EQ(Wrapper::deleted(), 1);
    EXPECT_EQ(zControl::findCWindow(opaque(button)), nullptr);
    (void)w;
}

TEST_F(Controls, FindControlFindsTheNewestWrapperOfAnId) {
    plat::Window a = makeControl(parent, "button", 0, 7);
    plat::Window b = makeControl(parent, "static", 0, 7);
    auto* older = new Wrapper(a);
    auto* newer = new Wrapper(b);
    // Both controls have id 7 under the same parent, so the age of the wrappers decides. Deleting
    // the newer one brings the older one back into view, and an id without a wrapper gives null.
    EXPECT_EQ(zControl::findControl(parent, 7), newer);
    EXPECT_EQ(parent->getControl(7), newer);
    delete newer;
    EXPECT_EQ(zControl::findControl(parent, 7), older);
    EXPECT_EQ(zControl::findControl(parent, 8), nullptr);
}

TEST_F(Controls, DialogCodeFlagsAddToTheControlsOwnAnswer) {
    plat::Window radio = makeControl(parent, "button", plat::ButtonStyle::AutoRadioButton, 5);
    // The control's answer before wrapping is the baseline. Each later answer must be this value
    // plus the flags that were switched on, so the RadioButton bit is never lost.
    const plat::LResult own = plat::sendMessage(radio, plat::Msg::GetDlgCode, 0, 0);
    ASSERT_TRUE(own & plat::DlgCode::RadioButton);
    auto* w = new Wrapper(radio);
    EXPECT_EQ(plat::sendMessage(radio, plat::Msg::GetDlgCode, 0, 0), own);
    w->tabProcessing(true);
    EXPECT_EQ(plat::sendMessage(radio, plat::Msg::GetDlgCode, 0, 0), own | plat::DlgCode::WantTab);
    w->allKeyProcessing(true);
    // The two flags are independent. Switching tab processing off again leaves WantAllKeys in the
    // answer.
    w->tabProcessing(false);
    EXPECT_EQ(plat::sendMessage(radio, plat::Msg::GetDlgCode, 0, 0),
              own | plat::DlgCode::WantAllKeys);
}

TEST_F(Controls, TheReflectedColourIsTheWrappersBrushOrZero) {
    plat::Window bare = makeControl(parent, "static", 0, 5);
    plat::Window wrapped = makeControl(parent, "static", 0, 6);
    auto* w = new Wrapper(wrapped);
    // This device context goes with each colour message and has the text colour read back from it
    // at the end, so it is held throughout and released last.
    plat::Dc dc = plat::getDc(wrapped);
    // An item without a wrapper, and a wrapper without a brush, leave the defaults.
    EXPECT_EQ(send(parent, plat::Msg::CtlColorStatic, reinterpret_cast<plat::WParam>(dc),
                   reinterpret_cast<plat::LParam>(bare)),
              0);
    EXPECT_EQ(send(parent, plat::Msg::CtlColorStatic, reinterpret_cast<plat::WParam>(dc),
                   reinterpret_cast<plat::LParam>(wrapped)),
              0);
    // The brush and the text get different colours, so a mix-up between the two would show.
    w->colorBrush = std::make_unique<zBrush>(zColor(10, 20, 30));
    w->textColor = std::make_unique<zColor>(200, 100, 50);
    plat::LResult brush =
        send(parent, plat::Msg::CtlColorStatic, reinterpret_cast<plat::WParam>(dc),
             reinterpret_cast<plat::LParam>(wrapped));
    ASSERT_NE(brush, 0);
    // The message's answer is a native brush handle. Reading its description back shows that it
    // has the wrapper's colour.
    plat::LogBrush lb;
    ASSERT_TRUE(plat::brushInfo(reinterpret_cast<plat::Gdi>(brush), lb));
    EXPECT_EQ(lb.color, plat::rgb(10, 20, 30));
    // The text colour is not part of the answer. It is set on the device context while the message
    // is handled.
    EXPECT_EQ(plat::textColor(dc), plat::rgb(200, 100, 50));
    plat::releaseDc(wrapped, dc);
}

// Notifications: the converter maps what it knows, drops the rest of its class, and lets a
// wrapper keep a notification from the parent.
TEST_F(Controls, ButtonAndStaticNotificationsAreConvertedOrDropped) {
    plat::Window button = makeControl(parent, "button", plat::ButtonStyle::Notify, 5);
    plat::Window label = makeControl(parent, "static", plat::StaticStyle::Notify, 6);
    // Packs the control's id into the low word and the code into the high word, then returns a
    // copy of what the parent recorded. Clearing the record first limits each answer to its own
    // message.
    auto command = [&](plat::Window control, int code) {
        parent->record.clear();
        send(parent, plat::Msg::Command,
             static_cast<plat::WParam>(plat::dlgCtrlId(control)) | static_cast<plat::WParam>(code)
                                                                       << 16,
             reinterpret_cast<plat::LParam>(control));
        return parent->record;
    };
    using Lines = std::vector<std::string>;
    // Unwrapped controls.
    EXPECT_EQ(command(button, plat::ButtonNote::Clicked), Lines{"command 5 16"});
    EXPECT_EQ(command(button, plat::ButtonNote::DoubleClicked), Lines{"command 5 17"});
    // Focus notifications of a button have no library code, so the parent hears nothing, wrapper
    // or not.
    EXPECT_EQ(command(button, plat::ButtonNote::SetFocus), Lines{});
    EXPECT_EQ(command(label, plat::StaticNote::Clicked), Lines{"command 6 128"});
    EXPECT_EQ(command(label, plat::StaticNote::DoubleClicked), Lines{"command 6 129"});
    EXPECT_EQ(command(label, 2), Lines{});
    // A wrapper hears the library code first, and may keep it.
    auto* w = new Wrapper(button);
    EXPECT_EQ(command(button, plat::ButtonNote::Clicked), Lines{"command 5 16"});
    w->keep = true;
    // The wrapper still hears the click, but its true answer keeps the parent's record empty.
    EXPECT_EQ(command(button, plat::ButtonNote::Clicked), Lines{});
    EXPECT_EQ(command(button, plat::ButtonNote::KillFocus), Lines{});
    // There is one 16 for each of the two clicks sent after wrapping. KillFocus left no entry, so
    // a dropped code does not reach the wrapper either.
    EXPECT_EQ(w->notes, (std::vector<int>{16, 16}));
    // A command without a control is the parent's own.
    EXPECT_EQ(command(nullptr, 0), Lines{"command 0 0"});
}

TEST_F(Controls, RealClicksReachTheParentAsLibraryCodes) {
    auto* ok = new zButton(parent, zRect(10, 10, 90, 34), zButton::BS_PUSHBUTTON, 21, zString("OK"),
                           true, true);
    plat::Window h = nativeOf(ok);
    // A click takes both the press and the release, and the button notifies its parent once for
    // the pair.
    backend.injectButton(h, plat::MouseButton::Left, true, plat::Point{5, 5});
    backend.injectButton(h, plat::MouseButton::Left, false, plat::Point{5, 5});
    pump();
    std::vector<std::string> commands;
    // The parent may record other lines while the input is handled, so only those that start with
    // "command" count. With position 0, rfind tests just the beginning of the line.
    for (const std::string& line : parent->record) {
        if (line.rfind("command", 0) == 0)
            commands.push_back(line);
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"command 21 16"}));
}

TEST_F(Controls, ButtonsCreatedWithEachStyle) {
    struct Case {
        zButton::BUTTON_STYLE style;
        std::uint32_t native;
        bool transparent;
    };
    // The transparent column is true for the owner-drawn button and the group box. The other
    // styles must not have that extended style.
    const Case cases[] = {
        {zButton::BS_PUSHBUTTON, plat::ButtonStyle::PushButton, false},
        {zButton::BS_DEFPUSHBUTTON, plat::ButtonStyle::DefPushButton, false},
        {zButton::BS_CHECKBOX, plat::ButtonStyle::CheckBox, false},
        {zButton::BS_AUTOCHECKBOX, plat::ButtonStyle::AutoCheckBox, false},
        {zButton::BS_RADIOBUTTON, plat::ButtonStyle::RadioButton, false},
        {zButton::BS_AUTORADIOBUTTON, plat::ButtonStyle::AutoRadioButton, false},
        {zButton::BS_OWNERDRAW, plat::ButtonStyle::OwnerDraw, true},
        {zButton::BS_GROUPBOX, plat::ButtonStyle::GroupBox, true}, // the frame shows through
    };
    int id = 30;
    for (const Case& c : cases) {
        // The last argument asks for a tab stop. The group box is made without one, and the check
        // below expects the bit for the others.
        auto* b = new zButton(parent, zRect(0, 0, 50, 20), c.style, id++, zString("b"), true,
                              c.style != zButton::BS_GROUPBOX);
        std::uint32_t style = plat::windowStyle(nativeOf(b));
        EXPECT_EQ(style & plat::ButtonStyle::TypeMask, c.native) << c.style;
        EXPECT_TRUE(style & plat::ButtonStyle::Notify) << c.style;
        EXPECT_EQ((style & plat::Style::TabStop) != 0, c.style != zButton::BS_GROUPBOX);
        EXPECT_EQ((plat::windowExStyle(nativeOf(b)) & plat::ExStyle::Transparent) != 0,
                  c.transparent);
        EXPECT_EQ(b->getStyle(), c.style);
    }
    // 8 is not one of the button styles the constructor takes, so it throws and does not fall back
    // to a default style.
    EXPECT_EQ(messageOf([&] {
                  zButton(parent, zRect(0, 0, 5, 5), static_cast<zButton::BUTTON_STYLE>(8), 1,
                          zString(), true, true);
              }),
              "Bad style for push button");
}

TEST_F(Controls, ButtonStylesReadBackFromTheWindowStyle) {
    struct Case {
        std::uint32_t native;
        zButton::BUTTON_STYLE expected;
    };
    // Both three-state types read back as their two-state counterparts. A type without a
    // counterpart, such as 8, gives 0.
    const Case cases[] = {
        {plat::ButtonStyle::ThreeState, zButton::BS_CHECKBOX},
        {plat::ButtonStyle::AutoThreeState, zButton::BS_AUTOCHECKBOX},
        {8, static_cast<zButton::BUTTON_STYLE>(0)},
    };
    int id = 40;
    for (const Case& c : cases) {
        makeControl(parent, "button", c.native, id);
        // The wrapper lives for one round and the native button stays behind. The id goes up here,
        // after makeControl has used it, so the next lookup cannot meet this round's button.
        zButton b(parent, id++);
        EXPECT_EQ(b.getStyle(), c.expected) << c.native;
    }
}

TEST_F(Controls, CheckStatesAndHilite) {
    auto* check = new zButton(parent, zRect(0, 0, 90, 20), zButton::BS_CHECKBOX, 5,
                              zString("Sound"), true, true);
    EXPECT_EQ(check->getCheck(), zButton::UNCHECKED);
    check->setCheck(true);
    EXPECT_TRUE(check->isChecked());
    // A two-state box shows an indeterminate request as checked.
    check->setCheck(zButton::INDETERMINATE);
    EXPECT_EQ(check->getCheck(), zButton::CHECKED);
    // A value outside the known states clears the box. It was checked just before, so the result
    // cannot be left over from an unchecked start.
    check->setCheck(static_cast<zButton::CHECK_STATE>(7));
    EXPECT_EQ(check->getCheck(), zButton::UNCHECKED);
    // A three-state box is made natively and then wrapped, so that the indeterminate state can
    // really be stored.
    makeControl(parent, "button", plat::ButtonStyle::ThreeState, 6);
    zButton three(parent, 6);
    three.setCheck(zButton::INDETERMINATE);
    EXPECT_EQ(three.getCheck(), zButton::INDETERMINATE);
    // isChecked is true for CHECKED alone. An indeterminate box does not count as checked.
    EXPECT_FALSE(three.isChecked());
    EXPECT_FALSE(check->getHilite());
    check->setHilite(true);
    EXPECT_TRUE(check->getHilite());
}

TEST_F(Controls, RadioCheckChecksOneOfARange) {
    std::vector<zButton*> radios;
    // The button at index i has id 11 + i. The range 11 to 13 used below therefore covers indexes
    // 0 to 2 and leaves out index 3.
    for (int id = 11; id <= 14; ++id)
        radios.push_back(new zButton(parent, zRect(0, 20 * id, 90, 20 * id + 18),
                                     zButton::BS_RADIOBUTTON, id, zString("r"), true, true));
    // The button outside the range is checked first, so that a radioCheck reaching too far would
    // clear it.
    radios[3]->setCheck(true);
    radios[1]->radioCheck(11, 13);
    EXPECT_EQ(radios[0]->getCheck(), zButton::UNCHECKED);
    EXPECT_EQ(radios[1]->getCheck(), zButton::CHECKED);
    EXPECT_EQ(radios[2]->getCheck(), zButton::UNCHECKED);
    EXPECT_EQ(radios[3]->getCheck(), zButton::CHECKED); // outside the range
}

TEST_F(Controls, StaticStylesAndBorders) {
    struct Case {
        zStatic::STATIC_STYLE style;
        int border;
        std::uint32_t native;
        std::uint32_t exStyle;
    };
    // The border number picks an extended style: 1 gives ClientEdge, 3 WindowEdge and 7
    // StaticEdge. 8 is different, as it adds CenterImage to the ordinary style and leaves the
    // extended style at 0. Owner drawing brings Transparent even with border 0.
    const Case cases[] = {
        {zStatic::SS_LEFT, 0, plat::StaticStyle::Left, 0},
        {zStatic::SS_CENTER, 1, plat::StaticStyle::Center, plat::ExStyle::ClientEdge},
        {zStatic::SS_RIGHT, 3, plat::StaticStyle::Right, plat::ExStyle::WindowEdge},
        {zStatic::SS_SIMPLE, 7, plat::StaticStyle::Simple, plat::ExStyle::StaticEdge},
        {zStatic::SS_LEFT, 8, plat::StaticStyle::Left | plat::StaticStyle::CenterImage, 0},
        {zStatic::SS_OWNERDRAW, 0, plat::StaticStyle::OwnerDraw, plat::ExStyle::Transparent},
    };
    int id = 50;
    for (const Case& c : cases) {
        auto* s =
            new zStatic(parent, zRect(0, 0, 60, 16), c.style, id++, zString("x"), true, c.border);
        plat::Window h = nativeOf(s);
        std::uint32_t style = plat::windowStyle(h);
        EXPECT_EQ(style & (plat::StaticStyle::TypeMask | plat::StaticStyle::CenterImage), c.native)
            << c.style << " " << c.border;
        EXPECT_TRUE(style & plat::StaticStyle::NoPrefix);
        EXPECT_TRUE(style & plat::StaticStyle::Notify);
        // The whole extended style is compared without a mask, so an extra bit fails as well.
        EXPECT_EQ(plat::windowExStyle(h), c.exStyle) << c.style << " " << c.border;
        EXPECT_EQ(s->getStyle(), c.style);
    }
    EXPECT_EQ(messageOf([&] {
                  zStatic(parent, zRect(0, 0, 5, 5), static_cast<zStatic::STATIC_STYLE>(6), 1,
                          zString(), true, 0);
              }),
              "Bad style for static control");
}

TEST_F(Controls, TextEnablingFocusAndTabStops) {
    auto* b = new zButton(parent, zRect(0, 0, 90, 20), zButton::BS_PUSHBUTTON, 5, zString("Spin"),
                          true, false);
    auto* c = new zButton(parent, zRect(0, 30, 90, 50), zButton::BS_PUSHBUTTON, 6, zString("Stop"),
                          true, true);
    EXPECT_EQ(b->getText(), zString("Spin"));
    b->setText(zString("Spin again"));
    EXPECT_EQ(b->getText(), zString("Spin again"));
    EXPECT_EQ(b->getTextLength(), 10);
    EXPECT_FALSE(b->isTabStop());
    // The first button was made without a tab stop and needs one now, because the backward step at
    // the end of the test has to land on it.
    b->setTabStop(true);
    EXPECT_TRUE(b->isTabStop());
    b->setEnable(false);
    EXPECT_FALSE(b->isEnabled());
    // The button is enabled again before it is given the focus, since a disabled window does not
    // take keyboard input.
    b->setEnable(true);
    b->focus();
    EXPECT_EQ(plat::focusWindow(), nativeOf(b));
    // False moves to the next tab stop and true to the previous one, so the focus goes from "Spin"
    // to "Stop" and back.
    b->transferFocus(false);
    EXPECT_EQ(plat::focusWindow(), nativeOf(c));
    c->transferFocus(true);
    EXPECT_EQ(plat::focusWindow(), nativeOf(b));
}

TEST_F(Controls, TheFontIsKeptAsACopyAndGivenToTheControl) {
    auto* b = new zButton(parent, zRect(0, 0, 90, 20), zButton::BS_PUSHBUTTON, 5, zString("Spin"),
                          true, false);
    EXPECT_EQ(b->getFont(), nullptr);
    {
        // The font object ends with this block. What getFont returns afterwards must come from the
        // control's own copy.
        zFont font(zFont::SWISS, 12, true, false);
        b->setFont(&font);
    }
    // getFont returns an object that the caller has to delete, hence the unique_ptr here and
    // below.
    std::unique_ptr<zFont> copy(b->getFont());
    ASSERT_NE(copy, nullptr);
    // The native control reports the same font handle as the returned copy, so both refer to one
    // native font.
    EXPECT_EQ(reinterpret_cast<plat::Gdi>(plat::sendMessage(nativeOf(b), plat::Msg::GetFont, 0, 0)),
              reinterpret_cast<plat::Gdi>(copy->getPeer()));
    b->setFont(nullptr); // nothing changes
    std::unique_ptr<zFont> still(b->getFont());
    EXPECT_NE(still, nullptr);
}

namespace {

// A control of the library's own generic class.
struct Generic : zControl {
    // This constructor has the library create the window itself, 40 by 20 in size, instead of
    // wrapping one that is already there.
    Generic(zWindow* parent, int id, bool visible)
        : zControl(parent, id, zRect(5, 5, 45, 25), zString("gen"), visible) {}
    bool onMouseDown(int, int, const zPoint&) override {
        ++presses;
        return true;
    }
    using zControl::registerControlClass;
    int presses = 0;
};

} // namespace

TEST_F(Controls, TheGenericControlClassIsRegisteredOnceAndItsWindowsAreWrapped) {
    auto* a = new Generic(parent, 70, true);
    auto* b = new Generic(parent, 71, false);
    plat::Window h = nativeOf(a);
    zString name = zWindow::getBaseClassName() + "gc";
    EXPECT_EQ(zString(plat::windowClassName(h).c_str()), name);
    // The first Generic has already registered the class, so false means that there was nothing
    // left to do.
    EXPECT_FALSE(Generic::registerControlClass(nullptr, name, false)); // already there
    EXPECT_TRUE(plat::windowStyle(h) & plat::Style::TabStop);
    EXPECT_TRUE(plat::isWindowVisible(h));
    EXPECT_FALSE(plat::isWindowVisible(nativeOf(b)));
    EXPECT_EQ(a->getText(), zString("gen"));
    // The control registry and the general window lookup must lead to the same object, since a
    // generic control is a window of the library and a wrapped control at once.
    EXPECT_EQ(zControl::findCWindow(a->getPeer()), a);
    EXPECT_EQ(zWindow::findWindow(a->getPeer()), a);
    EXPECT_EQ(a->getParent(), parent);
    backend.injectButton(h, plat::MouseButton::Left, true, plat::Point{2, 2});
    pump();
    EXPECT_EQ(a->presses, 1);
}

// A reset of the windows (between tests, at the end of a run) drops every class; the next
// generic control registers its class again instead of failing to make its window.
TEST_F(Controls, TheGenericControlClassComesBackAfterTheWindowSystemDroppedIt) {
    auto* first = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 100, 100));
    new Generic(first, 70, true);
    delete first; // and its control with it
    pump();
    const zString name = zWindow::getBaseClassName() + "gc";
    // A window class cannot be removed while a window of it exists. That is why the first control
    // and its parent are deleted, and the messages handled, before this step.
    ASSERT_TRUE(plat::unregisterClass(name.c_str()));
    Generic* again = nullptr;
    // The pointer starts as null and is set inside the check, so the assertion below stops the
    // test if the constructor threw.
    EXPECT_NO_THROW(again = new Generic(parent, 72, true));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(plat::isWindow(nativeOf(again)));
}
