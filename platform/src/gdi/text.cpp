// Fonts and text: fontconfig finds an installed face for a request, FreeType renders it.
//
// Requests name the faces of an older desktop ("MS Sans Serif", "Helv", "Times New Roman",
// "Courier") or only a family; they are served by the DejaVu faces. Sans-serif requests take
// the condensed cut, whose widths are close to the narrow bitmap faces that dialog layouts
// were measured with.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "gdi/context.h"
#include "gdi/objects.h"
#include "gdi/text.h"
#include "names.h"

namespace plat::detail {

// One rendered character, in whole pixels. left and top place the bitmap against the pen and the
// baseline, with top counted upwards. coverage holds one byte per pixel in width * rows bytes with
// no padding between rows, so the row stride is width. A blank such as the space has no coverage
// but still has an advance.
struct Glyph {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

// A face at one fixed pixel size. It owns its FT_Face and closes it in the destructor, so a copy
// would close the same handle twice; share it through the shared_ptr instead. The cached metrics
// and glyphs hold only for the size set in load, so the FT_Face must not be resized afterwards.
struct FontFace {
    FT_Face face = nullptr;
    std::string family;
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    // Rendered glyphs by character (texts are Latin-1), rendered when first drawn or measured.
    std::array<Glyph, 256> glyphs;
    // Set on the first attempt whether or not it succeeded, so a character that fails to load
    // stays an empty glyph with no advance and is not tried again.
    std::array<bool, 256> rendered{};

