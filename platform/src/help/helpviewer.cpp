// The help viewer: one window that shows a help file's topics, its contents and a page on
// using help, with links, Back and Contents buttons, scrolling and keyboard use.
#include <algorithm>
#include <memory>

#include "plat/desktop.h"
#include "plat/fs.h"
#include "plat/gdi.h"
#include "plat/help.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/scrollbar.h"
#include "plat/window.h"
#include "wm/paint_tools.h"

namespace plat {

namespace {

constexpr const char* viewerClass = "PlatHelpViewer";
constexpr int margin = 10;
constexpr int buttonBar = 28;
constexpr int lineStep = 16;

// What the viewer says about itself.
constexpr const char* helpOnHelpText = R"(@contents Using Help
Help shows pages of text about a program. Words in blue are links: click one, or move to it
with Tab and press Enter, to read that page.

[[1|Moving around]]

[[2|Keys]]

@topic 1 Moving around
The Contents button shows the list of pages of the help file. The Back button returns to the
page you read before.

Scroll a long page with the scroll bar, or the arrow and page keys.

@topic 2 Keys
Tab and Shift+Tab move between the links of a page; Enter follows the link that is marked.

Backspace goes back; Home shows the contents; Up, Down, Page Up and Page Down scroll.

Escape closes the help window.
)";

enum class Page { Contents, Topic };

// One stop in the reading history. The scroll position is kept with it, so Back returns to the
// same spot on the page.
struct Place {
    Page page = Page::Contents;
    std::uint32_t topic = 0;
    int scroll = 0;
};

struct LinkBox {
    Rect rect; // client coordinates, scrolled
    std::uint32_t target = 0;
    int link = 0; // which link of the page (a link of several words has several boxes)
};

struct Viewer {
    Window window = nullptr;
    HelpFile file;
    std::string path;
    // Keeps the built-in pages apart from a program's file when showHelp decides whether the
    // history still applies.
    bool own = false; // showing the viewer's own pages
    Place at;
    std::vector<Place> back;
    // Rebuilt by every layout call, so no reference into it may be kept across one.
    std::vector<LinkBox> links; // as last laid out
    // Counts links through the whole page from 0, as LinkBox::link does; -1 marks none.
    int focus = -1;             // the link marked for Enter
    int linkCount = 0;
    int height = 0; // of the laid-out page
};

// The one viewer there can be. A reference to the pointer is returned so that callers can create
// and reset it in place.
std::unique_ptr<Viewer>& viewer() {
    static std::unique_ptr<Viewer> v;
    return v;
}

// Text is drawn in single bytes of the Latin-1 set.
std::string latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        // Relies on parseHelp having checked the text: the lead byte alone decides the length. C3
        // A9 gives 3 << 6 | 0x29 = 0xE9, which fits in one byte; E2 82 AC gives 0x20AC, which does
        // not and becomes a question mark.
        if (c >= 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            n = 2;
        }
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += cp < 0x100 ? static_cast<char>(cp) : '?';
        i += n;
    }
    return out;
}

Gdi font(bool bold, bool underline) {
    static Gdi fonts[4] = {};
    // Four slots, made on first use and kept for the life of the program: bold adds 2 to the
    // index, underline adds 1. Layout asks for a font for every word, so creating one each time
    // would pile up font objects.
    Gdi& f = fonts[(bold ? 2 : 0) + (underline ? 1 : 0)];
    if (!f) {
        LogFont lf;
        lf.height = bold ? -15 : -12;
        lf.weight = bold ? 700 : 400;
        lf.underline = underline;
        lf.faceName = "Arial";
        f = createFont(lf);
        if (!f)
            f = stockObject(Stock::SystemFont);
    }
    return f;
}

// Right and bottom edges are outside, so rectangles that touch never both claim a point.
bool inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Button places are fixed in client coordinates and do not scroll. paint and onClick both take
// them from here, so what is drawn and what is clicked agree: 10 to 90 across for this one, 98 to
// 178 for Back.
Rect contentsButton() {
    return Rect{margin, 4, margin + 80, buttonBar - 4};
}
Rect backButton() {
    return Rect{margin + 88, 4, margin + 168, buttonBar - 4};
}

std::string pageTitle(const Viewer& v) {
    if (v.at.page == Page::Contents)
        return v.file.title.empty() ? "Contents" : v.file.title;
    const HelpTopic* t = v.file.topic(v.at.topic);
    // A topic that cannot be found gives an empty title, not a failure.
    return t ? t->title : std::string();
}

