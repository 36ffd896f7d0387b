#pragma once
// A child control that shows a sprite scene: it owns the off-screen back buffer (8-bit with
// the palette, or RGB555), the sprite context drawing into it, a copy of the palette and an
// optional background tile. The context's display area sits inside the window at the
// display origin; around it the window is filled with the tile (continuing the pattern of
// the tile sprite that lies behind the scene) or with the background colour.
//
// The back buffer, the tile image and the tile sprite's bitmap use red 255, green 30,
// blue 255 as their key colour. Errors ("Illegal color set for sprite context", "Unsupported
// bit depth for sprite control", "Null tile not allowed", "Bad tile size") are zError, thrown
// before anything of the control has changed. User-interface thread only.
#include "zColor.h"
#include "zControl.h"
#include "zPoint.h"
#include "zRect.h"
#include "zSize.h"

class zBitMap;
class zGraphics;
class zModule;
class zPalette;
class zSprite;
class zSpriteContext;

class zSpriteControl : public zControl {
public:
    static constexpr int kTilePriority = -32766;

    // Registers the window class "sprite" the control is made of.
    static bool registerClass(zModule* module);
    static zColor keyColor() { return zColor(255, 30, 255); }

    // depth is 8 or 15; the palette must hold 1 to 256 colours.
    zSpriteControl(zWindow* parent, int id, const zRect& bounds, const zSize& displaySize,
                   const zPalette* palette, int depth);
    ~zSpriteControl() override;
    zSpriteControl(const zSpriteControl&) = delete;
    zSpriteControl& operator=(const zSpriteControl&) = delete;

    void setPalette(const zPalette* palette);
    // Takes a copy of the tile converted to the control's depth; with makeSprite a tile
    // sprite one tile larger than the display on each side lies behind the scene.
    void setTile(const zBitMap* tile, bool makeSprite);
    // The display area in window coordinates; the back buffer grows to a larger one.
    void setDisplayRect(const zRect& r);
    void show(bool visible);
    // Draws the area (null: the whole window) into g (null: the window's own surface).
    void paint(zGraphics* g, const zRect* area);
    // Places the display area in the middle of a window of that size; the odd pixel goes
    // to the right and bottom margins.
    void centre(const zSize& windowSize);

    zSpriteContext* getContext() const { return m_context; }
    int getDepth() const { return m_depth; }
    void setBackgroundColor(const zColor& c) { m_background = c; }
    zSprite* getTileSprite() const { return m_tileSprite; }

    bool onPaint() override;
    void onSize(ShowState state, const zSize& clientSize) override;

protected:
    // The display area in window coordinates.
    zRect displayArea() const;

private:
    void initContext(const zSize& displaySize);
    // A new image of the control's depth (8-bit with the palette), and its drawing surface.
    zBitMap* createBackBuffer(zGraphics*& surface, const zSize& size, const zPalette* palette,
                              bool withColorMap) const;
    void applyColorMap(zBitMap* image, const zPalette* palette) const;
    void makeTileSprite(const zBitMap* tile, bool fixed);
    void alignTile();
    void fillBackground(zGraphics* g, const zRect& r);

    zSpriteContext* m_context = nullptr;
    bool m_tileSet = false;
    zColor m_background;
    zBitMap* m_tileImage = nullptr;
    zGraphics* m_tileSurface = nullptr;
    zSprite* m_tileSprite = nullptr;
    bool m_tileScroll = false;
    bool m_centred = true;
    zBitMap* m_backBuffer = nullptr;
    zGraphics* m_backSurface = nullptr;
    int m_depth;
    zPalette* m_palette = nullptr;
    zPoint m_tileOrigin;
};
