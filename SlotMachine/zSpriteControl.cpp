/*
 * Draws a sprite scene into an off-screen buffer and shows it as one rectangle of the window, with
 * the rest filled by a tile or a colour. paint() splits the requested area accordingly: the part
 * over the display goes to the sprite context, the margins go to fillBackground(). Whatever moves
 * the display origin must call alignTile() afterwards, or the pattern behind the scene no longer
 * meets the one in the margins. Buffers and tile images are counted: createBackBuffer() hands over
 * one use, and the holder ends it with free().
 */
#include "zSpriteControl.h"

#include "z15Bit.h"
#include "z15BitMemImage.h"
#include "z8Bit.h"
#include "z8BitMemImage.h"
#include "zBitMap.h"
#include "zBrush.h"
#include "zError.h"
#include "zGraphics.h"
#include "zPalette.h"
#include "zSprite.h"
#include "zSpriteContext.h"

namespace {

[[noreturn]] void fail(const char* message, long value, unsigned long line) {
    throw zError(zString(message), value, "zSpriteControl", line);
}

// The position on one axis that puts the tile grid of a sprite a tile larger than the
// display on each side under the window's grid: always in (-size, 0].
int tileOffset(int o, int size) {
    // With 32-pixel tiles, 40 gives -8 and -5 gives -27. A negative multiple such as -64 gives
    // -32, a whole tile, which lines up just as well and is still covered by the larger sprite.
    return o >= 0 ? -(o % size) : ((-o) % size) - size;
}

} // namespace

bool zSpriteControl::registerClass(zModule* module) {
    return registerControlClass(module, zString("sprite"), false);
}

zSpriteControl::zSpriteControl(zWindow* parent, int id, const zRect& bounds,
                               const zSize& displaySize, const zPalette* palette, int depth)
    : m_depth(depth) {
    // Checked before anything is made, so that a refused control leaves nothing behind.
    const int colours = palette ? palette->getColorCount() : 0;
    if (colours < 1 || colours > 256)
        fail("Illegal color set for sprite context", colours, __LINE__);
    if (depth != 8 && depth != 15)
        fail("Unsupported bit depth for sprite control", depth, __LINE__);
    m_palette = new zPalette(*palette);
    try {
        createUserPeer(zString("sprite"), parent, id, bounds, zString(""), true, false);
        initContext(displaySize);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the members made so far are
        // released by hand, the context before the buffer it draws into.
        delete m_context;
        if (m_backBuffer)
            m_backBuffer->free();
        delete m_palette;
        throw;
    }
    centre(getSize());
}

void zSpriteControl::initContext(const zSize& displaySize) {
    m_backBuffer = createBackBuffer(m_backSurface, displaySize, m_palette, true);
    m_context = new zSpriteContext(m_backBuffer, m_backSurface, this);
    zWindow::setPalette(m_palette);
}

zSpriteControl::~zSpriteControl() {
    if (hasMouseCapture())
        setMouseCapture(false);
    // The tile sprite is the control's own; the context deletes the others it holds. The
    // context goes before the buffer it draws into.
    delete m_tileSprite;
    m_tileSprite = nullptr;
    delete m_context;
    m_context = nullptr;
    if (m_backBuffer)
        m_backBuffer->free();
    if (m_tileImage)
        m_tileImage->free();
    delete m_palette;
}

// The surface comes from the image and is not released separately, so it must not be used once the
// image has been freed.
zBitMap* zSpriteControl::createBackBuffer(zGraphics*& surface, const zSize& size,
                                          const zPalette* palette, bool withColorMap) const {
    zBitMap* image = nullptr;
    if (m_depth == 8) {
        auto* made = new z8BitMemImage(nullptr, size, palette);
        surface = made->getGraphics();
        image = made;
    } else if (m_depth == 15) {
        auto* made = new z15BitMemImage(nullptr, size);
        surface = made->getGraphics();
        image = made;
    } else {
        fail("Unsupported bit depth for sprite control", m_depth, __LINE__);
    }
    if (withColorMap)
        applyColorMap(image, palette);
    return image;
}

void zSpriteControl::applyColorMap(zBitMap* image, const zPalette* palette) const {
    image->setMapping(palette, keyColor());
    // An RGB555 image marks the key value itself; an 8-bit one would mark the nearest
    // palette entry, a real colour of the picture, so it keeps no transparent index.
    if (image->getBitmapType() == zBitMap::BT_15BIT)
        static_cast<z15Bit*>(image)->setTransparent(keyColor());
}