// The paragraphs of the current page; the contents without their own text list the topics.
std::vector<HelpParagraph> pageParagraphs(const Viewer& v) {
    if (v.at.page == Page::Topic) {
        const HelpTopic* t = v.file.topic(v.at.topic);
        return t ? t->paragraphs : std::vector<HelpParagraph>{};
    }
    if (!v.file.contents.empty())
        return v.file.contents;
    std::vector<HelpParagraph> list;
    for (const HelpTopic& t : v.file.topics) {
        HelpParagraph p;
        // An untitled topic is listed by its number, since a link over empty text would get no box
        // to click. The link covers the whole entry.
        p.text = t.title.empty() ? std::to_string(t.id) : t.title;
        p.links.push_back(HelpLink{0, p.text.size(), t.id});
        list.push_back(p);
    }
    return list;
}

// Lays the page out (and draws it when dc is given): words wrapped to the width, links
// blue and underlined. Answers the page's height.
int layout(Viewer& v, Dc dc, int width) {
    // Without a dc a temporary one serves for measuring, so the same code computes link boxes and
    // height without drawing; it is deleted at the end, while a caller's dc is left alone.
    Dc measure = dc ? dc : createInfoDc();
    v.links.clear();
    // Scrolling is applied here once by starting higher; everything below, link boxes included,
    // follows from y.
    int y = buttonBar + margin - v.at.scroll;
    selectObject(measure, font(true, false));
    std::string title = latin1(pageTitle(v));
    int w = 0, h = 0;
    textExtent(measure, title.c_str(), static_cast<int>(title.size()), w, h);
    if (dc) {
        setTextColor(dc, rgb(0, 0, 0));
        textOut(dc, margin, y, title.c_str(), static_cast<int>(title.size()));
    }
    y += h + 8;
    int linkNo = 0;
    for (const HelpParagraph& p : pageParagraphs(v)) {
        int x = margin;
        int lineH = 0;
        std::size_t i = 0;
        while (i < p.text.size()) {
            // A piece ends at a blank or where a link begins or ends, so that a link's words
            // are boxes of their own and nothing around them is marked.
            std::size_t end = p.text.find(' ', i);
            if (end == std::string::npos)
                end = p.text.size();
            const HelpLink* link = nullptr;
            // Becomes the page-wide number of the link under i: links of earlier paragraphs plus
            // those passed over in this one. For text outside links it is not used.
            int which = linkNo;
            for (const HelpLink& l : p.links) {
                if (i >= l.begin && i < l.end) {
                    link = &l;
                    end = std::min(end, l.end);
                    break;
                }
                // Plain text must stop where a link ahead begins. In "See Keys." with a link from
                // 4 to 8 the pieces are "See", "Keys" and ".", and only the middle one gets a box.
                if (l.begin > i)
                    end = std::min(end, l.begin);
                ++which;
            }
            std::string word = latin1(p.text.substr(i, end - i));
            selectObject(measure, font(false, link != nullptr));
            textExtent(measure, word.c_str(), static_cast<int>(word.size()), w, h);
            int space = 0, sh = 0;
            // A blank ending a piece is not drawn but adds its width to x, and i steps over it.
            // When a link boundary ends the piece there is no blank, so the next piece follows
            // directly.
            bool blank = end < p.text.size() && p.text[end] == ' ';
            if (blank)
                textExtent(measure, " ", 1, space, sh);
            // The first piece on a line is never moved down, so a word wider than the window stays
            // on its line and does not leave an empty one above it.
            if (x > margin && x + w > width - margin) {
                x = margin;
                y += lineH;
                lineH = 0;
            }
            if (dc) {
                setTextColor(dc, link ? rgb(0, 0, 192) : rgb(0, 0, 0));
                textOut(dc, x, y, word.c_str(), static_cast<int>(word.size()));
            }
            if (link) {
                Rect box{x, y, x + w, y + h};
                // All words of a link share one number, so the focus frame goes around each of
                // them and Tab still counts the link once.
                v.links.push_back(LinkBox{box, link->target, which});
                if (dc && which == v.focus)
                    drawFocusRect(dc, Rect{box.left - 1, box.top, box.right + 1, box.bottom});
            }
            x += w + space;
            lineH = std::max(lineH, h);
            i = blank ? end + 1 : end;
        }
        linkNo += static_cast<int>(p.links.size());
        y += lineH + 8;
    }
    v.linkCount = linkNo;
    if (!dc)
        deleteDc(measure);
    // Takes the scroll offset and the button bar back out, so the height is the same at every
    // scroll position. The start added 28 + 10, so what remains is the content plus a margin of 10
    // above and below.
    return y + v.at.scroll + margin - buttonBar;
}