    ~FontFace() {
        if (face)
            FT_Done_Face(face);
    }
    const Glyph& glyph(unsigned char ch);
    // Control characters take no space and are never rendered. A tab that is not expanded, or a
    // stray line break, therefore adds nothing to a run.
    int advance(unsigned char ch) { return ch < 0x20 ? 0 : glyph(ch).advance; }
};

namespace {

// The initializer runs once, so a failed start is remembered and load answers null from then on.
// The handle is never closed, which lets faces held by the static cache be released at process end
// while their library still exists.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

enum class Kind { Sans, Serif, Mono, Script };

// Writes kind only when the name is in the table. openFace relies on this: for an unlisted name,
// the kind it took from the family bits stays in place.
bool knownKind(const std::string& face, Kind& kind) {
    static const std::pair<const char*, Kind> names[] = {
        {"ms sans serif", Kind::Sans}, {"helv", Kind::Sans},
        {"helvetica", Kind::Sans},     {"arial", Kind::Sans},
        {"ms shell dlg", Kind::Sans},  {"tahoma", Kind::Sans},
        {"system", Kind::Sans},        {"sans serif", Kind::Sans},
        {"ms serif", Kind::Serif},     {"times new roman", Kind::Serif},
        {"tms rmn", Kind::Serif},      {"times", Kind::Serif},
        {"serif", Kind::Serif},        {"courier", Kind::Mono},
        {"courier new", Kind::Mono},   {"fixedsys", Kind::Mono},
        {"terminal", Kind::Mono},      {"script", Kind::Script},
    };
    for (const auto& [name, k] : names)
        if (detail::equalNoCase(face, name)) {
            kind = k;
            return true;
        }
    return false;
}

// The high four bits carry the family and the low ones are masked off. A family without a case of
// its own, Swiss included, becomes Sans.
Kind kindOfFamily(std::uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case FontFamily::Roman:
        return Kind::Serif;
    case FontFamily::Modern:
        return Kind::Mono;
    case FontFamily::Script:
        return Kind::Script;
    default:
        return Kind::Sans;
    }
}

// Where a face lives on disk: index picks one face in a file that may hold several.
struct Match {
    std::string file;
    int index = 0;
    std::string family;
};

bool fcMatch(const std::string& family, bool bold, bool italic, Match& out) {
    // fontconfig keeps its configuration until FcFini; release it when the process ends so
    // that leak checkers see a clean exit.
    static bool ready = [] {
        if (FcInit() != FcTrue)
            return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    if (!ready)
        return false;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configured aliases
    // and rules, the second fills in properties the request left open.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    if (!m)
        return false;
    // The strings fetched below belong to m, so they are copied into out before m is destroyed.
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        out.index = index;
        // A face may carry several family names ("DejaVu Sans", "DejaVu Sans Condensed"):
        // the one asked for, when it is among them, else the first.
        out.family.clear();
        // For a request of "DejaVu Sans Condensed", entry 0 first stores "DejaVu Sans", then the
        // matching entry 1 replaces it. With no matching entry, the first name stays.
        for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            std::string name = reinterpret_cast<const char*>(fam);
            if (i == 0 || detail::equalNoCase(name, family))
                out.family = name;
        }
        if (out.family.empty())
            out.family = family;
    }
    FcPatternDestroy(m);
    return ok;
}

// Script has no face of its own and shares the serif one; openFace sets it apart by asking for
// italic.
const char* familyOf(Kind k) {
    switch (k) {
    case Kind::Serif:
    case Kind::Script:
        return "DejaVu Serif";
    case Kind::Mono:
        return "DejaVu Sans Mono";
    default:
        return "DejaVu Sans Condensed";
    }
}

// Keyed by file with face index, then em size, then a constant 0. The scale needs no place in the
// key because em already includes it. The cache holds a reference to every face it is given, so
// faces live until the process ends.
std::map<std::tuple<std::string, int, int>, std::shared_ptr<FontFace>>& faceCache() {
    static std::map<std::tuple<std::string, int, int>, std::shared_ptr<FontFace>> cache;
    return cache;
}

// Sets the face to em pixels; answers the cell height it then has.
int cellAt(FT_Face face, int em) {
    // A failure gives 0, which is never above the wanted cell and so ends the search loop in load.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0)
        return 0;
    // FreeType metrics are in 64ths of a pixel and the descender is negative. Each part is rounded
    // up by itself, as load does for ascent and descent: 12.6 and 4.2 pixels give 13 + 5 = 18.
    return static_cast<int>((face->size->metrics.ascender + 63) / 64 +
                            (-face->size->metrics.descender + 63) / 64);
}

// scale shrinks character heights for faces drawn larger than the ones asked for.
std::shared_ptr<FontFace> load(const Match& m, int height, double scale) {
    FT_Library lib = library();
    if (!lib)
        return nullptr;
    FT_Face probe = nullptr;
    if (FT_New_Face(lib, m.file.c_str(), m.index, &probe) != 0)
        return nullptr;
    int em;
    // A negative height asks for an em size, a positive one for a cell height, and zero means a
    // cell of 16. Only the em size is scaled: -13 at 0.9 is 11.7, so em becomes 12.
    if (height < 0) {
        em = static_cast<int>(std::lround(-height * scale));
    } else {
        // A cell height: the largest size whose rounded ascent and descent fit in it.
        const int cell = height == 0 ? 16 : height;
        const double units = probe->ascender - probe->descender;
        // Starts one above the estimate and steps down until the cell fits. With 1000 units per
        // em, ascender 900, descender -300 and cell 16, the estimate is 13 and the start 14; that
        // needs 13 + 5 = 18, while 13 needs 12 + 4 = 16 and is taken. A face without vertical
        // extents starts from the cell height itself.
        em = units > 0 ? static_cast<int>(std::lround(cell * probe->units_per_EM / units)) + 1
                       : cell;
        while (em > 1 && cellAt(probe, em) > cell)
            --em;
    }
    // The upper bound keeps a huge requested height from producing enormous glyph bitmaps.
    em = std::clamp(em, 1, 1000);
    auto key = std::make_tuple(m.file + "#" + std::to_string(m.index), em, 0);
    auto& cache = faceCache();
    // The probe was opened only to work out em. The cached face has its own handle, already at
    // this size, so the probe is closed here.
    if (auto it = cache.find(key); it != cache.end()) {
        FT_Done_Face(probe);
        return it->second;
    }
    auto f = std::make_shared<FontFace>();
    // From here the FontFace owns the probe, so the early return below closes it through the
    // destructor.
    f->face = probe;
    f->family = m.family;
    // Must be set again even after the search: the em path never set a size, and the search or the
    // clamp can leave the probe at another one.
    if (FT_Set_Pixel_Sizes(probe, 0, static_cast<FT_UInt>(em)) != 0)
        return nullptr;
    f->ascent = static_cast<int>((probe->size->metrics.ascender + 63) / 64);
    f->descent = static_cast<int>((-probe->size->metrics.descender + 63) / 64);
    int total = 0;
    // The mean advance of the 52 letters, rounded to nearest: a total of 340 gives 366 / 52 = 7.
    // Measuring them also renders them into the glyph cache.
    for (unsigned char ch = 'a'; ch <= 'z'; ++ch)
        total += f->advance(ch) + f->advance(static_cast<unsigned char>(ch - 'a' + 'A'));
    f->aveCharWidth = (total + 26) / 52;
    // Covers printable ASCII only, so an accented Latin-1 letter may be wider than this maximum.
    for (int ch = 0x20; ch < 0x7F; ++ch)
        f->maxCharWidth = std::max(f->maxCharWidth, f->advance(static_cast<unsigned char>(ch)));
    // Stored only once the metrics are complete, so a face that failed above is tried afresh on
    // the next request.
    cache[key] = f;
    return f;
}

} // namespace

