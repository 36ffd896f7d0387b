// The spin edit in the sample dialog: its layout, the range's text limit and repeat period,
// typing, the four keys, and an arrow button pressed, held, dragged off and back, released.
#include <climits>

#include "DialogFixture.h"
#include "plat/desktop.h"
#include "plat/gdi.h"
#include "zNumEdit.h"

namespace {

using namespace gametest;

class NumEdit : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        d = open();
        spin = d->numEdit(idSpin);
        edit = d->item(idSpin);
        up = d->item(zNumEdit::UP_BUTTON_ID);
        down = d->item(zNumEdit::DOWN_BUTTON_ID);
        pump();
        d->commands.clear();
    }
    std::string text() const { return plat::windowText(edit); }
    void selectAll() { plat::sendMessage(edit, plat::EditMsg::SetSel, 0, -1); }
    static zRect boundsOf(plat::Window w) {
        plat::Rect r = plat::windowRect(w);
        plat::Point tl = plat::screenToClient(plat::parentWindow(w), plat::Point{r.left, r.top});
        return zRect(tl.x, tl.y, tl.x + r.width(), tl.y + r.height());
    }
    std::uint32_t pixel(plat::Window w, plat::Point client) {
        const plat::Framebuffer& fb = plat::composeDesktop();
        const plat::Point p = plat::clientToScreen(w, client);
        return fb.at(p.x, p.y);
    }

    SampleDialog* d = nullptr;
    zNumEdit* spin = nullptr;
    plat::Window edit = nullptr;
    plat::Window up = nullptr;
    plat::Window down = nullptr;
};

TEST_F(NumEdit, TheFieldGivesUpASquareForTheArrows) {
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Made from the template: the item's rectangle is the whole field.
    plat::Rect item{4, 80, 54, 92};
    plat::mapDialogRect(dialog, item);
    EXPECT_EQ(spin->getBounds(), zRect(item.left, item.top, item.right, item.bottom));
    EXPECT_EQ(boundsOf(up).right, item.right);

    spin->setBounds(zRect(10, 20, 80, 34));
    EXPECT_EQ(boundsOf(edit), zRect(10, 20, 66, 34));
    EXPECT_EQ(boundsOf(up), zRect(66, 20, 80, 27));
    EXPECT_EQ(boundsOf(down), zRect(66, 27, 80, 34));
    EXPECT_EQ(spin->getBounds(), zRect(10, 20, 80, 34));
    spin->setPosition(zPoint(30, 5));
    EXPECT_EQ(spin->getBounds(), zRect(30, 5, 100, 19));
    EXPECT_EQ(boundsOf(down), zRect(86, 12, 100, 19));

    // The arrows are no tab stops: Tab goes from the field to the next item.
    EXPECT_FALSE(plat::windowStyle(up) & plat::Style::TabStop);
    EXPECT_FALSE(plat::windowStyle(down) & plat::Style::TabStop);
    plat::setFocus(edit);
    key(plat::Key::Tab);
    EXPECT_EQ(plat::focusWindow(), d->item(idAfterSpin));

    spin->setEnable(false);
    EXPECT_FALSE(plat::isWindowEnabled(edit) || plat::isWindowEnabled(up) ||
                 plat::isWindowEnabled(down));
}

TEST_F(NumEdit, RangeSetsTheRepeatPeriod) {
    struct Case {
        int minimum, maximum;
        std::uint32_t period;
    };
    const Case cases[] = {
        {1, 500, 75}, {1, 30, 172}, {1, 10, 200},   {INT_MIN, INT_MAX, 200},
        {0, 19, 200}, {0, 20, 250}, {-1000, 5, 75}, {INT_MIN, -1, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum));
        spin->setRange(c.minimum, c.maximum);
        EXPECT_EQ(spin->getRepeatPeriod(), c.period);
    }
}

TEST_F(NumEdit, TypedNumbersAreClampedAtOnce) {
    spin->setRange(1, 500);
    plat::setFocus(edit);
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {"600", 500, "500"}, {"0", 1, "1"}, {"42", 42, "42"}, {"1234", 123, "123"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        selectAll();
        type(c.typed);
        EXPECT_EQ(spin->getValue(), c.value);
        EXPECT_EQ(text(), c.shown);
    }
    // Over the bound while the value already is the bound: the text still shows the bound.
    spin->setValue(500, true, true);
    plat::sendMessage(edit, plat::EditMsg::SetSel, 2, 3);
    type("9");
    EXPECT_EQ(text(), "500");

    d->commands.clear();
    selectAll();
    key(plat::Key::Delete);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(spin->getValue(), 1) << "an empty field reads as the minimum";
    EXPECT_EQ(d->spinCodes(), std::vector<int>{4098});
    key(plat::Key::Tab);
    EXPECT_EQ(text(), "1") << "leaving the field shows the bound";
    EXPECT_EQ(spin->getValue(), 1);
    EXPECT_FALSE(d->spinCodes().empty());

    // Eleven digits fit the full range's limit and are held at its top.
    spin->setRange(INT_MIN, INT_MAX);
    plat::setFocus(edit);
    selectAll();
    type("99999999999");
    EXPECT_EQ(spin->getValue(), INT_MAX);
    EXPECT_EQ(text(), "2147483647");
}