void zSpriteControl::setPalette(const zPalette* palette) {
    if (!palette)
        return;
    // The copy is made first, so a failure here leaves the old palette in use.
    auto* copy = new zPalette(*palette);
    m_backBuffer->copyPalette(*palette, 0, 0, 0);
    applyColorMap(m_backBuffer, palette);
    delete m_palette;
    m_palette = copy;
    zWindow::setPalette(m_palette);
}

zRect zSpriteControl::displayArea() const {
    const zPoint o = m_context->getOrigin();
    const zSize d = m_context->getDisplaySize();
    return zRect(o.x, o.y, o.x + d.width, o.y + d.height);
}

void zSpriteControl::centre(const zSize& windowSize) {
    const zSize d = m_context->getDisplaySize();
    // A window 801 wide with a display of 640 gives a left margin of 80 and a right one of 81. A
    // display larger than the window starts at 0 and loses its right or bottom part.
    const int x = windowSize.width > d.width ? (windowSize.width - d.width) / 2 : 0;
    const int y = windowSize.height > d.height ? (windowSize.height - d.height) / 2 : 0;
    m_context->setOrigin(zPoint(x, y));
    alignTile();
}

void zSpriteControl::setTile(const zBitMap* tile, bool makeSprite) {
    if (!tile)
        fail("Null tile not allowed", 0, __LINE__);
    const zSize size = tile->getSize();
    // Refused here, before the grid arithmetic divides by it.
    if (size.width < 1 || size.height < 1)
        fail("Bad tile size", size.width < 1 ? size.width : size.height, __LINE__);
    // The new image is complete before the old one goes.
    zGraphics* surface = nullptr;
    zBitMap* image = createBackBuffer(surface, size, m_palette, m_depth > 8);
    try {
        image->copyPalette(tile);
        image->copy(tile, zRect(0, 0, size.width, size.height), zPoint(0, 0));
    } catch (...) {
        image->free();
        throw;
    }
    if (m_tileImage)
        m_tileImage->free();
    m_tileImage = image;
    m_tileSurface = surface;
    m_tileSet = true;
    if (makeSprite)
        makeTileSprite(tile, false);
    invalidate(zRect(0, 0, getSize().width, getSize().height), false);
}

void zSpriteControl::makeTileSprite(const zBitMap* tile, bool fixed) {
    if (m_tileSprite) {
        delete m_tileSprite; // leaves the context on its way
        m_tileSprite = nullptr;
    }
    zSize size = m_context->getDisplaySize();
    const zSize t = tile->getSize();
    // Two extra tiles on each axis leave room for the shift: a 640-wide display with 32-pixel
    // tiles gets a 704-wide sprite, which at -32 still reaches 672. A fixed sprite has just the
    // display's size and is not shifted.
    if (!fixed) {
        size.width += 2 * t.width;
        size.height += 2 * t.height;
    }
    zBitMap* bitmap = nullptr;
    if (m_depth == 8)
        bitmap = new z8Bit(size, m_palette);
    else
        bitmap = new z15Bit(size);
    try {
        applyColorMap(bitmap, m_palette);
        for (int y = 0; y < size.height; y += t.height)
            for (int x = 0; x < size.width; x += t.width)
                bitmap->copy(tile, zRect(0, 0, t.width, t.height), zPoint(x, y));
        m_tileSprite = new zSprite(bitmap, kTilePriority, 0, zPoint(0, 0), m_context);
    } catch (...) {
        bitmap->free();
        throw;
    }
    m_tileSprite->setVisible(true);
    m_tileScroll = !fixed;
    alignTile();
    bitmap->free(); // the sprite holds its own use
}

// Works out where the display begins relative to the window's tile grid. With 32-pixel tiles, a
// display origin of 40 and no scrolling, the sprite goes to -8; its first edge then falls on
// window position 32, where the margins start a tile as well.
void zSpriteControl::alignTile() {
    if (!m_tileImage || !m_tileSprite || !m_tileScroll)
        return;
    const zSize t = m_tileImage->getSize();
    const zPoint origin = m_context->getOrigin();
    const zPoint scroll = m_context->getBoundsOrigin();
    const int ox = m_tileOrigin.x + origin.x - scroll.x;
    const int oy = m_tileOrigin.y + origin.y - scroll.y;
    m_tileSprite->setPosition(zPoint(tileOffset(ox, t.width), tileOffset(oy, t.height)));
}