// Renders on first use and answers from the array afterwards. The reference stays valid as long as
// the FontFace does.
const Glyph& FontFace::glyph(unsigned char ch) {
    Glyph& g = glyphs[ch];
    if (rendered[ch])
        return g;
    rendered[ch] = true;
    // Texts are Latin-1: the byte is the code point.
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        // The slot belongs to the face and is overwritten by the next load, so everything needed
        // is copied out of it.
        FT_GlyphSlot slot = face->glyph;
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // The advance is in 64ths of a pixel and is rounded to nearest: 480, or 7.5 pixels, gives
        // 8.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.coverage.resize(static_cast<std::size_t>(g.width * g.rows));
        // Copied row by row because the source rows are pitch bytes apart, which may be more than
        // width, while coverage is packed.
        for (int y = 0; y < g.rows; ++y)
            std::memcpy(g.coverage.data() + y * g.width,
                        slot->bitmap.buffer + y * slot->bitmap.pitch,
                        static_cast<std::size_t>(g.width));
    }
    return g;
}

std::shared_ptr<FontFace> openFace(const LogFont& font) {
    // Weights are reduced to two cuts, regular and bold, with the border at 600.
    const bool bold = font.weight >= 600;
    Kind kind = kindOfFamily(font.pitchAndFamily);
    Match m;
    bool found = false;
    if (!font.faceName.empty() && !knownKind(font.faceName, kind)) {
        // An installed face asked for by its own name.
        if (fcMatch(font.faceName, bold, font.italic, m) &&
            detail::equalNoCase(m.family, font.faceName))
            found = true;
    }
    // Overwrites whatever an inexact lookup left in m. The result is not compared by name this
    // time, so fontconfig's nearest face is accepted.
    if (!found && !fcMatch(familyOf(kind), bold, font.italic || kind == Kind::Script, m))
        return nullptr;
    // The condensed sans cut at nine tenths of the asked size has the line height and the
    // letter widths of the narrow bitmap faces that dialog layouts were measured with.
    return load(m, font.height, kind == Kind::Sans && !found ? 0.9 : 1.0);
}

std::shared_ptr<FontFace> systemFace() {
    LogFont f;
    // Positive, so it is a cell height, and the nine-tenths scale for sans faces does not affect
    // it.
    f.height = 16;
    f.weight = 700;
    f.pitchAndFamily = FontFamily::Swiss;
    return openFace(f);
}

} // namespace plat::detail

