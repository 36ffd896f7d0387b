// Painting, the window palette, the reflected control colour and owner-drawn items.
#include <gtest/gtest.h>

#include "plat/input.h"
#include "plat/ownerdraw.h"
#include "WindowFixture.h"
#include "zBrush.h"
#include "zColor.h"
#include "zGraphics.h"
#include "zPalette.h"

namespace {

// The system palette is state that outlives a single window, so it is reset both before and after
// each test: a test that realizes colours neither starts from nor leaves behind a changed palette.
// The reset in TearDown comes after the base class has finished its own.
class Paint : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        plat::resetSystemPalette();
    }
    void TearDown() override {
        WindowTest::TearDown();
        plat::resetSystemPalette();
    }
    // An 8-bit display: realizing a palette changes the system palette.
    void eightBit() {
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 440}, 8});
    }
    // Sixteen colours with a fixed red: green climbs from 0 to 240 while blue falls from 255 to
    // 15. Palettes made with different reds therefore have no colour in common, so one cannot be
    // satisfied by the entries of the other.
    static zPalette shades(int red) {
        std::vector<zColor> colors;
        for (int i = 0; i < 16; ++i)
            colors.emplace_back(red, i * 16, 255 - i * 16);
        return zPalette(colors.data(), static_cast<int>(colors.size()));
    }
    static constexpr unsigned long shown = plat::Style::Visible | plat::Style::ClipChildren;
};

TEST_F(Paint, APaintHandlerGetsTheUpdateAreaAndThePaintEndsForIt) {
    auto* w = new Probe(nullptr, shown);
    w->paintsItself = true;
    pump(); // the first paint
    w->paints = 0;
    // The pump above has used up the paint of the creation, so the update area is exactly this
    // rectangle. A leftover area would be joined to it and make paintedArea larger.
    w->invalidate(zRect(10, 5, 30, 25), false);
    plat::updateWindow(nativeOf(w));
    EXPECT_EQ(w->paints, 1);
    EXPECT_NE(w->paintedWith, nullptr);
    EXPECT_EQ(w->paintedArea, zRect(10, 5, 30, 25));
    EXPECT_FALSE(plat::needsPaint(nativeOf(w)));
    // Nothing left to paint; the paint graphics is gone with the paint.
    bool erase = false;
    zRect area;
    // Called outside a paint message, beginPaint still gives a graphics, but with an empty area.
    // The call is paired with endPaint and the graphics is not deleted here.
    zGraphics* g = w->beginPaint(erase, area);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(area.isEmpty());
    w->endPaint();
}

// A paint handler that updates its own window runs a paint inside its paint: each ends its
// own and gives back its own context.
TEST_F(Paint, APaintInsideAPaintEndsEachOnItsOwn) {
    // onPaint calls beginPaint but not endPaint: returning true leaves the ending to the window.
    // The first call stores its context, then update(false) runs the second call to its end before
    // the first goes on, so contexts holds the outer one at 0 and the inner one at 1.
    struct Nesting : Probe {
        Nesting() : Probe(nullptr, shown) {}
        bool onPaint() override {
            ++paints;
            bool erase = false;
            zRect area;
            zGraphics* g = beginPaint(erase, area);
            contexts.push_back(reinterpret_cast<plat::Dc>(g->getPeer()));
            // Only the first paint asks for another. Without this test each paint would start the
            // next and the recursion would not end.
            if (paints == 1) {
                invalidate(zRect(0, 0, 5, 5), false);
                update(false);
            }
            // The outer paint still draws with its own graphics.
            g->fillRect(zRect(0, 0, 2, 2));
            return true;
        }
        std::vector<plat::Dc> contexts;
    };
    auto* w = new Nesting;
    pump();
    ASSERT_EQ(w->contexts.size(), 2u);
    EXPECT_NE(w->contexts[0], w->contexts[1]);
    // The handles were copied out of the graphics, so they can be tested after both paints are
    // over: a context still alive here was not given back.
    for (plat::Dc dc : w->contexts)
        EXPECT_FALSE(plat::isDc(dc));
    EXPECT_FALSE(plat::needsPaint(nativeOf(w)));
}