void zSpriteControl::setDisplayRect(const zRect& r) {
    const zSize d = m_context->getDisplaySize();
    // One larger side is enough for a new buffer, which then takes both sides from the rectangle:
    // a 640 by 480 display asked for 700 by 400 gets 700 by 400.
    if (r.width() > d.width || r.height() > d.height) {
        zGraphics* surface = nullptr;
        zBitMap* buffer = createBackBuffer(surface, zSize(r.width(), r.height()), m_palette, true);
        // The context draws into the new buffer before the old one is let go.
        try {
            m_context->setBitMap(buffer);
        } catch (...) {
            buffer->free();
            throw;
        }
        // Has to come before the old buffer is freed, because the context's previous surface
        // belongs to that buffer.
        m_context->setGraphics(surface);
        m_backBuffer->free();
        m_backBuffer = buffer;
        m_backSurface = surface;
    }
    m_context->setOrigin(zPoint(r.left, r.top));
    alignTile();
    onSize(SHOW_NORMAL, getSize());
    m_context->update();
    invalidate(zRect(0, 0, getSize().width, getSize().height), false);
}

void zSpriteControl::show(bool visible) {
    if (visible) {
        // The scene is centred and brought up to date before the window appears, so that the first
        // paint does not show an old state.
        centre(getSize());
        m_context->update();
    }
    setVisible(visible);
}

void zSpriteControl::paint(zGraphics* g, const zRect* area) {
    zGraphics* own = nullptr;
    // Only a surface fetched here is deleted at the end; one passed in stays the caller's.
    if (!g)
        g = own = getGraphics();
    if (!g)
        return;
    const zSize w = getSize();
    const zRect whole(0, 0, w.width, w.height);
    const zRect r = area ? *area : whole;
    const zRect d = displayArea();

    zRect inside = r;
    inside &= d;
    if (!inside.isEmpty()) {
        const zPoint scroll = m_context->getBoundsOrigin();
        // Turns window coordinates into scene coordinates: with the display at x 80 and the scene
        // scrolled by 10, window x 100 becomes 100 - 80 + 10 = 30.
        inside -= m_context->getOrigin();
        inside += scroll;
        m_context->update(g, inside);
    }
    zBrush brush(m_background);
    if (!m_tileImage)
        g->setBrush(&brush);
    // The side strips take the full height and the other two only the display's width, so no
    // corner is filled twice. For a 640 by 480 display at (80, 60) in an 800 by 600 window, the
    // left strip is x 0 to 80 over all 600 rows, the upper one x 80 to 720 and y 0 to 60.
    const zRect margins[4] = {
        zRect(whole.left, whole.top, d.left, whole.bottom),   // left
        zRect(d.right, whole.top, whole.right, whole.bottom), // right
        zRect(d.left, whole.top, d.right, d.top),             // above
        zRect(d.left, d.bottom, d.right, whole.bottom),       // below
    };
    for (zRect m : margins) {
        m &= r;
        if (!m.isEmpty())
            fillBackground(g, m);
    }
    // The brush is a local object and the surface may outlive it, so it is taken out again before
    // the function ends.
    if (!m_tileImage)
        g->setBrush(nullptr);
    delete own;
}

void zSpriteControl::fillBackground(zGraphics* g, const zRect& r) {
    if (!m_tileImage) {
        g->fillRect(r);
        return;
    }
    const zSize t = m_tileImage->getSize();
    if (t.width < 1 || t.height < 1)
        fail("Bad tile size", t.width < 1 ? t.width : t.height, __LINE__);
    // The first grid line at or before the rectangle's edge.
    auto gridStart = [](int edge, int origin, int size) {
        // The remainder takes the sign of the dividend, so a negative one is raised by a tile.
        // With origin 0 and size 32, edge 100 gives 96, and edge -5 gives 27 and so -32 rather
        // than 0.
        int k = (edge - origin) % size;
        if (k < 0)
            k += size;
        return edge - k;
    };
    for (int y = gridStart(r.top, m_tileOrigin.y, t.height); y < r.bottom; y += t.height)
        for (int x = gridStart(r.left, m_tileOrigin.x, t.width); x < r.right; x += t.width) {
            zRect cell(x, y, x + t.width, y + t.height);
            cell &= r;
            if (cell.isEmpty())
                continue;
            // The source is cut by the same amount as the cell: if the area starts at 100 in a
            // cell starting at 96, copying begins at column 4 of the tile.
            g->copyImage(m_tileSurface,
                         zRect(cell.left - x, cell.top - y, cell.right - x, cell.bottom - y),
                         zPoint(cell.left, cell.top));
        }
}

bool zSpriteControl::onPaint() {
    bool erase = false;
    zRect area;
    zGraphics* g = beginPaint(erase, area);
    paint(g, &area);
    endPaint();
    return true;
}

void zSpriteControl::onSize(ShowState, const zSize& clientSize) {
    // The context is still null while the constructor creates the window, so a size change
    // arriving then is skipped; the constructor centres the display itself at its end.
    if (m_centred && m_context)
        centre(clientSize);
}