namespace plat {

namespace {

using detail::Context;
using detail::FontFace;

// The pointer is borrowed from the selected font object. A non-null result implies a non-null font
// object, which is why callers check only the face before reading o->font.
FontFace* faceOf(Context& c, detail::FontObject** fontObject = nullptr) {
    detail::FontObject* o = detail::objectOf<detail::FontObject>(c.font);
    if (fontObject)
        *fontObject = o;
    return o && o->face ? o->face.get() : nullptr;
}

// Width of a run; tabs (when expanded) stop every eight average widths from the run's start.
int runWidth(FontFace& f, const std::string& s, bool tabs) {
    int x = 0;
    // At least 1, so that a face with a zero average width cannot cause a division by zero.
    const int tab = std::max(1, 8 * f.aveCharWidth);
    for (char ch : s) {
        // A tab always moves on to the next stop. With an average width of 7 the stops are 56
        // apart: from 60 the run goes to 112, and from exactly 56 also to 112.
        if (ch == '\t' && tabs)
            x = (x / tab + 1) * tab;
        else
            x += f.advance(static_cast<unsigned char>(ch));
    }
    return x;
}

// Draws a run with the cell's top-left at logical (x, y); underline marks the characters
// to underline (may be empty). Opaque mode fills the cell first.
void drawRun(Context& c, FontFace& f, int x, int y, const std::string& s,
             const std::vector<bool>& underline, bool tabs, bool underlineAll, bool strikeOut) {
    Pixmap* surface = detail::target(c);
    if (!surface)
        return;
    const int height = f.ascent + f.descent;
    const bool opaque = c.bkMode == BkMode::Opaque;
    // Only the background and the strike-out need the full width in advance, so the run is not
    // measured otherwise.
    const int width = opaque || strikeOut ? runWidth(f, s, tabs) : 0;
    if (opaque && width > 0) {
        const std::uint32_t bk = surface->encode(detail::deviceRgb(c, c.bkColor));
        for (int row = y; row < y + height; ++row)
            detail::fillSpan(c, *surface, row + c.origin.y, x + c.origin.x, x + width + c.origin.x,
                             bk);
    }
    // The colour is needed in two forms: blendMask takes the RGB value to mix by coverage, while
    // fillSpan takes the pixel already encoded for the surface.
    const std::uint32_t ink = detail::deviceRgb(c, c.textColor);
    const std::uint32_t inkPixel = surface->encode(ink);
    const int tab = std::max(1, 8 * f.aveCharWidth);
    const int baseline = y + f.ascent;
    // Counted from the run's start, not from x, so that tabs land where runWidth measured them.
    int pen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto ch = static_cast<unsigned char>(s[i]);
        int advance;
        if (ch == '\t' && tabs) {
            // The distance to the next stop rather than the stop itself: at pen 60 with stops
            // every 56, it is 112 - 60 = 52. An underlined tab is then ruled across its whole gap.
            advance = (pen / tab + 1) * tab - pen;
        } else {
            advance = f.advance(ch);
            if (ch >= 0x20) {
                const detail::Glyph& g = f.glyph(ch);
                if (g.width > 0 && g.rows > 0)
                    detail::blendMask(c, *surface, x + pen + g.left + c.origin.x,
                                      baseline - g.top + c.origin.y, g.coverage.data(), g.width,
                                      g.rows, g.width, ink);
            }
        }
        // Drawn character by character, one pixel row below the baseline. Each span ends where the
        // next begins, so neighbouring marks join into one line.
        if (underlineAll || (i < underline.size() && underline[i]))
            detail::fillSpan(c, *surface, baseline + 1 + c.origin.y, x + pen + c.origin.x,
                             x + pen + advance + c.origin.x, inkPixel);
        pen += advance;
    }
    // The stroke sits a third of the ascent above the baseline: 4 pixels up for an ascent of 12.
    if (strikeOut)
        detail::fillSpan(c, *surface, baseline - f.ascent / 3 + c.origin.y, x + c.origin.x,
                         x + width + c.origin.x, inkPixel);
}

// underline has one entry per character of text. wrap slices both with the same indices, so every
// edit must keep their lengths equal.
struct Line {
    std::string text;
    std::vector<bool> underline;
};

// Removes the prefix marks of a line: "&&" is one "&", "&x" underlines x.
Line stripPrefix(const std::string& s, bool prefix) {
    // "&Save && exit" becomes "Save & exit" with only the S marked. With prefix off, each
    // character is copied unmarked.
    Line out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (prefix && s[i] == '&') {
            // A lone mark at the end has nothing to underline and is dropped.
            if (i + 1 >= s.size())
                break;
            ++i;
            out.text += s[i];
            out.underline.push_back(s[i] != '&');
            continue;
        }
        out.text += s[i];
        out.underline.push_back(false);
    }
    return out;
}

// Breaks a paragraph into lines no wider than width, at blanks; a word wider than the line
// keeps a line of its own.
std::vector<Line> wrap(FontFace& f, const Line& para, int width, bool tabs) {
    std::vector<Line> lines;
    Line current;
    std::size_t i = 0;
    const std::string& t = para.text;
    // Each piece is a word with its leading blanks, so the spacing inside a line is kept. If "one
    // two" fits but "one two three" does not, the lines are "one two" and "three". Every pass
    // consumes at least one character.
    while (i < t.size()) {
        // The next word with the blanks before it.
        std::size_t j = i;
        while (j < t.size() && t[j] == ' ')
            ++j;
        while (j < t.size() && t[j] != ' ')
            ++j;
        Line candidate = current;
        candidate.text += t.substr(i, j - i);
        candidate.underline.insert(candidate.underline.end(),
                                   para.underline.begin() + static_cast<long>(i),
                                   para.underline.begin() + static_cast<long>(j));
        // The whole candidate is measured from its start because tab widths depend on position.
        // The empty check lets an overlong first word through instead of emitting an empty line
        // before it.
        if (!current.text.empty() && runWidth(f, candidate.text, tabs) > width) {
            lines.push_back(current);
            // The new line starts at the word, without the blanks that broke it.
            std::size_t k = i;
            while (k < j && t[k] == ' ')
                ++k;
            current.text = t.substr(k, j - k);
            current.underline.assign(para.underline.begin() + static_cast<long>(k),
                                     para.underline.begin() + static_cast<long>(j));
        } else {
            current = std::move(candidate);
        }
        i = j;
    }
    // Runs for an empty paragraph too, which yields one empty line and so keeps blank lines in the
    // text.
    lines.push_back(current);
    return lines;
}

