// The game's sprite control on a real (virtual) display through the windowed backend: a window
// larger than the 1024 x 690 display, the margins filled with the plug-in's tile 101, the
// cabinet with machine 1's face, the five buttons of common.obl, the meters and the bankroll in
// its glyphs 48-61. A real mouse (xdotool) holds Spin down, then lets it go.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "MachineCatalogue.h"
#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "SdlScreenTest.h"
#include "z15Bit.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zGlyphSprite.h"
#include "zMainFrame.h"
#include "zMenu.h"
#include "zMenuItem.h"
#include "zModule.h"
#include "zObjFile.h"
#include "zPalette.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteControl.h"

namespace {

// Wider and higher than the 1024 x 690 display, so that margins remain for the tile: at most 1280
// - 1024 = 256 columns, left and right together.
constexpr int deskW = 1280, deskH = 960;
const char* const title = "Sprite control test";
const std::string kOut = PELLAN_OUT_DIR;

// The cabinet's buttons: picture (state 1; +9 pressed, +18 disabled), place, command.
struct ButtonSpec {
    int picture, x, command;
};
// Records 19 to 23 are the normal pictures, so 28 to 32 are the pressed ones and 37 to 41 the
// disabled ones.
constexpr ButtonSpec kButtons[] = {
    {19, 357, 4032}, {20, 400, 4033}, {21, 443, 4034}, {22, 495, 4035}, {23, 605, 4036}};
// An index into kButtons, not a record or command: entry 3 has picture 20 + 2 = 22 and command
// 4035.
constexpr int kSpin = 3;

// The colour of a 15-bit picture's pixel (y from the top); false for its key colour.
bool colourOf(const zBitMap& b, int x, int y, std::uint32_t& rgb) {
    // Rows are stored bottom up, rowBytes apart, so row y from the top is row height - 1 - y in
    // memory. Each pixel is two bytes, low byte first.
    const zBHeader* h = b.getHeader();
    auto word = [&](int px, int py) {
        const unsigned char* row =
            b.getData() + static_cast<std::size_t>(h->height - 1 - py) * h->rowBytes;
        return static_cast<unsigned>(row[2 * px] | row[2 * px + 1] << 8);
    };
    const unsigned v = word(x, y);
    // The key colour is read from the bottom left pixel, the first one in memory. Pixels equal to
    // it are transparent, and rgb is left untouched for them.
    if (v == word(0, h->height - 1))
        return false;
    // Each 5-bit part moves to the top of its 8-bit place, so 31 becomes 248, not 255. Callers
    // must compare with some tolerance.
    rgb = ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
    return true;
}

struct Frame : zMainFrame {
    explicit Frame(zApp* app)
        : zMainFrame(app, nullptr, zRect(0, 0, deskW, deskH), 0x3F, zString("Tavrin Slots"), 0) {}
    bool onUserMessage(short id, int, long, int& result) override {
        // Keeps the ids in order of arrival, so the test can check both which command came and
        // that it came once.
        posted.push_back(id);
        result = 0;
        return true;
    }
    std::vector<int> posted;
};

// The mouse goes to the button under it, as the cabinet view routes it.
struct Cabinet : zSpriteControl {
    using zSpriteControl::zSpriteControl;
    // The point arrives in the control's coordinates and the buttons want the display's, so the
    // origin of the context is taken off first. The first button that accepts the press is held,
    // and the capture keeps moves and the release coming even when the pointer leaves the window.
    bool onMouseDown(int, int, const zPoint& at) override {
        const zPoint p = getContext()->translate2Context(at);
        for (zSpriteButton* b : buttons)
            if (b->onMouseDown(p)) {
                held = b;
                setMouseCapture(true);
                break;
            }
        return true;
    }
    bool onMouseMove(int, const zPoint& at) override {
        if (held)
            held->onMouseMove(getContext()->translate2Context(at));
        return true;
    }
    bool onMouseUp(int, int, const zPoint& at) override {
        // Only the button that took the press hears of the release, wherever the pointer is by
        // then. The capture is given back even if no button was held.
        if (held)
            held->onMouseUp(getContext()->translate2Context(at));
        held = nullptr;
        setMouseCapture(false);
        return true;
    }
    std::vector<zSpriteButton*> buttons;
    // Null while no button is pressed. Like the list above it doesn't own the button; the test
    // deletes the buttons itself.
    zSpriteButton* held = nullptr;
};

class SpriteControlOnADisplay : public SdlScreenTest {
protected:
    SpriteControlOnADisplay() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        // Without a usable display the base class has already ended the setup, so nothing more is
        // prepared.
        if (!ready())
            return;
        app.setCurrentApp();
        setGameColorMode(15);
    }
    void TearDown() override { SdlScreenTest::TearDown(); }
    // Runs the loop for a while (the display's input comes in, the screen is presented).
    void run(int ms, const std::function<bool()>& done = {}) {
        // Ends at the deadline or as soon as done() answers true, which is asked once per pass,
        // after the queue has been emptied. An empty done means the full time is waited.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end && !(done && done())) {
            plat::Message m;
            while (plat::peekMessage(m)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
            plat::yield();
        }
    }
    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        // Gives pending paints time to be handled before the picture is taken.
        run(200);
        plat::flush();
        return grab(name);
    }
    void xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(x_.run(argv), 0);
    }

    zApp app{zString("SpriteControlTest")};
};

