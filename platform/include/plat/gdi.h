#pragma once
// Drawing: device contexts and the objects they draw with (pens, brushes, fonts, bitmaps,
// palettes, regions).
//
// A device context draws onto one pixmap: a window's pixels or the bitmap selected into a
// memory context. It keeps the selected objects, the text and background
// colours and mode, the current position, an origin and a clip (a list of rectangles).
// Right and bottom edges are exclusive everywhere. Objects and contexts are named by opaque
// handles that carry a generation count, so a stale handle is refused, never reused.
//
// Colours are 0x00BBGGRR values, red in the low byte; 0x02000000 asks for the nearest colour
// of the context's palette, 0x01000000 | i for palette entry i. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/backend.h"
#include "plat/module.h"
#include "plat/msg.h"

namespace plat {

struct GdiTag;
using Gdi = GdiTag*;
struct DcTag;
using Dc = DcTag*;

using ColorRef = std::uint32_t;
inline constexpr ColorRef InvalidColor = 0xFFFFFFFF;
inline constexpr ColorRef PaletteRelative = 0x02000000;
inline constexpr ColorRef PaletteIndexed = 0x01000000;

constexpr ColorRef rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
constexpr unsigned redOf(ColorRef c) {
    return c & 0xFF;
}
constexpr unsigned greenOf(ColorRef c) {
    return c >> 8 & 0xFF;
}
constexpr unsigned blueOf(ColorRef c) {
    return c >> 16 & 0xFF;
}

namespace Msg {
inline constexpr std::uint32_t PaletteChanged = 0x0311;
} // namespace Msg

enum class ObjType : unsigned {
    None = 0,
    Pen = 1,
    Brush = 2,
    Palette = 5,
    Font = 6,
    Bitmap = 7,
    Region = 8,
};

// Objects that exist from the start and are never deleted.
enum class Stock : unsigned {
    WhiteBrush = 0,
    BlackBrush = 4,
    NullBrush = 5,
    WhitePen = 6,
    BlackPen = 7,
    NullPen = 8,
    SystemFont = 13,
    DefaultPalette = 15,
};
Gdi stockObject(Stock which);

ObjType objectType(Gdi object);
// Deletes an object. Refused (false) for stock objects, objects selected into a context
// and stale handles.
bool deleteObject(Gdi object);

// Pens.
namespace PenStyle {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int Null = 5;
} // namespace PenStyle
struct LogPen {
    int style = PenStyle::Solid;
    int width = 0;
    ColorRef color = 0;
};
Gdi createPen(int style, int width, ColorRef color);
bool penInfo(Gdi pen, LogPen& out);

// Brushes.
struct LogBrush {
    bool hollow = false;
    ColorRef color = 0;
};
Gdi createSolidBrush(ColorRef color);
// The brush of a system colour: owned by the layer, never deleted.
Gdi sysColorBrush(int index);
bool brushInfo(Gdi brush, LogBrush& out);

// System colours, by their conventional indexes (0 scroll bar ... 24 tool-tip background).
namespace SysColorIndex {
inline constexpr int ScrollBar = 0;
inline constexpr int Background = 1;
inline constexpr int ActiveCaption = 2;
inline constexpr int InactiveCaption = 3;
inline constexpr int Menu = 4;
inline constexpr int Window = 5;
inline constexpr int WindowFrame = 6;
inline constexpr int MenuText = 7;
inline constexpr int WindowText = 8;
inline constexpr int CaptionText = 9;
inline constexpr int ActiveBorder = 10;
inline constexpr int InactiveBorder = 11;
inline constexpr int AppWorkspace = 12;
inline constexpr int Highlight = 13;
inline constexpr int HighlightText = 14;
inline constexpr int BtnFace = 15;
inline constexpr int BtnShadow = 16;
inline constexpr int GrayText = 17;
inline constexpr int BtnText = 18;
inline constexpr int InactiveCaptionText = 19;
inline constexpr int BtnHighlight = 20;
inline constexpr int DkShadow3D = 21;
inline constexpr int Light3D = 22;
inline constexpr int InfoText = 23;
inline constexpr int InfoBk = 24;
inline constexpr int Count = 25;
} // namespace SysColorIndex
// The colour of a system index as a colour reference (0x00BBGGRR); black for an unknown index.
ColorRef sysColorBgr(int index);

// Fonts.
namespace FontFamily {
inline constexpr std::uint8_t DontCare = 0x00;
inline constexpr std::uint8_t Roman = 0x10;
inline constexpr std::uint8_t Swiss = 0x20;
inline constexpr std::uint8_t Modern = 0x30;
inline constexpr std::uint8_t Script = 0x40;
inline constexpr std::uint8_t Decorative = 0x50;
} // namespace FontFamily
struct LogFont {
    // < 0: the character (em) height in pixels; > 0: the cell height; 0: a default size.
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;
};
// Null when no installed face can serve.
Gdi createFont(const LogFont& font);
bool fontInfo(Gdi font, LogFont& out);

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    std::uint8_t pitchAndFamily = 0;
};