void updateScrollBar(Viewer& v) {
    Rect c = clientRect(v.window);
    // The first pass finds the height, which sets how far the page may scroll.
    v.height = layout(v, nullptr, c.right);
    int page = std::max(c.bottom - buttonBar, 1);
    // Callers may put any number in at.scroll and rely on this clamp. A page 1000 high in a view
    // of 392 scrolls to 608 at most, and a page shorter than the view stays at 0.
    v.at.scroll = std::clamp(v.at.scroll, 0, std::max(v.height - page, 0));
    ScrollInfo si;
    si.mask = ScrollMask::Range | ScrollMask::Page | ScrollMask::Pos;
    si.min = 0;
    // The range is inclusive, hence the minus one: with max 999 and page 392, max - page + 1 is
    // the same 608 as the clamp allows.
    si.max = std::max(v.height - 1, 0);
    si.page = static_cast<unsigned>(page);
    si.pos = v.at.scroll;
    setScrollInfo(v.window, ScrollBarKind::Vert, si, true);
    // The second pass puts the link boxes where the clamped scroll shows them; otherwise clicks
    // would be tested against positions from before the clamp.
    layout(v, nullptr, c.right);
}

// Does not touch the history: go and goBack, which do, both end here. The marked link is dropped
// because its number means nothing on another page.
void showPlace(Viewer& v, const Place& p) {
    v.at = p;
    v.focus = -1;
    setWindowText(v.window, "Help - " + latin1(v.file.title.empty() ? pageTitle(v) : v.file.title));
    updateScrollBar(v);
    invalidateRect(v.window, nullptr, true);
}

void go(Viewer& v, const Place& p) {
    // Must come before showPlace, which overwrites v.at.
    v.back.push_back(v.at);
    showPlace(v, p);
}

void goBack(Viewer& v) {
    if (v.back.empty())
        return;
    // Copied out before pop_back destroys the entry.
    Place p = v.back.back();
    v.back.pop_back();
    showPlace(v, p);
}

void scrollTo(Viewer& v, int y) {
    v.at.scroll = y;
    updateScrollBar(v);
    invalidateRect(v.window, nullptr, true);
}

void button(Dc dc, const Rect& r, const char* text, bool enabled) {
    wm::fillSolid(dc, r, sysColorBgr(SysColorIndex::BtnFace));
    Rect e = r;
    drawEdge(dc, e, Edge::Raised, Edge::All);
    Rect t = r;
    setTextColor(dc, sysColorBgr(enabled ? SysColorIndex::BtnText : SysColorIndex::GrayText));
    drawText(dc, text, -1, t, DrawText::Center | DrawText::VCenter | DrawText::SingleLine);
}

void paint(Viewer& v) {
    PaintInfo info = beginPaint(v.window);
    Dc dc = getDc(v.window);
    Rect c = clientRect(v.window);
    wm::fillSolid(dc, c, rgb(255, 255, 255));
    setBkMode(dc, BkMode::Transparent);
    // The page is drawn before the button bar, so that lines scrolled up under the bar are covered
    // by it.
    layout(v, dc, c.right);
    Rect bar{0, 0, c.right, buttonBar};
    wm::fillSolid(dc, bar, sysColorBgr(SysColorIndex::BtnFace));
    // Layout leaves the font of the last word selected, possibly the underlined one, so the
    // buttons need theirs set again.
    selectObject(dc, font(false, false));
    button(dc, contentsButton(), "Contents", true);
    button(dc, backButton(), "Back", !v.back.empty());
    releaseDc(v.window, dc);
    endPaint(v.window, info);
}

void follow(Viewer& v, std::uint32_t target) {
    go(v, Place{Page::Topic, target, 0});
}