TEST_F(Paint, AnUnhandledPaintIsValidatedByTheDefault) {
    auto* w = new Probe(nullptr, shown);
    pump();
    w->update(true);
    // One paint comes from the pump and one from update(true), which forces a paint though nothing
    // is invalid. A count above 2 would mean that an area stayed invalid, since such a window
    // keeps getting paint messages.
    EXPECT_EQ(w->paints, 2);
    EXPECT_FALSE(plat::needsPaint(nativeOf(w)));
}

// The tree has a palette at the top, in one child and in a grandchild, but none in the window
// between top and deep. So deep is repainted only if the walk goes on below a window that has no
// palette. The separate window other serves as a changer from outside the tree.
TEST_F(Paint, PaletteWindowsRepaintOnAPaletteChangeButTheChangerDoesNot) {
    zPalette palette = shades(0);
    auto* top = new Probe(nullptr, shown);
    auto* withPalette = new Probe(top, shown, 1, zRect(0, 0, 20, 20));
    auto* without = new Probe(top, shown, 2, zRect(30, 0, 60, 30));
    auto* deep = new Probe(without, shown, 3, zRect(0, 0, 10, 10));
    auto* other = new Probe(nullptr, shown, 0, zRect(300, 0, 400, 80));
    top->setPalette(&palette);
    withPalette->setPalette(&palette);
    deep->setPalette(&palette);
    pump();
    // Returns the counts in the order top, withPalette, without, deep and sets them back to 0, so
    // each call reports what happened since the last. It does not pump: the repaints have to
    // happen inside the message sent before it.
    auto paints = [&] {
        std::vector<int> n{top->paints, withPalette->paints, without->paints, deep->paints};
        for (Probe* p : {top, withPalette, without, deep})
            p->paints = 0;
        return n;
    };
    // Throws away the paints of the creation.
    paints();
    // The WPARAM names the window that changed the palette. Here it is outside the tree, so all
    // three windows with a palette repaint; in the next message it is withPalette, whose count
    // stays 0 while its parent and deep still repaint.
    send(top, plat::Msg::PaletteChanged, reinterpret_cast<plat::WParam>(nativeOf(other)));
    EXPECT_EQ(paints(), (std::vector<int>{1, 1, 0, 1}));
    send(top, plat::Msg::PaletteChanged, reinterpret_cast<plat::WParam>(nativeOf(withPalette)));
    EXPECT_EQ(paints(), (std::vector<int>{1, 0, 0, 1}));
    // Activation of the application repaints them too.
    send(top, plat::Msg::ActivateApp, 1);
    std::vector<int> n = paints();
    EXPECT_GE(n[0], 1);
    EXPECT_EQ(n[1], 1);
    EXPECT_EQ(n[2], 0);
    EXPECT_EQ(n[3], 1);
    // Window activation repaints the window with a palette, and only that.
    plat::setActiveWindow(nativeOf(top));
    // The real activation causes repaints of its own. They are run and dropped here, so that the
    // counts below belong to the sent messages alone.
    pump();
    paints();
    send(top, plat::Msg::Activate, plat::ActiveState::Active);
    EXPECT_EQ(paints(), (std::vector<int>{1, 0, 0, 0}));
    // The window has no palette, so nothing is repainted, not even deep, its child that has one.
    send(without, plat::Msg::Activate, plat::ActiveState::Active);
    EXPECT_EQ(paints(), (std::vector<int>{0, 0, 0, 0}));
}

// Two windows with palettes of their own on an 8-bit display: each realization takes the
// system palette from the other. The repaint that answers one change must not answer the
// change it causes itself, or the two would repaint each other without end.
TEST_F(Paint, TwoWindowsWithPalettesDoNotRepaintEachOtherWithoutEnd) {
    // Needed for the test to mean anything: on a display with more colours a realization would not
    // change the system palette and neither window would have anything to answer.
    eightBit();
    zPalette reds = shades(255);
    zPalette blues = shades(0);
    auto* a = new Probe(nullptr, shown);
    auto* b = new Probe(nullptr, shown, 0, zRect(120, 0, 220, 80));
    a->paintsItself = b->paintsItself = true;
    a->setPalette(&reds);
    b->setPalette(&blues);
    pump();
    a->paints = b->paints = 0;
    a->update(true); // realizes the reds; b answers with the blues
    // The chain is a paints, b answers, stop. If a also answered the change made by b's repaint,
    // its count would be 2 or more.
    EXPECT_EQ(a->paints, 1);
    EXPECT_EQ(b->paints, 1);
}