// Regions: a set of rectangles.
Gdi createRectRegion(const Rect& r);
bool regionRects(Gdi region, std::vector<Rect>& out);

// Device-independent bitmap description, laid out as such bitmaps store it (40 bytes),
// followed in memory by the colour table of 8-bit ones.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    // > 0: bottom row first; < 0: top row first.
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
inline constexpr std::uint32_t BitmapRgb = 0; // uncompressed
inline constexpr unsigned DibRgbColors = 0;

// Bitmaps.
class Pixmap;
// A bitmap in the display's format (32-bit XRGB here).
Gdi createCompatibleBitmap(Dc reference, int width, int height);
// A device-independent section of 8, 16 or 32 bits; bits receives its memory, which lives
// as long as the bitmap. Null (last error set) for a header it cannot serve.
Gdi createDibSection(Dc reference, const BitmapInfoHeader* info, void** bits);
// A bitmap over a surface the caller made (resources turned into device bitmaps).
Gdi createBitmap(std::unique_ptr<Pixmap> surface);
Pixmap* bitmapSurface(Gdi bitmap);
// A bitmap resource of a module (a device-independent bitmap without its file header: info
// header, colour table, pixels; 4, 8, 16, 24 or 32 bits) as a bitmap in the display's format.
// Null (last error set) when the module has no such bitmap or its data is not a bitmap.
Gdi loadBitmap(Module module, std::uint16_t id);
// The pixels of device-independent bitmap data as a 32-bit pixmap; null when the data is not
// a bitmap this layer reads. With alpha, a 32-bit image keeps its top byte.
std::unique_ptr<Pixmap> decodeDib(const std::uint8_t* data, std::size_t size, bool alpha = false);

// Palettes.
inline constexpr std::uint8_t PcNoCollapse = 0x04;
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};
Gdi createPalette(const PaletteEntry* entries, int count);
// Copies up to count entries from start; with out null answers the palette's size.
int paletteEntries(Gdi palette, int start, int count, PaletteEntry* out);
int setPaletteEntries(Gdi palette, int start, int count, const PaletteEntry* entries);
// The entry nearest to the colour (squared distance over red, green and blue; lowest index
// on a tie); InvalidColor for a bad handle.
std::uint32_t nearestPaletteIndex(Gdi palette, ColorRef color);
// The previous palette of the context, or null.
Gdi selectPalette(Dc dc, Gdi palette, bool forceBackground);
// Maps the context's palette into the system palette: answers how many system entries
// changed. Only a display of 8 bits has a system palette; elsewhere this answers 0. A change
// is sent as PaletteChanged (wParam: the context's window) to every top-level window.
int realizePalette(Dc dc);
// Back to the 20 fixed colours (tests; a change of display depth).
void resetSystemPalette();

// Contexts.
// A memory context compatible with reference (null: the display), holding a 1 x 1 bitmap.
Dc createCompatibleDc(Dc reference);
// An information context of the display: it answers queries and holds objects, and
// drawing on it does nothing.
Dc createInfoDc();
// A context drawing on a window's client area: clipped to what is visible of it (children
// left out with ClipChildren), or, between beginPaint and endPaint, to the update region.
// Null for a stale handle. Give it back with releaseDc.
Dc getDc(Window window);
// A context over the window's non-client part (frame, caption, menu bar, scroll bars), with
// (0, 0) at the window's top left; the layer draws there. Released like getDc's.
Dc getWindowDc(Window window);
bool deleteDc(Dc dc);
// Gives back a window's context (one made for that window).
bool releaseDc(Window window, Dc dc);
bool isDc(Dc dc);
Window dcWindow(Dc dc);
Point dcOrigin(Dc dc);

// Selects a pen, brush, font, bitmap (memory contexts) or region (as the clip): answers the
// object held before (for regions, the region itself), or null when refused.
Gdi selectObject(Dc dc, Gdi object);
Gdi currentObject(Dc dc, ObjType type);

ColorRef setTextColor(Dc dc, ColorRef color);
ColorRef textColor(Dc dc);
ColorRef setBkColor(Dc dc, ColorRef color);
ColorRef bkColor(Dc dc);
enum class BkMode : int { Transparent = 1, Opaque = 2 };
BkMode setBkMode(Dc dc, BkMode mode);
BkMode bkMode(Dc dc);
// The colour the context's device shows for color.
ColorRef nearestColor(Dc dc, ColorRef color);

namespace Caps {
inline constexpr int HorzRes = 8;
inline constexpr int VertRes = 10;
inline constexpr int BitsPixel = 12;
inline constexpr int Planes = 14;
inline constexpr int NumColors = 24;
inline constexpr int RasterCaps = 38;
inline constexpr int SizePalette = 104;
inline constexpr int RcPalette = 0x0100;
} // namespace Caps
int deviceCaps(Dc dc, int index);

