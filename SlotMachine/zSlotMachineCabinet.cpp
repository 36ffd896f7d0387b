// The cabinet of zSlotMachine: its sprites, buttons and meters as the view loads the
// machine, the machine's start, and finding and pressing its buttons.
#include <memory>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "GameMessageBox.h"
#include "GameRandom.h"
#include "GameState.h"
#include "zBitMap.h"
#include "zError.h"
#include "zGlyphSprite.h"
#include "zLogWindow.h"
#include "zMachineInfo.h"
#include "zObjFile.h"
#include "zRandom.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"

namespace {

// Builds the on-screen cabinet of a slot machine, starts the machine on it, and turns points and
// simulated clicks into button presses. StartMachine hands the machine's record to the view, then
// reads the flag LoadCabinet sets to learn whether the machine's own pictures arrived. LoadCabinet
// replaces info with the view's copy, makes the common sprites, the meters and the side art, and
// leaves the rest to LoadMachineImages. Sprites are not held by pointer but found by id in the
// view that the global game state names, so without a view the meter and overlay methods do
// nothing.
struct ButtonRow {
    int id;
    int image; // 0: by the machine's largest bet
    int x, y;
    int command;
};
// Row order matters twice: ButtonAtPoint returns the first row that contains the point, and
// CreateButtons stops at a row without a picture. Bet Max is the one row whose picture can be
// missing, so it stands last; rows placed after it would be lost with it.
constexpr ButtonRow kButtons[] = {
    {zSlotMachine::kOverlayButton, 19, 357, 451, 4032},
    {zSlotMachine::kCashOutButton, 20, 400, 451, 4033},
    {zSlotMachine::kBetOneButton, 21, 443, 451, 4034},
    {zSlotMachine::kSpinButton, 22, 495, 451, 4035},
    {zSlotMachine::kBetMaxButton, 0, 605, 451, 4036},
};
// A button's pressed and disabled pictures follow its normal one at these distances.
constexpr int kPressedPicture = 9;
constexpr int kDisabledPicture = 18;
constexpr int kButtonPriority = 50;

// Marker positions of pay lines 1-5 on 3- and 5-line machines, and 1-9 on 9-line machines.
constexpr int kShortLineMarkers[5][2] = {
    {356, 375}, {356, 354}, {356, 396}, {356, 333}, {356, 417}};
constexpr int kNineLineMarkers[9][2] = {{370, 379}, {370, 354}, {370, 404}, {370, 347}, {370, 411},
                                        {370, 372}, {370, 386}, {370, 397}, {370, 361}};

constexpr int kMeterGlyphs = 10;
constexpr int kMeterPriority = 40;

// The art beside the cabinet: the left pictures in the library's first half, the right ones
// in its second.
constexpr const char* kSideArtLibrary = "leftrite.obl";
constexpr int kSideArtPriority = 2;

constexpr const char* kStartFailedText = "Failed to initialize the machine";
constexpr const char* kStartFailedTitle = "Fatal error";
constexpr unsigned kOkBox = 0x01;

// Only bets of 1, 2, 3, 5 and 9 coins have a picture; for any other, -1 tells CreateButtons to
// make no Bet Max button.
int betMaxPicture(int maxBet) {
    switch (maxBet) {
    case 1:
        return 23;
    case 2:
        return 24;
    case 3:
        return 25;
    case 5:
        return 26;
    case 9:
        return 27;
    default:
        return -1;
    }
}

// The value is in cents, so 25 is a quarter and 500 is five dollars. For other values -1 makes
// LoadCabinet leave the coin sprite out altogether.
int coinPicture(int coinValue) {
    switch (coinValue) {
    case 25:
        return 65;
    case 100:
        return 66;
    case 500:
        return 67;
    default:
        return -1;
    }
}

int lineBadgePicture(int lines) {
    switch (lines) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    case 9:
        return 4;
    default:
        return -1;
    }
}

// A picture of the library, or null when it has no such record or it is no picture.
zBitMap* pictureOf(zObjFile* library, int index) {
    // A null library and a negative index are accepted here, so callers can pass the result of a
    // failed lookup straight on.
    if (!library || index < 0 || index >= library->getNumObjects())
        return nullptr;
    // A record that cannot be read as a picture costs that one picture and not the whole load. A
    // non-null result is the caller's to free once a sprite has been built from it.
    try {
        return createResourceBitmap(library, index);
    } catch (const zError&) {
        return nullptr;
    }
}

} // namespace