void onKey(Viewer& v, WParam key) {
    Rect c = clientRect(v.window);
    // One line less than the visible page, so a line stays in view for the reader: a client height
    // of 420 gives 420 - 28 - 16 = 376. A very small window still moves by one line.
    int page = std::max(c.bottom - buttonBar - lineStep, lineStep);
    switch (key) {
    case Key::Tab:
        if (v.linkCount > 0) {
            int n = v.linkCount;
            // Wraps around both ways and copes with no link marked: from -1 Tab goes to 0, and
            // Shift+Tab goes to the last.
            v.focus =
                isKeyDown(Key::Shift) ? (v.focus <= 0 ? n - 1 : v.focus - 1) : (v.focus + 1) % n;
            invalidateRect(v.window, nullptr, false);
        }
        break;
    case Key::Return:
        // With focus at -1 no box matches and Enter does nothing. The break after follow is
        // needed, not only quicker: the new layout has cleared the vector this loop walks.
        for (const LinkBox& l : v.links) {
            if (l.link == v.focus) {
                follow(v, l.target);
                break;
            }
        }
        break;
    case Key::Back:
        goBack(v);
        break;
    case Key::Home:
        if (v.at.page != Page::Contents)
            go(v, Place{Page::Contents, 0, 0});
        break;
    case Key::Up:
        scrollTo(v, v.at.scroll - lineStep);
        break;
    case Key::Down:
        scrollTo(v, v.at.scroll + lineStep);
        break;
    case Key::Prior:
        scrollTo(v, v.at.scroll - page);
        break;
    case Key::Next:
        scrollTo(v, v.at.scroll + page);
        break;
    case Key::Escape:
        // viewerProc frees the Viewer on NcDestroy, so v must not be used after this call.
        destroyWindow(v.window);
        break;
    default:
        break;
    }
}

void onScroll(Viewer& v, WParam w) {
    Rect c = clientRect(v.window);
    int page = std::max(c.bottom - buttonBar - lineStep, lineStep);
    // The low 16 bits tell what was done to the bar; for the thumb the high 16 bits carry its
    // position, which is already a scroll offset in pixels.
    switch (w & 0xFFFF) {
    case ScrollCode::LineUp:
        scrollTo(v, v.at.scroll - lineStep);
        break;
    case ScrollCode::LineDown:
        scrollTo(v, v.at.scroll + lineStep);
        break;
    case ScrollCode::PageUp:
        scrollTo(v, v.at.scroll - page);
        break;
    case ScrollCode::PageDown:
        scrollTo(v, v.at.scroll + page);
        break;
    case ScrollCode::ThumbTrack:
    case ScrollCode::ThumbPosition:
        scrollTo(v, static_cast<int>((w >> 16) & 0xFFFF));
        break;
    default:
        break;
    }
}

void onClick(Viewer& v, Point p) {
    // The buttons are tried before the links, since the box of a link scrolled upwards can lie
    // under them.
    if (inside(contentsButton(), p)) {
        if (v.at.page != Page::Contents)
            go(v, Place{Page::Contents, 0, 0});
        return;
    }
    if (inside(backButton(), p)) {
        goBack(v);
        return;
    }
    for (const LinkBox& l : v.links) {
        if (inside(l.rect, p)) {
            // Return at once: follow lays out the new page and empties the vector being walked.
            follow(v, l.target);
            return;
        }
    }
}

LResult viewerProc(Window w, std::uint32_t message, WParam wp, LParam lp) {
    Viewer* v = viewer().get();
    // While createWindow runs, the viewer exists but its window is still null, so messages sent
    // during creation take the default path and never reach a half-made viewer.
    if (!v || v->window != w)
        return defWindowProc(w, message, wp, lp);
    switch (message) {
    case Msg::Paint:
        paint(*v);
        return 0;
    case Msg::EraseBkgnd:
        // Claims the erasing as done: paint fills the whole client area itself, and clearing first
        // would only flicker.
        return 1;
    case Msg::Size:
        updateScrollBar(*v);
        return 0;
    case Msg::KeyDown:
        onKey(*v, wp);
        return 0;
    case Msg::VScroll:
        onScroll(*v, wp);
        return 0;
    case Msg::LButtonDown:
        // Through int16_t, so that coordinates left of or above the client area stay negative:
        // 0xFFF6 is -10, not 65526.
        onClick(*v, Point{static_cast<std::int16_t>(lp & 0xFFFF),
                          static_cast<std::int16_t>((lp >> 16) & 0xFFFF)});
        return 0;
    case Msg::NcDestroy:
        // Frees the Viewer, so v dangles from here on and only the window handle is passed along.
        viewer().reset();
        return defWindowProc(w, message, wp, lp);
    default:
        return defWindowProc(w, message, wp, lp);
    }
}