TEST_F(Paint, TheWindowPaletteIsSelectedOnlyWhileTheApplicationIsActive) {
    zPalette palette = shades(128);
    auto* w = new Probe(nullptr, shown);
    w->setPalette(&palette);
    EXPECT_TRUE(w->hasPalette());
    // getPalette hands out a copy that the caller deletes, while getPalettePtr, used below, gives
    // the palette the window keeps.
    zPalette* copy = w->getPalette();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getColorCount(), 16);
    delete copy;
    // Reads the palette now selected into the context of a graphics, as a peer that can be
    // compared with the window's own.
    auto current = [](zGraphics* g) {
        return reinterpret_cast<SYSTEM_INFO_STRUCT*>(
            plat::currentObject(reinterpret_cast<plat::Dc>(g->getPeer()), plat::ObjType::Palette));
    };
    app.setActivation(true);
    // The selection is decided when the graphics is made, so a new one is fetched after each
    // change of the activation.
    zGraphics* g = w->getGraphics();
    EXPECT_EQ(current(g), w->getPalettePtr()->getPeer());
    delete g;
    app.setActivation(false);
    g = w->getGraphics();
    EXPECT_NE(current(g), w->getPalettePtr()->getPeer());
    delete g;
    auto* plain = new Probe(nullptr, shown);
    EXPECT_EQ(plain->getPalette(), nullptr);
}

// A control answers the reflected colour message from its own colours.
struct Colored : Probe {
    explicit Colored(zWindow* parent)
        : Probe(parent, plat::Style::Visible), brush(zColor(0, 128, 0)) {}
    // The window gets pointers, not copies, so they point at members that live on after the call.
    // Returning without touching them asks for the default colours.
    void onSetColor(zBrush*& b, zColor*& t, zColor*& bg) override {
        if (!withBrush)
            return;
        b = &brush;
        t = &text;
        bg = &background;
    }
    bool process(int msg, unsigned long w, unsigned long l, unsigned long& result) override {
        // The private message in which the parent's colour message arrives: w carries the device
        // context and l the kind of control. setControlColor gets the colours through onSetColor,
        // puts them into the context and returns the brush handle as the answer.
        if (msg == 0xB001) {
            kind = static_cast<int>(l);
            result = setControlColor(reinterpret_cast<SYSTEM_INFO_STRUCT*>(w));
            return true;
        }
        return Probe::process(msg, w, l, result);
    }
    zBrush brush;
    zColor text{255, 0, 0};
    // Made with true, this is the transparent colour: it shows up in the context as the background
    // mode Transparent.
    zColor background{true};
    bool withBrush = true;
    int kind = 0;
};

TEST_F(Paint, ControlColoursAreReflectedToTheControl) {
    auto* parent = new Probe(nullptr, shown);
    auto* control = new Colored(parent);
    plat::Dc dc = plat::getDc(nativeOf(control));
    struct Case {
        std::uint32_t msg;
        int kind;
    } cases[] = {
        {plat::Msg::CtlColorEdit, 1},   {plat::Msg::CtlColorListBox, 2},
        {plat::Msg::CtlColorBtn, 3},    {plat::Msg::CtlColorScrollBar, 5},
        {plat::Msg::CtlColorStatic, 6},
    };
    for (const Case& c : cases) {
        // The message goes to the parent, as the platform sends it, with the control's handle in
        // the LPARAM. The control sees it only because the parent passes it on.
        plat::LResult answer = send(parent, c.msg, reinterpret_cast<plat::WParam>(dc),
                                    reinterpret_cast<plat::LParam>(nativeOf(control)));
        EXPECT_EQ(control->kind, c.kind);
        // Made only to ask the brush for its handle. The context outlives it, since the next round
        // and the checks after the loop use it again.
        zGraphics g(reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc), nullptr, true);
        EXPECT_EQ(answer, reinterpret_cast<plat::LResult>(control->brush.getPeer(&g)));
        EXPECT_NE(answer, 0);
    }
    EXPECT_EQ(plat::textColor(dc), plat::rgb(255, 0, 0));
    EXPECT_EQ(plat::bkMode(dc), plat::BkMode::Transparent);
    // No brush: the default colours.
    control->withBrush = false;
    EXPECT_EQ(send(parent, plat::Msg::CtlColorBtn, reinterpret_cast<plat::WParam>(dc),
                   reinterpret_cast<plat::LParam>(nativeOf(control))),
              0);
    // A control without a wrapper answers nothing.
    plat::Window foreign = plat::createWindow("Foreign", &plat::defWindowProc);
    // The foreign window has a procedure of its own and no library object, so there is nobody to
    // reflect the message to.
    EXPECT_EQ(send(parent, plat::Msg::CtlColorBtn, reinterpret_cast<plat::WParam>(dc),
                   reinterpret_cast<plat::LParam>(foreign)),
              0);
    plat::releaseDc(nativeOf(control), dc);
    plat::destroyWindow(foreign);
}