zSlotContext* zSlotMachine::CabinetView() {
    return gameState().cabinetView;
}

// Looked up afresh on every call, because the sprites belong to the current view's context and a
// kept pointer could outlive them.
zSprite* zSlotMachine::CabinetSprite(int id) {
    zSlotContext* view = CabinetView();
    zSpriteContext* context = view ? view->getContext() : nullptr;
    return context ? context->findSprite(id) : nullptr;
}

bool zSlotMachine::LoadDigitImages() {
    // Loaded once and kept: the meters and the bankroll readout share the table.
    constexpr int kFirstDigitRecord = 48; // '0'-'9', '$', '-', ',', '.' of "common.obl"
    // The table lives in the game state and not in the machine, so a later machine finds it filled
    // and returns at once. Nothing here frees the pictures.
    zBitMap** digits = gameState().digitImages;
    if (digits[0])
        return true;
    zObjFile* common = zSlotContext::commonLibrary();
    if (!common)
        return false;
    // Glyph i comes from record 48 + i, so the digit 7 is record 55 and '$' is record 58. This
    // calls createResourceBitmap directly and not pictureOf, so a zError leaves the method instead
    // of becoming a null picture.
    for (int i = 0; i < GameState::kDigitGlyphs; ++i)
        digits[i] = createResourceBitmap(common, kFirstDigitRecord + i);
    return true;
}

int zSlotMachine::logoFrame(int index) {
    // Side-art pictures 50-99 repeat the logos of 0-49.
    static constexpr signed char kLogos[50] = {
        70, 70, 71, 72, 73, 73, 74,  74,  74,  75,  // 0-9
        76, 76, 77, 77, 78, 79, 79,  80,  81,  82,  // 10-19
        82, 83, 84, 85, 85, 86, 87,  88,  88,  89,  // 20-29
        89, 90, 90, 91, 92, 93, 94,  95,  96,  97,  // 30-39
        97, 98, 98, 99, 99, 99, 100, 100, 101, 101, // 40-49
    };
    if (index < 0 || index > 99)
        return -1;
    // Index 63 becomes 13 and gives object 77; index 99 becomes 49 and gives 101.
    return kLogos[index % 50];
}

int zSlotMachine::ButtonAtPoint(const zPoint& point) {
    for (const ButtonRow& row : kButtons) {
        zSprite* sprite = CabinetSprite(row.id);
        if (!sprite)
            continue;
        // The right and bottom edges are outside the button: one at x 400 with width 40 takes 400
        // to 439. The point must be in the same coordinates as the sprite positions. Whether the
        // button is enabled is not considered, so a disabled one is still found.
        const zPoint at = sprite->getPosition();
        const zSize size = sprite->getSize();
        if (point.x >= at.x && point.x < at.x + size.width && point.y >= at.y &&
            point.y < at.y + size.height)
            return row.id;
    }
    // 0 is free to mean no button because no row uses it as an id.
    return 0;
}

void zSlotMachine::CreateButtons() {
    zSlotContext* view = CabinetView();
    zObjFile* common = zSlotContext::commonLibrary();
    if (!view || !common)
        return;
    for (const ButtonRow& row : kButtons) {
        // With a largest bet of 3 the normal picture is 25, the pressed one 25 + 9 = 34 and the
        // disabled one 25 + 18 = 43.
        const int image = row.image ? row.image : betMaxPicture(maxBet);
        if (image < 0)
            break; // a largest bet the cabinet has no Bet Max picture for
        zBitMap* normal = pictureOf(common, image);
        zBitMap* pressed = pictureOf(common, image + kPressedPicture);
        zBitMap* disabled = pictureOf(common, image + kDisabledPicture);
        auto* button = new zSpriteButton(normal, kButtonPriority, row.id, zPoint(row.x, row.y),
                                         view->getContext(), pressed, disabled, nullptr);
        spriteIds.push_back(row.id);
        button->notifyWindow = mainWindow;
        button->message = row.command;
        if (row.command)
            button->setCommand(row.command);
        button->setState(zSpriteButton::Normal, true);
        for (zBitMap* picture : {normal, pressed, disabled})
            if (picture)
                picture->free();
    }
    // The loop left every button in its normal state, so Spin is disabled afterwards, together
    // with its menu command. The cast gives null both for a missing sprite and for one that is no
    // button.
    if (auto* spin = dynamic_cast<zSpriteButton*>(CabinetSprite(kSpinButton)))
        spin->setState(zSpriteButton::Disabled, false);
    if (mainWindow)
        enableMenuCommand(mainWindow, kSpinCommand, false);
}