// Cuts a line so that it and "..." fit in width.
void ellipsize(FontFace& f, Line& line, int width, bool tabs) {
    const int dots = runWidth(f, "...", false);
    // Drops characters from the end until the rest and the dots fit. If even the dots are too
    // wide, the text ends up as "..." alone.
    while (!line.text.empty() && runWidth(f, line.text, tabs) + dots > width) {
        line.text.pop_back();
        line.underline.pop_back();
    }
    line.text += "...";
    // Brings the marks back to the length of the text; the dots are not underlined.
    line.underline.resize(line.text.size(), false);
}

} // namespace

bool textOut(Dc dc, int x, int y, const char* text, int length) {
    Context* c = detail::context(dc);
    if (!c || (!text && length > 0))
        return false;
    detail::FontObject* o = nullptr;
    FontFace* f = faceOf(*c, &o);
    if (!f)
        return false;
    // A negative length counts as zero. Prefix marks and tabs are not interpreted here, and
    // underlining comes from the font as a whole.
    drawRun(*c, *f, x, y, std::string(text, static_cast<std::size_t>(std::max(length, 0))), {},
            false, o->font.underline, o->font.strikeOut);
    return true;
}

// The tab stop count and positions are ignored: stops are the default ones, eight average widths
// apart.
std::uint32_t tabbedTextExtent(Dc dc, const char* text, int length, int, const int*) {
    Context* c = detail::context(dc);
    FontFace* f = c ? faceOf(*c) : nullptr;
    if (!f || (!text && length > 0))
        return 0;
    const int w =
        runWidth(*f, std::string(text, static_cast<std::size_t>(std::max(length, 0))), true);
    const int h = f->ascent + f->descent;
    // Height goes in the upper 16 bits and width in the lower. The width is capped so that it
    // cannot spill into the height: 100 by 15 gives 15 * 65536 + 100 = 983140.
    return static_cast<std::uint32_t>(std::min(w, 0xFFFF)) | static_cast<std::uint32_t>(h) << 16;
}

// Tabs are not expanded, in step with textOut. Empty text has width 0 but the full line height,
// and on failure both outputs are left alone.
bool textExtent(Dc dc, const char* text, int length, int& width, int& height) {
    Context* c = detail::context(dc);
    FontFace* f = c ? faceOf(*c) : nullptr;
    if (!f || (!text && length > 0))
        return false;
    width = runWidth(*f, std::string(text, static_cast<std::size_t>(std::max(length, 0))), false);
    height = f->ascent + f->descent;
    return true;
}

bool textMetrics(Dc dc, TextMetrics& out) {
    Context* c = detail::context(dc);
    detail::FontObject* o = nullptr;
    FontFace* f = c ? faceOf(*c, &o) : nullptr;
    if (!f)
        return false;
    out = TextMetrics{};
    out.ascent = f->ascent;
    out.descent = f->descent;
    out.height = f->ascent + f->descent;
    // The part of the cell beyond the em size: a height of 15 at 12 pixels per em gives 3.
    out.internalLeading = std::max(0, out.height - static_cast<int>(f->face->size->metrics.y_ppem));
    out.aveCharWidth = f->aveCharWidth;
    out.maxCharWidth = f->maxCharWidth;
    // Weight, italic and pitch repeat the request, not the face that was matched to it.
    out.weight = o->font.weight;
    out.italic = o->font.italic;
    out.pitchAndFamily = o->font.pitchAndFamily;
    return true;
}

// Names the face actually in use, which can differ from the requested name; empty when there is
// none.
std::string textFace(Dc dc) {
    Context* c = detail::context(dc);
    FontFace* f = c ? faceOf(*c) : nullptr;
    return f ? f->family : std::string();
}

