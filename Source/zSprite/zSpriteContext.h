#pragma once
// The scene sprites live in: the sprites in priority order between two sentinels, an
// off-screen bitmap they are drawn into, the graphics over that bitmap from which the
// window is painted, the window, and ONE dirty rectangle.
//
// A change of a sprite only grows the dirty rectangle (every change between two updates
// merges into its bounding box); update() redraws the sprites that meet it into the bitmap,
// lowest priority first, and copies that area to the window. Nothing is erased first: the
// lowest sprite is the scene's background and must cover what is shown.
//
// Coordinates: context coordinates are bitmap coordinates; window point p is context point
// p - origin + the bounds' top-left. The bounds are the part of the bitmap shown.
//
// Animators: while any animator of the context runs, the context is an idle listener of the
// current application; each idle pass reads the clock once, moves every running animator
// and updates once. A context without a window draws into its bitmap only, but its
// animators run on the clock all the same (timed steps rely on them). User-interface thread
// only.
#include <list>

#include "zAlloc.h"
#include "zAppListener.h"
#include "zPoint.h"
#include "zRect.h"
#include "zSize.h"
#include "zSprite.h"

class zAnimator;
class zBitMap;
class zGraphics;
class z8BitMemImage;
class zWindow;

class zSpriteContext : public zAppListener {
public:
    Z_ALLOCATOR

    // The image and its own drawing context.
    zSpriteContext(z8BitMemImage* image, zWindow* window);
    zSpriteContext(zBitMap* bitmap, zGraphics* graphics, zWindow* window);
    // No surface yet: setBitMap and setGraphics follow.
    explicit zSpriteContext(zWindow* window);
    // Drawing only: nothing is shown.
    explicit zSpriteContext(zBitMap* bitmap);
    // Deletes the sprites left in it (and so their animators) and releases the bitmap.
    virtual ~zSpriteContext();
    zSpriteContext(const zSpriteContext&) = delete;
    zSpriteContext& operator=(const zSpriteContext&) = delete;

    // Normally called by the sprites themselves.
    void insert(zSprite* sprite);
    void remove(zSprite* sprite);
    // Deletes every sprite with lowPriority <= priority <= highPriority.
    void remove(int lowPriority, int highPriority);

    // The topmost sprite at the context point with at least minPriority, solid there unless
    // ignoreTransparency; null when none.
    zSprite* findSprite(const zPoint& point, int minPriority, bool ignoreTransparency);
    zSprite* findSprite(long id);
    // The sprites of the range in ascending order, in an array from zApp::malloc (room for
    // at least one pointer) that the caller frees with zApp::free.
    zSprite** getSprites(int& count, int lowPriority, int highPriority);
    int getCount() const { return m_count; }

    void addDirty(const zRect& r) { m_dirty |= r; }
    const zRect& getDirty() const { return m_dirty; }
    void update();
    // Copies area of the bitmap (context coordinates) to its place in target.
    void update(zGraphics* target, zRect area);

    void setBitMap(zBitMap* bitmap);
    zBitMap* getBitMap() const;
    bool isValidBitMap() const { return m_bitmap != nullptr; }
    void setGraphics(zGraphics* graphics);

    void setOrigin(const zPoint& origin) { m_origin = origin; }
    zPoint getOrigin() const { return m_origin; }
    // r must lie within the bitmap.
    void setBounds(const zRect& r);
    zRect getBounds() const { return m_bounds; }
    zPoint getBoundsOrigin() const { return zPoint(m_bounds.left, m_bounds.top); }
    zSize getSize() const { return m_size; }
    zSize getDisplaySize() const;
    zPoint translate2Context(zPoint p) const;
    zPoint translate2Window(zPoint p) const;
    zWindow* getWindow() const { return m_window; }

    int getAnimationCount() const { return static_cast<int>(m_animators.size()); }

private:
    friend class zAnimator;
    friend class zAnimObject;

    void init();
    void addAnimator(zAnimator* animator);
    void removeAnimator(zAnimator* animator);
    void onIdle(unsigned long idleCount) override;

    std::list<zAnimator*> m_animators;
    zPoint m_origin;
    zBitMap* m_bitmap = nullptr;
    zGraphics* m_graphics = nullptr;
    zSprite m_low{false};
    zSprite m_high{true};
    zSprite* m_cursor = nullptr;
    zWindow* m_window = nullptr;
    zRect m_dirty;
    zSize m_size;
    zRect m_bounds;
    int m_count = 0;
    bool m_animatorsChanged = false;
    bool m_idleRegistered = false;
    // Counts idle passes begun, so that a pass can tell that another one ran inside it (a
    // modal loop opened by a step runs idle passes of its own).
    unsigned long m_passSerial = 0;
};
