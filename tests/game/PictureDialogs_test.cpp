// The picture control and the dialogs built on it: the bottom panel, the about box with its
// credits and their scroller. Real clicks and keys through the backend, the virtual clock.
#include <memory>
#include <vector>

#include "GameScene.h"
#include "SlotDialogFixture.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zBottomPanelDlg.h"
#include "zButton.h"
#include "zCreditsDlg.h"
#include "zCreditsScroller.h"
#include "zGraphics.h"
#include "zListBox.h"
#include "zPalette.h"
#include "zPictureControl.h"
#include "zSlotAboutDlg.h"

using namespace slotdlg;

namespace {

// A picture that counts its deletions, to see who holds its uses.
struct CountedBitmap : z8Bit {
    // Copies src into a picture of its own and keeps a reference to the caller's counter, so that
    // counter has to outlive the last use of the picture.
    explicit CountedBitmap(const zBitMap& src, int& deleted)
        : z8Bit(src, nullptr), m_deleted(deleted) {}
    // Runs when the last use is given back through free(), not at each free(), which is what lets
    // a test tell a held picture from a released one.
    ~CountedBitmap() override { ++m_deleted; }
    int& m_deleted;
};

// A picture of a kind no memory image is made for.
struct OddKind : z8Bit {
    explicit OddKind(const zBitMap& src) : z8Bit(src, nullptr) {}
    // Pixels and size stay those of a valid 8-bit picture; the reported type alone makes the
    // picture control turn it down.
    BitmapType getBitmapType() const override { return BT_GENERIC; }
};

// Left half red, right half blue; the bottom-left pixel, which an RLE copy takes as its
// transparent index, black.
zBitMap* halves(int w, int h) {
    // Both sizes must be at least 1, since the last row's first pixel is written below. With an
    // odd width the extra column is blue: w = 5 gives two red and three blue.
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h));
    for (auto& row : rows) {
        for (int x = 0; x < w; ++x)
            row.push_back(x < w / 2 ? Red : Blue);
    }
    // Were this pixel left red, the RLE copy would treat the whole red half as transparent and the
    // red sample in the control test would not be found.
    rows.back().front() = Black;
    // The caller receives the picture with one use and gives it back with free(), not delete.
    return picture(rows);
}

// Channels within what RGB555 keeps.
bool near(std::uint32_t a, std::uint32_t b) {
    // Shifts 0, 8 and 16 visit the three colour bytes; the top byte is left out of the comparison.
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        // Five bits a channel drop the low three, so 0xFF can come back as 0xF8, a difference of
        // 7. A difference of 8 still passes in either direction.
        if (d < -8 || d > 8)
            return false;
    }
    return true;
}

std::uint32_t xrgb(std::uint32_t rgb) {
    // Drops the top byte, as screenAt() does, so the two results can be compared with plain
    // equality.
    return rgb & 0xFFFFFF;
}

class PictureDialogTest : public SlotDialogTest {
protected:
    void SetUp() override {
        SlotDialogTest::SetUp();
        // The base set-up comes first because the frame has to exist before it can be given a
        // palette. The fixture keeps ownership and passes out the raw pointer.
        palette = inkPalette();
        frame->setPalette(palette.get());
    }
    std::uint32_t screenAt(plat::Window w, int x, int y) {
        // Composes the desktop anew at each call, so a test reads what is painted now. The point
        // is given in w's client area and converted, which keeps the samples independent of where
        // the window stands.
        const plat::Framebuffer& fb = plat::composeDesktop();
        const plat::Point p = plat::clientToScreen(w, plat::Point{x, y});
        return fb.at(p.x, p.y) & 0xFFFFFF;
    }
    zSlotAboutDlg* openAbout(zBitMap* bitmap, const zString& extra = zString("")) {
        // The two modules account for the two version lines in the box's list; a non-empty extra
        // text adds a third.
        std::vector<zModule*> modules = {const_cast<zModule*>(zModule::getPellan()), &slotModule()};
        // The tests do not delete the box: they close it by destroy(), a click or a key, or along
        // with the frame. The returned pointer is not to be used after that.
        auto* about = new zSlotAboutDlg(frame, zSlotAboutDlg::kTemplate, 0, extra, modules, bitmap);
        pump();
        return about;
    }
    plat::Window aboutWindow() { return dialogTitled("About Tavrin Slots"); }
    // The credits dialog: the one dialog without a title.
    plat::Window creditsWindow() { return dialogTitled(""); }