// Lays out the text as a list of lines first, then either measures them into r or draws them. Both
// ways share the same line breaking, and the result is the height of all lines laid out.
int drawText(Dc dc, const char* text, int length, Rect& r, unsigned format) {
    Context* c = detail::context(dc);
    detail::FontObject* o = nullptr;
    FontFace* f = c ? faceOf(*c, &o) : nullptr;
    if (!f || !text)
        return 0;
    const std::string all(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
    const bool tabs = format & DrawText::ExpandTabs;
    const bool prefix = !(format & DrawText::NoPrefix);
    const bool single = format & DrawText::SingleLine;
    const int width = r.right - r.left;
    const int lineHeight = f->ascent + f->descent;

    // Paragraphs at line breaks, then lines by word breaking.
    std::vector<Line> lines;
    if (!all.empty()) {
        std::vector<std::string> paragraphs;
        if (single) {
            std::string s = all;
            // Each break character becomes its own blank, so a CR LF pair leaves two.
            for (char& ch : s)
                if (ch == '\r' || ch == '\n')
                    ch = ' ';
            paragraphs.push_back(s);
        } else {
            std::string cur;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (all[i] == '\r' || all[i] == '\n') {
                    paragraphs.push_back(cur);
                    cur.clear();
                    // CR LF counts as one break, while either character alone is also a break.
                    if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                        ++i;
                } else {
                    cur += all[i];
                }
            }
            // The last paragraph is added even when empty, so "a\n" makes two lines.
            paragraphs.push_back(cur);
        }
        for (const std::string& p : paragraphs) {
            // Marks are removed before wrapping so that they do not count towards the line width.
            Line stripped = stripPrefix(p, prefix);
            if ((format & DrawText::WordBreak) && !single) {
                for (Line& l : wrap(*f, stripped, width, tabs))
                    lines.push_back(std::move(l));
            } else {
                lines.push_back(std::move(stripped));
            }
        }
    }

    if (format & DrawText::EndEllipsis) {
        // Whole lines that fit, but at least one: a rectangle 40 high with lines of 15 shows 2.
        const int rows = std::max(1, (r.bottom - r.top) / std::max(1, lineHeight));
        if (!single && !(format & DrawText::CalcRect) && static_cast<int>(lines.size()) > rows) {
            // Text cut at the bottom ends with an ellipsis on its last shown line.
            lines.resize(static_cast<std::size_t>(rows));
            ellipsize(*f, lines.back(), width, tabs);
        }
        for (Line& l : lines)
            if (runWidth(*f, l.text, tabs) > width && l.text.find("...") != l.text.size() - 3)
                ellipsize(*f, l, width, tabs);
    }

    int maxWidth = 0;
    for (const Line& l : lines)
        maxWidth = std::max(maxWidth, runWidth(*f, l.text, tabs));
    const int total = static_cast<int>(lines.size()) * lineHeight;
    // Measuring moves only the right and bottom edges and returns before anything is drawn or the
    // clip is touched.
    if (format & DrawText::CalcRect) {
        r.right = r.left + maxWidth;
        r.bottom = r.top + total;
        return total;
    }

    int y = r.top;
    // Vertical placement applies to single-line text only; other text starts at the top. A
    // 15-pixel line in a rectangle 21 high starts 3 pixels down.
    if (single && (format & DrawText::VCenter))
        y = r.top + (r.bottom - r.top - lineHeight) / 2;
    else if (single && (format & DrawText::Bottom))
        y = r.bottom - lineHeight;

    // The narrowed clip must last only for this call, so the old one is kept here and put back
    // after the last line.
    Region savedClip = c->clip;
    if (!(format & DrawText::NoClip))
        region::clip(c->clip, r.offset(c->origin.x, c->origin.y));
    for (const Line& l : lines) {
        // Every line is aligned on its own width. A centred line wider than the rectangle starts
        // left of it and overhangs both sides.
        const int lw = runWidth(*f, l.text, tabs);
        int x = r.left;
        if (format & DrawText::Center)
            x = r.left + (width - lw) / 2;
        else if (format & DrawText::Right)
            x = r.right - lw;
        drawRun(*c, *f, x, y, l.text, l.underline, tabs, o->font.underline, o->font.strikeOut);
        y += lineHeight;
    }
    c->clip = std::move(savedClip);
    return total;
}

} // namespace plat