// Shapes. Lines leave out their last point; shapes cover left <= x < right, top <= y < bottom,
// outlined with the pen and filled with the brush.
bool moveTo(Dc dc, int x, int y, Point* previous = nullptr);
bool lineTo(Dc dc, int x, int y);
Point currentPosition(Dc dc);
bool polyline(Dc dc, const Point* points, int count);
bool polygon(Dc dc, const Point* points, int count);
bool rectangle(Dc dc, int left, int top, int right, int bottom);
bool ellipse(Dc dc, int left, int top, int right, int bottom);
bool roundRect(Dc dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
bool fillRect(Dc dc, const Rect& r, Gdi brush);
bool invertRect(Dc dc, const Rect& r);
// A dotted rectangle drawn by inversion: drawing it twice removes it.
bool drawFocusRect(Dc dc, const Rect& r);
namespace Edge {
inline constexpr unsigned RaisedOuter = 0x1;
inline constexpr unsigned SunkenOuter = 0x2;
inline constexpr unsigned RaisedInner = 0x4;
inline constexpr unsigned SunkenInner = 0x8;
inline constexpr unsigned Raised = RaisedOuter | RaisedInner;
inline constexpr unsigned Sunken = SunkenOuter | SunkenInner;
inline constexpr unsigned Left = 0x1;
inline constexpr unsigned Top = 0x2;
inline constexpr unsigned Right = 0x4;
inline constexpr unsigned Bottom = 0x8;
inline constexpr unsigned All = 0xF;
inline constexpr unsigned Middle = 0x800;
inline constexpr unsigned Adjust = 0x2000;
} // namespace Edge
// A 3-D edge of one or two 1-pixel borders; with Adjust, r shrinks by what was drawn.
bool drawEdge(Dc dc, Rect& r, unsigned edge, unsigned sides);

// Clipping, in the context's coordinates. A null region removes the clip. Answers 0 on
// failure, 1 for an empty clip, 2 for one rectangle, 3 for several.
int selectClipRegion(Dc dc, Gdi region);
int excludeClipRect(Dc dc, int left, int top, int right, int bottom);
// The smallest rectangle around the drawable area; false when nothing is drawable.
bool clipBox(Dc dc, Rect& out);

// Blits.
inline constexpr std::uint32_t SrcCopy = 0x00CC0020;
bool bitBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy, std::uint32_t rop);
// Copies from device-independent bits. (sx, sy) is the source's lower-left corner for a
// bitmap stored bottom row first (rows counted from the bottom), its upper-left otherwise;
// bits holds `lines` rows starting with row `startScan`. Answers the rows copied.
int setDibitsToDevice(Dc dc, int x, int y, int width, int height, int sx, int sy, int startScan,
                      int lines, const void* bits, const BitmapInfoHeader* info, unsigned usage);
// Drawing is finished when a call returns; this presents what was drawn on windows.
bool flush();

// Draws an icon with its upper-left corner at (x, y), in its own size. Icons are stored like
// bitmap resources; in a 32-bit icon the top byte of each pixel is its opacity (0 leaves the
// target as it is), icons of fewer bits are opaque.
bool drawIcon(Dc dc, int x, int y, Icon icon);

// Text. Output starts at the top of the character cell; the background is filled in opaque
// mode. Texts are single bytes of the Latin-1 set.
bool textOut(Dc dc, int x, int y, const char* text, int length);
// Width in the low word, height in the high word. Without tab stops tabs stand every
// eight average character widths.
std::uint32_t tabbedTextExtent(Dc dc, const char* text, int length, int tabCount,
                               const int* tabStops);
bool textExtent(Dc dc, const char* text, int length, int& width, int& height);
bool textMetrics(Dc dc, TextMetrics& out);
std::string textFace(Dc dc);

namespace DrawText {
inline constexpr unsigned Left = 0x0;
inline constexpr unsigned Center = 0x1;
inline constexpr unsigned Right = 0x2;
inline constexpr unsigned VCenter = 0x4;
inline constexpr unsigned Bottom = 0x8;
inline constexpr unsigned WordBreak = 0x10;
inline constexpr unsigned SingleLine = 0x20;
inline constexpr unsigned ExpandTabs = 0x40;
inline constexpr unsigned NoClip = 0x100;
inline constexpr unsigned CalcRect = 0x400;
inline constexpr unsigned NoPrefix = 0x800;
inline constexpr unsigned EndEllipsis = 0x8000;
} // namespace DrawText
// Formatted text in r. A length below 0 takes the text up to its terminator. "&" marks the
// next character as the mnemonic (underlined) unless NoPrefix; "&&" shows one "&". With
// CalcRect nothing is drawn and r's right and bottom become the text's extent. Answers the
// text's height.
int drawText(Dc dc, const char* text, int length, Rect& r, unsigned format);

} // namespace plat
