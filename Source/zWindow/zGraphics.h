#pragma once
// A drawing context: a window's paint context, a window's own context, or a memory context
// with its bitmap (an off-screen surface or a memory image's device-independent section).
//
// It selects the library's brushes, pens, fonts and palettes, keeping its own shared copies
// of them, and puts back what the context held before when they are deselected and when the
// object is destroyed.
#include "zAlloc.h"
#include "zColor.h"
#include "zInset.h"
#include "zPoint.h"
#include "zRect.h"
#include "zSize.h"
#include "zString.h"

class zBrush;
class zFont;
class zIcon;
class zModule;
class zPalette;
class zPen;
class zWindow;
struct SYSTEM_INFO_STRUCT;

class zGraphics {
public:
    Z_ALLOCATOR

    enum TJustify { TJ_LEFT = 0, TJ_CENTER = 1, TJ_RIGHT = 2 };

    // Paint kind with paint set (the context is neither released nor deleted here), window
    // kind with a window (released at the end), else the context is owned and deleted.
    zGraphics(SYSTEM_INFO_STRUCT* dc, zWindow* window, bool paint);
    // An off-screen surface of the given size, compatible with the given context.
    zGraphics(zGraphics* compatible, const zSize& size);
    // A bitmap resource of the module, in a context compatible with the given one.
    zGraphics(zGraphics* compatible, zModule* module, unsigned short bitmapId);
    // An empty memory context; a memory image gives it its section with attachImage.
    zGraphics();
    zGraphics(const zGraphics&) = delete;
    zGraphics& operator=(const zGraphics&) = delete;
    ~zGraphics();

    // Takes over a memory context with its device-independent section: the bitmap is
    // deleted and the header freed (zApp::free) with this object; copies from here go
    // straight from the bits.
    void attachImage(SYSTEM_INFO_STRUCT* dc, SYSTEM_INFO_STRUCT* bitmap, void* header, void* bits);
    void* getImageHeader() const { return m_imageHeader; }

    void setBrush(zBrush* brush);
    zBrush* getBrush();
    void setPen(zPen* pen);
    zPen* getPen();
    void setFont(zFont* font);
    zFont* getFont();
    void setPalette(const zPalette* palette);
    void realizePalette();
    // Selects back everything this object selected and drops the clip.
    void reset();
    void setMatch(bool match) { m_match = match; }
    bool isMatch() const { return m_match; }
    SYSTEM_INFO_STRUCT* getPeer() const { return m_dc; }

    void setTextColor(const zColor& c);
    zColor getTextColor();
    void setBackgroundColor(const zColor& c);
    zColor getBackgroundColor() const { return m_background; }

    // Text at a point; answers the point after it.
    zPoint writeText(const zString& text, const zPoint& at);
    // Word-wrapped text in a rectangle.
    void writeText(const zString& text, const zRect& area, TJustify justify, bool expandTabs,
                   bool endEllipsis);
    zSize sizeText(const zString& text, const zRect& area, TJustify justify, bool expandTabs);
    int getWidth(const zString& text);
    int getAscent();
    int getDescent();
    int getHeight();
    zString getFontName();

    void moveTo(const zPoint& p);
    void lineTo(const zPoint& p);
    void polyLine(const zPoint points[], int n);
    void rectangle(const zRect& r);
    void ellipse(const zRect& r);
    void roundRectangle(const zRect& r, const zSize& corner);
    void polygon(const zPoint points[], int n);
    void fillRect(const zRect& r);
    void fillRect(const zRect& r, zColor::SYSCOLOR sysColor);
    void invertRect(const zRect& r);
    void focusRect(const zRect& r);
    // A 3-D edge inside r; answers how much of each side it took.
    zInset controlRect3D(const zRect& r, bool raised, bool thin);

    void setClip(const zRect& r);
    void removeClip(const zRect& r);
    void clearClip();

    // Copies source's area (right and bottom exclusive) to the point.
    void copyImage(zGraphics* source, zRect area, zPoint to);
    // Draws the icon with its upper-left corner at the point.
    void copyImage(zIcon* icon, const zPoint& at);

private:
    unsigned long peerColor(const zColor& c) const;
    void selectHandle(SYSTEM_INFO_STRUCT* handle, SYSTEM_INFO_STRUCT*& previous);

    int m_kind;
    SYSTEM_INFO_STRUCT* m_window;
    SYSTEM_INFO_STRUCT* m_prevBrush;
    SYSTEM_INFO_STRUCT* m_prevPen;
    SYSTEM_INFO_STRUCT* m_prevFont;
    SYSTEM_INFO_STRUCT* m_prevPalette;
    zBrush* m_brush;
    zPen* m_pen;
    zFont* m_font;
    zPalette* m_palette;
    zColor m_background;
    bool m_match;
    SYSTEM_INFO_STRUCT* m_dc;
    SYSTEM_INFO_STRUCT* m_bitmap;
    void* m_imageHeader;
    void* m_imageBits;
    SYSTEM_INFO_STRUCT* m_clip;
};