// How much of a picture placed with its top-left at (x, y) of the shot the shot shows.
double shownShare(const plat::Pixmap& shot, const zBitMap& picture, int x, int y) {
    // Transparent pixels are left out of the count, since whatever lies behind shows there. The
    // tolerance of 10 covers the up to 7 lost per part in 5-bit colour. With 950 of 1000 drawn
    // pixels matching, the share is 0.95; a picture with no drawn pixel gives 0.
    int drawn = 0, matching = 0;
    for (int py = 0; py < picture.getSize().height; ++py)
        for (int px = 0; px < picture.getSize().width; ++px) {
            std::uint32_t rgb;
            if (!colourOf(picture, px, py, rgb))
                continue;
            ++drawn;
            matching += near(shot.rgbAt(x + px, y + py) & 0xFFFFFF, rgb, 10);
        }
    return drawn ? static_cast<double>(matching) / drawn : 0;
}

TEST_F(SpriteControlOnADisplay, TiledMarginsCabinetButtonsAndMetersWithSpinHeldDown) {
    zModule slot(zString((kOut + "/Slot.so").c_str()), true);
    zPalette palette(zString((kOut + "/slots/16bit/slots.pal").c_str()));
    zObjFile common(zString((kOut + "/slots/16bit/common.obl").c_str()));
    zObjFile faces(zString((kOut + "/slots/16bit/" + machineRow(1)->library).c_str()));

    auto* frame = new Frame(&app);
    auto* bar = new zMenu(false, false);
    auto* game = new zMenu(true, false);
    game->setLabel(zString("&Game"));
    for (const ButtonSpec& b : kButtons)
        game->append(new zMenuItem(b.command, zString("Command"), false, false));
    bar->append(game);
    frame->setMenu(bar);
    frame->setVisible(true);
    frame->activate();

    zSpriteControl::registerClass(nullptr);
    // Measured once the menu is in place and the frame is shown, so the cabinet gets the area that
    // is really left.
    const plat::Rect client = plat::clientRect(reinterpret_cast<plat::Window>(frame->getPeer()));
    auto* cabinet = new Cabinet(frame, 1, zRect(0, 0, client.right, client.bottom),
                                zSize(1024, 690), &palette, 15);
    // The window's tile, as the main window sets it: converted to the palette first.
    zBitMap* tile = zBitMap::create(&slot, 101, false);
    tile->changePalette(palette, false);
    cabinet->setTile(tile, true);
    // The size is noted before the tile is freed, because the margin check at the end steps by it.
    const int tileW = tile->getSize().width, tileH = tile->getSize().height;
    tile->free();
    zSpriteContext* context = cabinet->getContext();

    // Every picture loaded goes in here, to be found again by its index and freed at the end.
    std::vector<zBitMap*> pictures;
    auto picture = [&](zObjFile& lib, int record) {
        pictures.push_back(createResourceBitmap(&lib, record));
        return pictures.back();
    };
    std::vector<zSprite*> sprites;
    sprites.push_back(new zSprite(picture(common, 0), 1, 0x4014, zPoint(0, 0), context));
    sprites.push_back(new zSprite(picture(faces, 0), 10, -1, zPoint(354, 75), context));
    for (const ButtonSpec& b : kButtons) {
        auto* button = new zSpriteButton(picture(common, b.picture), 50, b.command,
                                         zPoint(b.x, 451), context, picture(common, b.picture + 9),
                                         picture(common, b.picture + 18), nullptr);
        button->setCommand(b.command);
        // The message id is the command itself, so a click on Spin reaches the frame as user
        // message 4035.
        button->message = b.command;
        button->notifyWindow = frame;
        cabinet->buttons.push_back(button);
    }
    // Cash Out greyed, as before any credit is won.
    cabinet->buttons[1]->setState(3, true);

    zBitMap* glyphs[14];
    // Glyphs 0 to 9 are the digits, records 48 to 57. The last four, records 58 to 61, are the
    // signs that only the bankroll uses, which is why the meters are given a count of 10.
    for (int i = 0; i < 14; ++i)
        glyphs[i] = picture(common, 48 + i);
    struct Meter {
        zRect rect;
        long value;
    };
    const Meter meters[] = {{zRect(526, 437, 573, 451), 50},
                            {zRect(582, 437, 629, 451), 1995},
                            {zRect(638, 437, 657, 451), 3}};
    std::vector<zGlyphSprite*> texts;
    for (const Meter& m : meters) {
        auto* meter = new zGlyphSprite(glyphs, 10, 40, 0x4022, m.rect, context, &palette, 15);
        meter->mapDigits(0);
        meter->alignment = zGlyphSprite::AlignRight;
        meter->spacing = 1;
        meter->setNumber(m.value, true);
        texts.push_back(meter);
    }
    auto* bankroll =
        new zGlyphSprite(glyphs, 14, 100, 16467, zRect(400, 431, 524, 451), context, &palette, 15);
    bankroll->mapDigits(0);
    const char specials[] = "$-,.";
    // '$' gets glyph 10, '-' 11, ',' 12 and '.' 13, following on from the digits.
    for (int i = 0; i < 4; ++i)
        bankroll->setGlyph(specials[i], 10 + i);
    bankroll->alignment = zGlyphSprite::AlignLeft;
    bankroll->spacing = 1;
    bankroll->setText(zString("$1,234,567.89"), true);
    texts.push_back(bankroll);
    cabinet->show(true);
    context->update();
    run(500);

    const auto peer = reinterpret_cast<plat::Window>(cabinet->getPeer());
    const zPoint origin = context->getOrigin();
    // The origin is where the display starts inside the control, so its x is the width of the left
    // margin.
    ASSERT_GT(origin.x, tileW) << "the window is wider than the display by more than a tile";
    const plat::Point display = plat::clientToScreen(peer, {origin.x, origin.y});
    // The cabinet and the face come first and each button loads three pictures, so Spin's block
    // starts at 2 + 3 * 3 = 11.
    const zBitMap& spinUp = *pictures[2 + 3 * kSpin];
    const zBitMap& spinDown = *pictures[3 + 3 * kSpin];
    const int spinX = display.x + kButtons[kSpin].x, spinY = display.y + 451;

    // A real mouse presses Spin and holds it.
    xdo({"mousemove", "--window", std::to_string(xwindow_),
         std::to_string(spinX + spinUp.getSize().width / 2),
         std::to_string(spinY + spinUp.getSize().height / 2)});
    xdo({"mousedown", "1"});
    run(400);
    std::unique_ptr<plat::Pixmap> held = shoot("sprite-control-spin-held");
    xdo({"mouseup", "1"});
    // Waits up to two seconds, but goes on as soon as the frame has heard from the button.
    run(2000, [&] { return !frame->posted.empty(); });
    std::unique_ptr<plat::Pixmap> released = shoot("sprite-control-released");
    ASSERT_TRUE(held);
    ASSERT_TRUE(released);
    // Must hold before the comparisons below, which use desktop coordinates directly as pixels of
    // the shot.
    ASSERT_EQ(held->width(), deskW) << "one desktop pixel to one display pixel";

    EXPECT_GT(shownShare(*held, spinDown, spinX, spinY), 0.9) << "Spin shows pressed";
    EXPECT_GT(shownShare(*released, spinUp, spinX, spinY), 0.9) << "and up again";
    // Exactly one message for the whole press and release.
    EXPECT_EQ(frame->posted, std::vector<int>{kButtons[kSpin].command});
    EXPECT_GT(
        shownShare(*held, *pictures[2 + 3 * 1 + 2], display.x + kButtons[1].x, display.y + 451),
        0.9)
        << "Cash Out greyed";
    EXPECT_GT(shownShare(*held, *pictures[2 + 3 * 2], display.x + kButtons[2].x, display.y + 451),
              0.9)
        << "Bet One up";

    // Left of the display the tile repeats down the margin, and it is not one flat colour.
    const plat::Point margin = plat::clientToScreen(peer, {0, 0});
    std::set<std::uint32_t> colours;
    int repeats = 0, samples = 0;
    // The bound keeps the pixel one tile further down within the height of the display too. Steps
    // of 7 and 5 take a sample of the margin instead of every pixel.
    for (int y = margin.y; y + tileH < display.y + 690; y += 7)
        for (int x = margin.x; x < display.x - 1; x += 5) {
            const std::uint32_t c = held->rgbAt(x, y) & 0xFFFFFF;
            colours.insert(c);
            ++samples;
            repeats += c == (held->rgbAt(x, y + tileH) & 0xFFFFFF);
        }
    EXPECT_EQ(repeats, samples);
    // Also fails if the loops took no samples at all, a case in which the check above would pass
    // with 0 equal to 0.
    EXPECT_GT(colours.size(), 8u);

    // The sprites go before the cabinet, whose context they were made with, and the pictures are
    // freed only after the sprites that show them.
    for (zGlyphSprite* t : texts)
        delete t;
    for (zSpriteButton* b : cabinet->buttons)
        delete b;
    // Leaves no dangling pointers in the list that the mouse handlers walk.
    cabinet->buttons.clear();
    for (zSprite* s : sprites)
        delete s;
    delete cabinet;
    for (zBitMap* p : pictures)
        p->free();
    plat::destroyWindow(reinterpret_cast<plat::Window>(frame->getPeer()));
}

} // namespace