void zSlotMachine::ToggleOverlay() {
    zSprite* overlay = CabinetSprite(kOverlayId);
    if (!overlay)
        return;
    // LoadCabinet makes the overlay hidden, so the first call shows it. The context is updated
    // afterwards to bring the change to the screen.
    overlay->setVisible(!overlay->isVisible());
    if (zSlotContext* view = CabinetView())
        view->getContext()->update();
}

bool zSlotMachine::LoadCabinet() {
    // Cleared before the first early return, so that a load that ends early cannot leave the
    // previous load's success for StartMachine to read.
    cabinetImagesLoaded = false;
    zSlotContext* view = CabinetView();
    if (!view)
        return false;
    zSpriteContext* context = view->getContext();
    zObjFile* common = zSlotContext::commonLibrary();

    if (zMachineInfo* copy = view->definitions()) {
        copy->coinDropArea = zRect(426, 638, 598, 652);
        copy->coinTrayArea = zRect(339, 639, 685, 675);
        // The definition array ends with a null pointer. The flag is set on the view's copy, so
        // the record the machine was made with keeps its own flags.
        for (zSpriteDef** d = copy->spriteDefs; d && *d; ++d)
            if ((*d)->id == kCreditSoundId)
                (*d)->flags |= zSpriteDef::FromCommonLibrary;
        // From here on the machine works on the view's copy, which the view keeps.
        info = copy;
    }

    // Two failures are kept apart: a negative picture number makes no sprite, while a picture that
    // cannot be loaded still gives a sprite with its id, kept hidden. Each id made is added to
    // spriteIds.
    auto make = [&](zObjFile* library, int picture, int id, int priority, int x, int y,
                    bool shown) {
        if (picture < 0)
            return;
        zBitMap* bitmap = pictureOf(library, picture);
        auto* sprite = new zSprite(bitmap, priority, id, zPoint(x, y), context);
        if (bitmap)
            bitmap->free();
        sprite->setVisible(shown && bitmap);
        spriteIds.push_back(id);
    };
    make(common, 0, zSlotContext::kCabinetId, 1, 0, 0, true);
    make(common, 47, 0x4030, 40, 339, 661, true);
    make(common, 46, 0x402E, 2, 426, 624, true);
    make(common, coinPicture(coinValue), 0x4017, 40, 621, 369, true);
    if (lineCount == 3 || lineCount == 5 || lineCount == 9)
        for (int i = 0; i < lineCount; ++i) {
            const int* at = lineCount == 9 ? kNineLineMarkers[i] : kShortLineMarkers[i];
            make(common, (lineCount == 9 ? 10 : 5) + i, kFirstLineMarker + i, 40, at[0], at[1],
                 false);
        }
    make(common, lineBadgePicture(lineCount), 0x4032, 30, 356, 330, true);
    make(common, 68, kBigWinSignId, 30, 495, 35, false);
    make(common, 69, kOverlayId, 30, 495, 2, false);

    // Must come before the meters, which are built on this digit table.
    LoadDigitImages();
    auto meter = [&](int id, const zRect& area) {
        auto* glyphs = new zGlyphSprite(gameState().digitImages, kMeterGlyphs, kMeterPriority, id,
                                        area, context, view->getPalettePtr(), view->getDepth());
        glyphs->mapDigits(0);
        glyphs->alignment = zGlyphSprite::AlignRight;
        glyphs->spacing = 1;
        spriteIds.push_back(id);
    };
    meter(kPaidMeter, zRect(526, 437, 573, 451));
    meter(kCreditMeter, zRect(582, 437, 629, 451));
    meter(kBetMeter, zRect(638, 437, 657, 451));
    // The meters are found by id, so these calls have an effect only once the meters exist. The
    // zero also hides the paid meter, as ShowPaid does for nothing paid.
    ShowCredits(0, false);
    ShowBet(0, false);
    ShowPaid(0, false);

    std::unique_ptr<zObjFile> sides;
    try {
        // A side-art library that cannot be opened is only logged; the cabinet is then completed
        // without side pictures and their logos.
        sides = std::make_unique<zObjFile>(dataFilePath(kSideArtLibrary));
    } catch (const zError& e) {
        zLogWindow::logit(zLogWindow::LOG_WARN, "%s", e.getMessage().c_str());
    }
    // Each side needs a picture of its own half: with fewer than two there is no side art.
    const int half = sides ? sides->getNumObjects() / 2 : 0;
    if (half > 0) {
        const int left = gameRandom().rand(half);
        // Adding half moves the draw into the second half: with 100 pictures, a draw of 13 gives
        // right picture 63, whose logo is object 77. A picture index of 100 or more has no logo,
        // and make then skips the logo sprite.
        const int right = gameRandom().rand(half) + half;
        make(sides.get(), left, 0x402A, kSideArtPriority, 0, 75, true);
        make(common, logoFrame(left), 0x402B, kSideArtPriority, -121, 497, true);
        make(sides.get(), right, 0x402C, kSideArtPriority, 806, 75, true);
        make(common, logoFrame(right), 0x402D, kSideArtPriority, 815, 497, true);
    }
    sides.reset();

    // The derived machine's pictures alone decide the result; a missing common picture or absent
    // side art does not fail the load.
    cabinetImagesLoaded = LoadMachineImages();
    // The loop depends on the four command ids being consecutive, 4001 to 4004. It runs even when
    // the machine's images failed to load.
    if (mainWindow)
        for (int id = kBetOneCommand; id <= kCashOutCommand; ++id)
            enableMenuCommand(mainWindow, id, true);
    return cabinetImagesLoaded;
}