TEST_F(NumEdit, KeysStepAndSetTheValue) {
    spin->setRange(1, 500);
    spin->setValue(250, true, true);
    plat::setFocus(edit);
    d->commands.clear();
    struct Case {
        std::uint32_t vk;
        int value;
        std::vector<int> codes; // the rewrite's update comes before the key's own code
    };
    const Case cases[] = {
        {plat::Key::Up, 251, {4098, 4096}},
        {plat::Key::Down, 250, {4098, 4097}},
        {plat::Key::Prior, 500, {4098, 4098}},
        {plat::Key::Up, 500, {}},
        {plat::Key::Prior, 500, {4098}},
        {plat::Key::Next, 1, {4098, 4098}},
        {plat::Key::Down, 1, {}},
        {plat::Key::Next, 1, {4098}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        key(c.vk);
        EXPECT_EQ(spin->getValue(), c.value);
        EXPECT_EQ(text(), std::to_string(c.value));
        EXPECT_EQ(d->spinCodes(), c.codes);
    }
}

TEST_F(NumEdit, ArrowButtonsStepOnceAtTheBoundsNothing) {
    spin->setRange(1, 500);
    spin->setValue(500, true, true);
    d->commands.clear();
    auto click = [&](plat::Window w, std::uint8_t button) {
        const plat::Point at = screenOf(w, plat::Point{3, 2});
        backend.injectScreenButton(button, true, at);
        backend.injectScreenButton(button, false, at);
        pump();
    };
    click(up, plat::MouseButton::Left);
    EXPECT_EQ(spin->getValue(), 500);
    EXPECT_TRUE(d->spinCodes().empty()) << "nothing is sent at the bound";
    click(down, plat::MouseButton::Right);
    EXPECT_EQ(spin->getValue(), 500) << "only the left button steps";
    click(down, plat::MouseButton::Left);
    EXPECT_EQ(spin->getValue(), 499);
    EXPECT_EQ(d->spinCodes(), (std::vector<int>{4098, 4097}));
    EXPECT_EQ(plat::focusWindow(), edit) << "a click on an arrow focuses the field";
}

TEST_F(NumEdit, HeldArrowRepeatsPausesOutsideAndStopsOnRelease) {
    spin->setRange(1, 500);
    spin->setValue(1, true, true);
    const std::uint32_t idle = pixel(up, plat::Point{0, 0});
    d->times.clear();
    const std::uint32_t start = zTimer::getCurTime();
    const plat::Point inside = screenOf(up, plat::Point{4, 2});
    const plat::Point outside = screenOf(edit, plat::Point{5, 5});

    backend.injectScreenMove(inside);
    backend.injectScreenButton(plat::MouseButton::Left, true, inside);
    pump();
    EXPECT_NE(pixel(up, plat::Point{0, 0}), idle) << "sunken while pressed inside";
    runFor(460);
    backend.injectScreenMove(outside);
    pump();
    EXPECT_EQ(pixel(up, plat::Point{0, 0}), idle) << "raised again outside";
    runFor(240);
    backend.injectScreenMove(inside);
    pump();
    EXPECT_NE(pixel(up, plat::Point{0, 0}), idle);
    runFor(100);
    backend.injectScreenButton(plat::MouseButton::Left, false, inside);
    pump();
    EXPECT_EQ(pixel(up, plat::Point{0, 0}), idle);
    runFor(300);

    std::vector<std::uint32_t> steps;
    for (auto [code, at] : d->times)
        if (code == 4096)
            steps.push_back(at - start);
    // At once, after four periods of 75 ms, then every period; the ticks while the pointer
    // was off the button (525, 600, 675) make no step.
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{0, 300, 375, 450, 750}));
    EXPECT_EQ(spin->getValue(), 6);
    EXPECT_EQ(text(), "6");
}

TEST_F(NumEdit, ArrowsShowABlackTriangleOnTheButtonFace) {
    spin->setBounds(zRect(10, 135, 80, 149)); // clear of the other items
    pump();
    // 14 x 7 buttons; the inner face after a 2-pixel edge is 10 x 3, so the arrows are
    // 6 x 3: the up arrow's tip row at y 2, its base at y 5, centred on x 7.
    const std::uint32_t black = 0;
    const std::uint32_t face = plat::sysColorXrgb(plat::SysColor::ButtonFace);
    EXPECT_EQ(pixel(up, plat::Point{7, 3}) & 0xFFFFFF, black);
    EXPECT_EQ(pixel(down, plat::Point{7, 3}) & 0xFFFFFF, black);
    EXPECT_EQ(pixel(up, plat::Point{3, 3}) & 0xFFFFFF, face & 0xFFFFFF);
    EXPECT_EQ(pixel(down, plat::Point{10, 3}) & 0xFFFFFF, face & 0xFFFFFF);
}

} // namespace