bool open(Viewer*& out) {
    // Drops a viewer whose window is gone without viewerProc having cleared it, so that a new one
    // is made below.
    if (viewer() && !isWindow(viewer()->window))
        viewer().reset();
    if (viewer()) {
        out = viewer().get();
        return true;
    }
    if (!classInfo(viewerClass)) {
        WindowClass c;
        c.name = viewerClass;
        c.proc = &viewerProc;
        c.cursor = loadCursor(SystemCursor::Arrow);
        c.background = noBackground;
        registerClass(c);
    }
    // Made before the window, with window still null; viewerProc relies on that to leave creation
    // messages alone.
    viewer() = std::make_unique<Viewer>();
    Rect work = workArea();
    int width = std::min(480, work.right - work.left),
        height = std::min(420, work.bottom - work.top);
    CreateParams p;
    p.className = viewerClass;
    p.title = "Help";
    p.style = Style::Caption | Style::SysMenu | Style::ThickFrame | Style::MinimizeBox |
              Style::MaximizeBox | Style::VScroll;
    // Sits 20 pixels in from the right: in a work area from 0 to 1024 the 480 wide window starts
    // at 524. If that would fall left of the area, it starts at the area's left edge.
    p.x = work.right - width - 20 > work.left ? work.right - width - 20 : work.left;
    p.y = work.top + 20;
    p.width = width;
    p.height = height;
    Window w = createWindow(p);
    if (!w) {
        // No window means no NcDestroy to clean up, so the empty viewer is dropped here.
        viewer().reset();
        return false;
    }
    viewer()->window = w;
    out = viewer().get();
    return true;
}

// Read in binary, so line ends arrive as they are stored; parseHelp takes off the carriage
// returns.
bool readFile(const std::string& path, std::string& text) {
    std::FILE* f = openFile(path, "rb");
    if (!f)
        return false;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return true;
}

} // namespace

// The viewer is a window of its own, owned by nobody: the program closes it with Quit.
bool showHelp(Window, const std::string& path, unsigned command, std::uintptr_t data) {
    // Handled before any file is read, so closing works whatever path is given. False means there
    // was no help window to close.
    if (command == HelpCommand::Quit) {
        if (!helpWindow())
            return false;
        destroyWindow(viewer()->window);
        return true;
    }
    // Reading, parsing and looking up the place all come before the viewer is touched: a missing
    // file or unknown topic returns false and leaves the page on show as it was.
    HelpFile file;
    std::string error;
    bool own = command == HelpCommand::HelpOnHelp;
    if (own) {
        parseHelp(helpOnHelpText, file, error);
    } else {
        std::string text;
        if (!readFile(path, text) || !parseHelp(text, file, error))
            return false;
    }
    Place place;
    switch (command) {
    case HelpCommand::Context:
        if (!file.topic(static_cast<std::uint32_t>(data)))
            return false;
        place = Place{Page::Topic, static_cast<std::uint32_t>(data), 0};
        break;
    case HelpCommand::Key: {
        // For this command data is the address of a zero-terminated keyword; null counts as not
        // found.
        const HelpTopic* t = data ? file.keyword(reinterpret_cast<const char*>(data)) : nullptr;
        if (!t)
            return false;
        place = Place{Page::Topic, t->id, 0};
        break;
    }
    case HelpCommand::Contents:
    case HelpCommand::HelpOnHelp:
        break;
    default:
        return false;
    }
    Viewer* v = nullptr;
    if (!open(v))
        return false;
    // Places in the history hold topic numbers of one file, so they are kept only when the same
    // file is shown again. Otherwise Back could open a different topic that happens to have the
    // same number.
    bool sameFile = !own && !v->own && v->path == path;
    if (!sameFile)
        v->back.clear();
    else
        v->back.push_back(v->at);
    v->file = std::move(file);
    v->path = own ? std::string() : path;
    v->own = own;
    // Comes after file and path are replaced, because titles and layout are taken from v->file. It
    // also overwrites v->at, which is why the old place is pushed above.
    showPlace(*v, place);
    showWindow(v->window, Show::Show);
    setActiveWindow(v->window);
    return true;
}

Window helpWindow() {
    // Asks isWindow as well, so a handle left over from a destroyed window is not given out.
    return viewer() && isWindow(viewer()->window) ? viewer()->window : nullptr;
}

// The title of the page, in UTF-8, and not the window caption; empty when no viewer exists.
std::string helpShownTitle() {
    return viewer() ? pageTitle(*viewer()) : std::string();
}

} // namespace plat