bool zSlotMachine::StartMachine() {
    zSlotContext* view = CabinetView();
    bool loaded = false;
    // A machine started again loads from the record it was made with: the view's copy, which
    // info names after a load, goes with the view's unload.
    const zMachineInfo* record = view && info == view->definitions() ? moduleInfo : info;
    if (view && record && ReelsLoaded()) {
        try {
            // The flag is read only after loadMachine has returned true, so a view that loaded
            // without the machine's images still counts as a failed start.
            loaded = view->loadMachine(*record) && cabinetImagesLoaded;
        } catch (const zError& e) {
            zLogWindow::logit(zLogWindow::LOG_WARN, "%s", e.getMessage().c_str());
        }
    }
    if (!loaded) {
        // The machine dialog left the wait cursor, which only a finished buy-in takes away:
        // without it Select Machine would stay dead.
        if (view)
            view->setSysCursor(zWindow::CUR_ARROW);
        showMessageBox(zString(kStartFailedText), zString(kStartFailedTitle), kOkBox);
        return false;
    }
    // The view cannot be null from here on, since loaded becomes true only through it. The zeroed
    // meters are drawn before the credit sound starts.
    ShowBet(0, true);
    ShowCredits(0, true);
    SetCredits(0);
    view->playDefSound(kCreditSoundId);
    return true;
}

namespace {

zGlyphSprite* meterOf(int id) {
    return dynamic_cast<zGlyphSprite*>(zSlotMachine::CabinetSprite(id));
}

} // namespace

void zSlotMachine::ShowCredits(std::int32_t value, bool redraw) {
    if (zGlyphSprite* meter = meterOf(kCreditMeter))
        meter->setNumber(value, redraw);
}

void zSlotMachine::ShowBet(std::int32_t value, bool redraw) {
    if (zGlyphSprite* meter = meterOf(kBetMeter))
        meter->setNumber(value, redraw);
}

void zSlotMachine::ShowPaid(std::int32_t value, bool redraw) {
    zGlyphSprite* meter = meterOf(kPaidMeter);
    if (!meter)
        return;
    // Nothing paid shows no meter rather than a 0.
    if (value == 0) {
        // Hiding skips setNumber, so the meter keeps its old number until the next nonzero value,
        // which makes it visible again before setting it.
        meter->setVisible(false);
        if (redraw)
            meter->update();
        return;
    }
    meter->setVisible(true);
    meter->setNumber(value, redraw);
}

void zSlotMachine::ClickButton(int spriteId) {
    zSlotContext* view = CabinetView();
    // The sprite alone is not enough: an id without a definition in the view is ignored.
    if (!view || !view->findDefinition(spriteId))
        return;
    zSprite* sprite = CabinetSprite(spriteId);
    if (!sprite)
        return;
    const zRect bounds = sprite->getBounds();
    const zPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    // The view's mouse handlers are given window coordinates, so the sprite's centre is translated
    // first. Press and release go to the same point, in that order, and so take the path of a real
    // click through the view instead of calling the button's action directly.
    const zPoint at = view->getContext()->translate2Window(centre);
    view->onMouseDown(zWindow::BUTTON_LEFT, 0, at);
    view->onMouseUp(zWindow::BUTTON_LEFT, 0, at);
}