TEST_F(Paint, OwnerDrawnItemsGoToTheMenuOrTheControlsByTheirKind) {
    // Static storage lets the hooks below append without capturing anything. It also outlives the
    // test, so it is emptied before use.
    static std::vector<std::string> calls;
    calls.clear();
    auto& links = zWindowLinks::get();
    links.menuDraw = [](zWindow*, void*, bool draw) {
        calls.push_back(std::string("menu ") + (draw ? "draw" : "measure"));
        return true;
    };
    links.controlDrawItem = [](zWindow*, void*, bool draw, bool del) {
        // A delete is tested first and wins whatever draw says.
        calls.push_back(std::string("item ") + (del ? "delete" : draw ? "draw" : "measure"));
        return true;
    };
    // Unlike the other two hooks this one returns false, item not taken, so buttons and statics
    // are called and yet get the default answer 0.
    links.controlDraw = [](zWindow*, void*, bool draw) {
        calls.push_back(std::string("control ") + (draw ? "draw" : "measure"));
        return false;
    };
    // Only list boxes and combo boxes hear of a deleted item; for menus, buttons and statics
    // DeleteItem calls no hook. Type 9 is none of the known kinds and reaches no hook at all.
    struct Case {
        std::uint32_t type;
        std::vector<std::string> calls;
    } cases[] = {
        {plat::OwnerDraw::Menu, {"menu draw", "menu measure"}},
        {plat::OwnerDraw::ListBox, {"item draw", "item measure", "item delete"}},
        {plat::OwnerDraw::ComboBox, {"item draw", "item measure", "item delete"}},
        {plat::OwnerDraw::Button, {"control draw", "control measure"}},
        {plat::OwnerDraw::Static, {"control draw", "control measure"}},
        {9, {}},
    };
    auto* w = new Probe;
    for (const Case& c : cases) {
        calls.clear();
        plat::DrawItemInfo draw;
        draw.controlType = c.type;
        plat::MeasureItemInfo measure;
        measure.controlType = c.type;
        plat::DeleteItemInfo del;
        del.controlType = c.type;
        plat::LResult drawn =
            send(w, plat::Msg::DrawItem, 0, reinterpret_cast<plat::LParam>(&draw));
        send(w, plat::Msg::MeasureItem, 0, reinterpret_cast<plat::LParam>(&measure));
        send(w, plat::Msg::DeleteItem, 0, reinterpret_cast<plat::LParam>(&del));
        EXPECT_EQ(calls, c.calls) << c.type;
        // A taken item answers 1; the rest get the default answer.
        bool taken = c.type == plat::OwnerDraw::Menu || c.type == plat::OwnerDraw::ListBox ||
                     c.type == plat::OwnerDraw::ComboBox;
        EXPECT_EQ(drawn, taken ? 1 : 0) << c.type;
    }
}

TEST_F(Paint, DrawStatesConvertToTheLibrarysBits) {
    using namespace plat::ItemState;
    EXPECT_EQ(zWindow::convertDrawState(Disabled), 1);
    EXPECT_EQ(zWindow::convertDrawState(Focus), 2);
    EXPECT_EQ(zWindow::convertDrawState(Grayed), 4);
    // Focus gives 2, so Selected and Checked together add just 8.
    EXPECT_EQ(zWindow::convertDrawState(Selected | Focus | Checked), 10);
}

} // namespace