    std::unique_ptr<zPalette> palette;
};

TEST_F(PictureDialogTest, PictureControlCopiesEachKindItCanShowAndPaintsNothingOtherwise) {
    // The deleter calls free() because pictures are counted: leaving the scope gives back the one
    // use that halves() handed over.
    std::unique_ptr<zBitMap, void (*)(zBitMap*)> eight(halves(40, 10),
                                                       [](zBitMap* b) { b->free(); });
    struct Case {
        const char* name;
        zBitMap* bitmap;
        bool image;
    };
    // The last three are made from the 8-bit picture, which therefore stands first and outlives
    // the loop.
    const Case cases[] = {
        {"8-bit", eight.get(), true},
        {"8-bit RLE", new z8BitRLE(*eight), true},
        {"15-bit", new z15Bit(*eight, palette.get()), true},
        {"another kind", new OddKind(*eight), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control =
            new zPictureControl(frame, zPictureControl::kFittedId, c.bitmap, palette.get());
        const plat::Window w = nativeOf(control);
        EXPECT_EQ(control->hasImage(), c.image);
        if (c.image) {
            EXPECT_FALSE(control->isTabStop());
            EXPECT_EQ(control->getSize(), zSize(40, 10));
            EXPECT_TRUE(frame->hasPalette());
            // Forces the paint before the pixels are read from the composed desktop.
            control->update(true);
            // Columns 2 and 37 lie well inside the halves, which meet at column 20, and row 5
            // keeps clear of the black corner. near() is needed for the 15-bit copy, whose
            // channels are rounded.
            EXPECT_TRUE(near(screenAt(w, 2, 5), xrgb(inkTable()[Red])));
            EXPECT_TRUE(near(screenAt(w, 37, 5), xrgb(inkTable()[Blue])));
        } else {
            // Unsized, and its paint copies from nothing.
            EXPECT_EQ(control->getSize(), zSize(1, 1));
            control->update(true);
            pump();
        }
        // The control goes before its picture is freed, so nothing is left on screen that could
        // still paint from it.
        plat::destroyWindow(w);
        pump();
        // The 8-bit picture belongs to the unique_ptr; freeing it here too would give its use back
        // twice.
        if (c.bitmap != eight.get())
            c.bitmap->free();
    }
}

TEST_F(PictureDialogTest, BottomPanelIsThePictureAndAnyClickOrKeyClosesIt) {
    zBitMap* bitmap = halves(120, 50);
    struct Case {
        const char* name;
        // Receives the open panel. The key cases ignore it, since a key goes to the focus and not
        // to a given window.
        std::function<void(plat::Window)> close;
    };
    const Case cases[] = {
        {"left click", [this](plat::Window d) { clickCentre(d, plat::MouseButton::Left); }},
        {"right click", [this](plat::Window d) { clickCentre(d, plat::MouseButton::Right); }},
        {"a key", [this](plat::Window) { key('X'); }},
        {"Escape", [this](plat::Window) { key(plat::Key::Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Rect client{}, outer{};
        bool visible = false;
        Script script(app);
        // The step has to be queued before the panel is made: the panel runs its own message loop
        // within the statement below, and the step is what ends it.
        script.then([&] {
            const std::vector<plat::Window> open = dialogs();
            ASSERT_EQ(open.size(), 1u);
            // The measurements are copied out before close is called, because the window is gone
            // by the time they are checked.
            client = plat::clientRect(open[0]);
            outer = plat::windowRect(open[0]);
            visible = plat::isWindowVisible(open[0]);
            c.close(open[0]);
        });
        { zBottomPanelDlg panel(frame, bitmap, palette.get()); }
        // No pump stands between the panel and this check, so the step can only have run while the
        // panel was open.
        EXPECT_EQ(script.ran(), 1);
        EXPECT_TRUE(visible);
        // The client area is measured here, without any frame, so it has to match the picture
        // exactly; the centring below uses the outer rectangle.
        EXPECT_EQ(client.right - client.left, 120);
        EXPECT_EQ(client.bottom - client.top, 50);
        const plat::Rect f = plat::windowRect(nativeOf(frame));
        // Integer halving can put the two centres one pixel apart, hence the tolerance of 1.
        EXPECT_NEAR((outer.left + outer.right) / 2, (f.left + f.right) / 2, 1) << "centred";
        EXPECT_NEAR((outer.top + outer.bottom) / 2, (f.top + f.bottom) / 2, 1) << "centred";
        EXPECT_TRUE(dialogs().empty());
    }
    // One picture serves all four panels and is freed once here, so a panel must not give back a
    // use it did not take.
    bitmap->free();
}

TEST_F(PictureDialogTest, AboutBoxPlacesThePictureAboveAndMovesEveryOtherChild) {
    // The box as its template makes it, without a picture.
    zSlotAboutDlg* plain = openAbout(nullptr);
    const plat::Window plainWindow = aboutWindow();
    ASSERT_NE(plainWindow, nullptr);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    const int cw = plat::clientRect(plainWindow).right;
    const int ch = plat::clientRect(plainWindow).bottom;
    auto at = [](plat::Window dialog, int id) {
        // windowRect() is in screen coordinates; converting to the dialog's client area makes
        // positions comparable between boxes that open in different places.
        const plat::Rect r = plat::windowRect(item(dialog, id));
        return plat::screenToClient(dialog, plat::Point{r.left, r.top});
    };
    const plat::Point ok = at(plainWindow, zSlotAboutDlg::kOkId);
    const plat::Point list = at(plainWindow, zSlotAboutDlg::kListId);
    // The box is found by its title, so the plain one must be gone before the next opens, or the
    // lookup could return the wrong window.
    plain->destroy();
    pump();
    ASSERT_EQ(aboutWindow(), nullptr);

    struct Case {
        const char* name;
        int pw, ph;
        int offsetX;  // how far the other children move right
        int pictureX; // where the picture goes
        int width;    // the client width after
    };
    // The smaller width is centred in the larger. A picture 60 wider widens the client by 60 and
    // moves the children by 30; one 100 narrower leaves width and children alone and starts at 50
    // itself.
    const Case cases[] = {
        {"wider than the box", cw + 60, 40, 30, 0, cw + 60},
        {"narrower than the box", cw - 100, 30, 0, 50, cw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zBitMap* bitmap = halves(c.pw, c.ph);
        zSlotAboutDlg* about = openAbout(bitmap);
        // The box has taken its own use by now, so the picture stays valid for the pixel checks
        // below.
        bitmap->free();
        const plat::Window w = aboutWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(about->offsetX(), c.offsetX);
        EXPECT_EQ(about->offsetY(), c.ph);
        EXPECT_EQ(plat::clientRect(w).right, c.width);
        EXPECT_EQ(plat::clientRect(w).bottom, ch + c.ph);
        const plat::Point picture = at(w, zSlotAboutDlg::kPictureId);
        EXPECT_EQ(picture.x, c.pictureX);
        EXPECT_EQ(picture.y, 0);
        const plat::Point okNow = at(w, zSlotAboutDlg::kOkId);
        const plat::Point listNow = at(w, zSlotAboutDlg::kListId);
        EXPECT_EQ(okNow.x, ok.x + c.offsetX);
        EXPECT_EQ(okNow.y, ok.y + c.ph);
        EXPECT_EQ(listNow.x, list.x + c.offsetX);
        EXPECT_EQ(listNow.y, list.y + c.ph);
        // The picture shows in its place.
        EXPECT_EQ(screenAt(w, c.pictureX + 2, 5), xrgb(inkTable()[Red]));
        // The third column from the picture's right edge, inside the blue half. Equality is exact
        // because an 8-bit picture keeps its full palette colours.
        EXPECT_EQ(screenAt(w, c.pictureX + c.pw - 3, 5), xrgb(inkTable()[Blue]));
        about->destroy();
        pump();
    }
}

TEST_F(PictureDialogTest, AboutBoxListsTheModulesGreysAboutAndGivesItsUseBack) {
    // Counts across all rounds: with the box open it equals the number of earlier rounds, and
    // closing the box adds one.
    int deleted = 0;
    std::unique_ptr<zBitMap, void (*)(zBitMap*)> source(halves(60, 20),
                                                        [](zBitMap* b) { b->free(); });
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // As the main window does: it makes the picture, the box takes its own use, and the
        // maker lets go of its one.
        auto* bitmap = new CountedBitmap(*source, deleted);
        zSlotAboutDlg* about =
            openAbout(bitmap, round == 0 ? zString("Licensed to the tests") : zString(""));
        bitmap->free();
        EXPECT_EQ(deleted, round) << "the box holds the picture while it is open";
        // The command is off while a box is open and must come back after each way of closing it.
        EXPECT_FALSE(commandEnabled(kAboutCommand));
        const plat::Window w = aboutWindow();
        ASSERT_NE(w, nullptr);
        auto* list = dynamic_cast<zListBox*>(zControl::findControl(about, zSlotAboutDlg::kListId));
        ASSERT_NE(list, nullptr);
        // An empty extra text adds no line, so the later rounds list just the modules.
        ASSERT_EQ(list->getCount(), round == 0 ? 3 : 2);
        EXPECT_STREQ(list->getText(short{0}).c_str(), "Pellan12 version:  1.2");
        EXPECT_STREQ(list->getText(short{1}).c_str(), "Tavrin Slots version:  1.0");
        if (round == 0)
            EXPECT_STREQ(list->getText(short{2}).c_str(), "Licensed to the tests");
        // OK by a click, then Escape, then Enter (the default button).
        if (round == 0)
            clickCentre(item(w, zSlotAboutDlg::kOkId));
        else
            key(round == 1 ? plat::Key::Escape : plat::Key::Return);
        pump();
        EXPECT_EQ(aboutWindow(), nullptr);
        EXPECT_EQ(deleted, round + 1) << "the box gave its use back";
        EXPECT_TRUE(commandEnabled(kAboutCommand));
    }
}

TEST_F(PictureDialogTest, CreditsOpenOnceReenableTheButtonAndCloseWithTheBox) {
    zSlotAboutDlg* about = openAbout(nullptr);
    const plat::Window w = aboutWindow();
    const plat::Window credits = item(w, zSlotAboutDlg::kCreditsId);
    clickCentre(credits);
    pump();
    zCreditsDlg* first = about->creditsDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(plat::isWindowEnabled(credits));
    // A second Credits (the click lands on a disabled button; the command itself as well).
    clickCentre(credits);
    // Sent straight to the box, this gets past the disabled button, so the box itself has to
    // refuse a second credits dialog.
    about->sendCommand(zSlotAboutDlg::kCreditsId, zButton::CLICKED, nullptr);
    pump();
    EXPECT_EQ(about->creditsDialog(), first);
    // The about box and one credits dialog.
    EXPECT_EQ(dialogs().size(), 2u);

    // Its OK closes it and offers Credits again.
    clickCentre(item(creditsWindow(), 8051));
    pump();
    // The box has to forget the closed dialog; a stale pointer here would block or mislead the
    // next Credits.
    EXPECT_EQ(about->creditsDialog(), nullptr);
    EXPECT_EQ(creditsWindow(), nullptr);
    EXPECT_TRUE(plat::isWindowEnabled(credits));

    // Closing the box while the credits run closes both.
    clickCentre(credits);
    pump();
    ASSERT_NE(creditsWindow(), nullptr);
    // Ten ticks, so that the box is closed while the scroller is moving and not just after it
    // opened.
    runFor(250, 25);
    about->destroy();
    pump();
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(commandEnabled(kAboutCommand));
}

TEST_F(PictureDialogTest, CreditsRiseFromBelowOnePixelATickAndWrapToTheBottom) {
    zSlotAboutDlg* about = openAbout(nullptr);
    about->sendCommand(zSlotAboutDlg::kCreditsId, zButton::CLICKED, nullptr);
    pump();
    ASSERT_NE(about->creditsDialog(), nullptr);
    zCreditsScroller* scroller = about->creditsDialog()->scroller();
    ASSERT_NE(scroller, nullptr);
    const plat::Window sw = nativeOf(scroller);
    const int height = plat::clientRect(sw).bottom;
    const int width = plat::clientRect(sw).right;
    zGraphics* g = scroller->getGraphics();
    const int fontHeight = g->getHeight();
    // The caller owns what getGraphics() returns; only the font height is needed from it.
    delete g;
    EXPECT_GE(scroller->imageSize().width, width);
    EXPECT_GT(scroller->imageSize().height, 20 * fontHeight / 2) << "27 lines of text";

    // The offset is the text row shown at the scroller's top edge; a negative one leaves that many
    // rows empty above the text. With a height of 100 and a font height of 16 it is -232 / 3 =
    // -77, so the text starts at row 77.
    const int start = -(2 * (height + fontHeight)) / 3;
    EXPECT_EQ(scroller->offset(), start);
    // The scroller is centred in the dialog's client area.
    const plat::Window cw = creditsWindow();
    const plat::Rect sr = plat::windowRect(sw);
    const plat::Point left = plat::screenToClient(cw, plat::Point{sr.left, sr.top});
    EXPECT_NEAR(left.x, (plat::clientRect(cw).right - (sr.right - sr.left)) / 2, 1);

    // Above the text's start, the window background; the title has come into view below.
    const std::uint32_t background = xrgb(zColor(zColor::SC_WINDOW).getRGB());
    scroller->update(true);
    // Samples every seventh row of the middle column, down to the row where the text starts.
    for (int y = 0; y < -start; y += 7)
        EXPECT_EQ(screenAt(sw, width / 2, y), background) << "row " << y;
    bool text = false;
    // Searches from the text's first row and stops at the first pixel that differs from the
    // background, so it depends on neither the font nor the wording.
    for (int y = -start; y < height && !text; ++y) {
        for (int x = 0; x < width && !text; ++x)
            text = screenAt(sw, x, y) != background;
    }
    EXPECT_TRUE(text);

    runFor(250, 25);
    // 250 ms at 25 ms a tick is ten ticks, one row each.
    EXPECT_EQ(scroller->offset(), start + 10);
    // Ticks left until the text's last row is at the top edge. For a text 300 high at offset -67
    // that is 300 + 67 - 1 = 366, which ends at 299.
    const int toEnd = scroller->imageSize().height - scroller->offset() - 1;
    runFor(static_cast<std::uint32_t>(toEnd) * 25, 25);
    EXPECT_EQ(scroller->offset(), scroller->imageSize().height - 1);
    // Below the text's end the background again.
    EXPECT_EQ(screenAt(sw, width / 2, height - 1), background);
    // One tick more wraps the offset instead of letting it reach the text's height.
    runFor(25, 25);
    EXPECT_EQ(scroller->offset(), -height) << "the text enters from the bottom edge again";
    about->destroy();
    pump();
}

TEST_F(PictureDialogTest, AnUnsupportedPictureLeavesTheAboutBoxAsItsTemplateMakesIt) {
    zSlotAboutDlg* plain = openAbout(nullptr);
    const plat::Rect before = plat::clientRect(aboutWindow());
    plain->destroy();
    pump();
    std::unique_ptr<zBitMap, void (*)(zBitMap*)> source(halves(60, 20),
                                                        [](zBitMap* b) { b->free(); });
    auto* odd = new OddKind(*source);
    zSlotAboutDlg* about = openAbout(odd);
    odd->free();
    const plat::Window w = aboutWindow();
    ASSERT_NE(w, nullptr);
    // Only the width is compared: the refused picture still leaves a 1 x 1 control, which is
    // narrower than the box but moves the children down by one row.
    EXPECT_EQ(plat::clientRect(w).right, before.right);
    EXPECT_EQ(about->offsetX(), 0);
    EXPECT_EQ(about->offsetY(), 1) << "the empty picture is 1 x 1";
    about->destroy();
    pump();
}

TEST_F(PictureDialogTest, QuittingWithTheAboutBoxAndItsCreditsOpenFreesEverything) {
    int deleted = 0;
    std::unique_ptr<zBitMap, void (*)(zBitMap*)> source(halves(60, 20),
                                                        [](zBitMap* b) { b->free(); });
    auto* bitmap = new CountedBitmap(*source, deleted);
    zSlotAboutDlg* about = openAbout(bitmap);
    // From here the box holds the last use, so the count can rise only when the box lets go.
    bitmap->free();
    about->sendCommand(zSlotAboutDlg::kCreditsId, zButton::CLICKED, nullptr);
    runFor(100, 25);
    ASSERT_EQ(dialogs().size(), 2u);
    // The box and its credits are still open; deleting the frame has to take both down and give
    // back the picture's use.
    delete frame;
    // The fixture's member would otherwise keep pointing at the deleted frame.
    frame = nullptr;
    pump();
    // Four more tick intervals pass after the deletion, so a scroller timer left running would
    // fire here.
    runFor(100, 25);
    EXPECT_TRUE(dialogs().empty());
    // Exactly one deletion: the box gave its use back, and did so once.
    EXPECT_EQ(deleted, 1);
}

} // namespace
