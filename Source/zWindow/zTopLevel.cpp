/*
 * Keeps a desktop window within its size limits, changes its show state, and carries its bounds to
 * and from the application's profile. limitDelta works out the size correction both for boundSize,
 * after the limits change, and for boundRect, while the user drags an edge; zOnGetMinMaxInfo
 * supplies the maximised size. loadBounds and loadPosition remember the profile name and key, and
 * zOnDestroy stores the bounds under them again.
 */
#include "zTopLevel.h"

#include <vector>

#include "plat/desktop.h"
#include "plat/input.h"
#include "plat/window.h"
#include "zApp.h"
#include "zError.h"
#include "zIcon.h"

namespace {

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

} // namespace

zTopLevel::zTopLevel(zWindow* parent) : zWindow(parent) {}

zTopLevel::~zTopLevel() {
    delete m_icon;
}

// ---- Limits ----

void zTopLevel::setLimits(const zSize& minimum, const zSize& maximum) {
    // The insets follow the window's present style and menu, so the limits fit the frame that it
    // has at this call.
    zInset in = getInsets();
    // A limit of 0 or less stays 0, or it would become a limit of the frame's own size. With 4
    // pixels of frame on each side, a client width of 200 is kept as 208.
    auto outer = [](long v, long frame) { return v > 0 ? static_cast<int>(v + frame) : 0; };
    m_minWidth = outer(minimum.width, in.left + in.right);
    m_minHeight = outer(minimum.height, in.top + in.bottom);
    m_maxWidth = outer(maximum.width, in.left + in.right);
    m_maxHeight = outer(maximum.height, in.top + in.bottom);
    boundSize();
}

void zTopLevel::getLimits(zSize& minimum, zSize& maximum) {
    zInset in = getInsets();
    // Undoes the sum in setLimits, leaving 0 as no limit: 208 with 8 pixels of frame answers 200.
    auto client = [](int v, long frame) { return v ? v - frame : 0; };
    minimum =
        zSize(client(m_minWidth, in.left + in.right), client(m_minHeight, in.top + in.bottom));
    maximum =
        zSize(client(m_maxWidth, in.left + in.right), client(m_maxHeight, in.top + in.bottom));
}

bool zTopLevel::hasLimits() const {
    return m_minWidth || m_minHeight || m_maxWidth || m_maxHeight;
}

// A positive delta grows the size: width 150 with a minimum of 208 gives dx = 58. The maximum is
// tested last, so it wins where the two limits contradict each other.
void zTopLevel::limitDelta(long w, long h, long& dx, long& dy) const {
    dx = dy = 0;
    if (m_minWidth && w < m_minWidth)
        dx = m_minWidth - w;
    if (m_minHeight && h < m_minHeight)
        dy = m_minHeight - h;
    if (m_maxWidth && w > m_maxWidth)
        dx = m_maxWidth - w;
    if (m_maxHeight && h > m_maxHeight)
        dy = m_maxHeight - h;
}

void zTopLevel::boundRect(zRect& r, bool moveLeft, bool moveTop) {
    if (!isVisible() || !hasLimits())
        return;
    long dx, dy;
    limitDelta(r.right - r.left, r.bottom - r.top, dx, dy);
    // The dragged edge takes the whole correction, so the opposite one stays put: left 100, right
    // 250 and dx = 58 give left 42.
    if (moveLeft)
        r.left -= dx;
    else
        r.right += dx;
    if (moveTop)
        r.top -= dy;
    else
        r.bottom += dy;
}

void zTopLevel::boundSize() {
    if (!isVisible())
        return;
    plat::Rect r = plat::windowRect(native(getPeer()));
    long w = r.right - r.left, h = r.bottom - r.top;
    long dx, dy;
    limitDelta(w, h, dx, dy);
    // The top left corner stays where it is, and a window already within its limits is not resized
    // at all.
    if (dx || dy)
        plat::setWindowPos(native(getPeer()), nullptr, 0, 0, static_cast<int>(w + dx),
                           static_cast<int>(h + dy), plat::Swp::NoMove | plat::Swp::NoZOrder);
}

// ---- Messages ----

bool zTopLevel::process(int msg, unsigned long wParam, unsigned long lParam,
                        unsigned long& result) {
    result = 0;
    switch (static_cast<std::uint32_t>(msg)) {
    case plat::Msg::GetMinMaxInfo:
        if (zOnGetMinMaxInfo(reinterpret_cast<void*>(lParam)))
            return true;
        break;
    case plat::Msg::Sizing:
        // The rectangle behind lParam is corrected in place; result 1 tells the platform that the
        // message was processed.
        zOnSizing(static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
        result = 1;
        return true;
    // These two are only reported; false lets the default handling run as well.
    case plat::Msg::EnterSizeMove:
    case plat::Msg::ExitSizeMove:
        onUserDrag(msg == static_cast<int>(plat::Msg::EnterSizeMove));
        return false;
    default:
        break;
    }
    // The base class may delete this object on its last message, so nothing may touch a member
    // after this call.
    return zWindow::process(msg, wParam, lParam, result);
}

void zTopLevel::zOnDestroy(bool& handled) {
    // The bounds are read from the live window; by the time the object is deleted, its handle has
    // been cleared. An empty name means that nothing is to be stored.
    if (!m_profileName.empty())
        storeBounds(m_profileName, m_profileKey);
    zWindow::zOnDestroy(handled);
}

bool zTopLevel::zOnGetMinMaxInfo(void* info) {
    // Minimum limits play no part here; they act through zOnSizing and boundSize.
    if (!info || (!m_maxWidth && !m_maxHeight))
        return false;
    // Only the limits that are set: a width limit alone keeps the usual maximised height.
    auto* mm = static_cast<plat::MinMaxInfo*>(info);
    if (m_maxWidth)
        mm->maxSize.x = m_maxWidth;
    if (m_maxHeight)
        mm->maxSize.y = m_maxHeight;
    return true;
}

void zTopLevel::zOnSizing(int edge, void* rect) {
    if (!rect)
        return;
    auto* pr = static_cast<plat::Rect*>(rect);
    const auto e = static_cast<plat::WParam>(edge);
    // A corner counts for both of its edges, so TopLeft moves the left and the top one.
    bool moveLeft = e == plat::SizeEdge::Left || e == plat::SizeEdge::TopLeft ||
                    e == plat::SizeEdge::BottomLeft;
    bool moveTop =
        e == plat::SizeEdge::Top || e == plat::SizeEdge::TopLeft || e == plat::SizeEdge::TopRight;
    zRect r(pr->left, pr->top, pr->right, pr->bottom);
    boundRect(r, moveLeft, moveTop);
    *pr = plat::Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                     static_cast<int>(r.bottom)};
}

void zTopLevel::onUserDrag(bool) {}

// ---- State, title, icon ----

void zTopLevel::setShow(ShowState state) {
    switch (state) {
    case SHOW_NORMAL:
        plat::showWindow(native(getPeer()), plat::Show::Restore);
        break;
    case SHOW_MINIMIZED:
        plat::showWindow(native(getPeer()), plat::Show::Minimize);
        break;
    case SHOW_MAXIMIZED:
        plat::showWindow(native(getPeer()), plat::Show::Maximize);
        break;
    default:
        break;
    }
}

zWindow::ShowState zTopLevel::getShow() {
    // The window's state itself: a window being destroyed is hidden first, and its bounds
    // are stored with the state it had.
    plat::Window w = native(getPeer());
    if (plat::isIconic(w))
        return SHOW_MINIMIZED;
    if (plat::isZoomed(w))
        return SHOW_MAXIMIZED;
    return SHOW_NORMAL;
}

void zTopLevel::setEnable(bool enable) {
    plat::enableWindow(native(getPeer()), enable);
}

bool zTopLevel::isEnabled() {
    return plat::isWindowEnabled(native(getPeer()));
}

void zTopLevel::activate() {
    plat::setActiveWindow(native(getPeer()));
}

void zTopLevel::setTitle(const zString& title) {
    plat::setWindowText(native(getPeer()), title.c_str());
}

zString zTopLevel::getTitle() {
    std::string text = plat::windowText(native(getPeer()));
    if (text.size() > 199)
        text.resize(199);
    return zString(text.c_str());
}

void zTopLevel::center(bool workArea) {
    plat::Window w = native(getPeer());
    plat::Rect area = plat::workArea();
    if (!workArea && getParent() && getParent()->getPeer())
        area = plat::windowRect(native(getParent()->getPeer()));
    plat::Rect r = plat::windowRect(w);
    // Adds half the difference of the edge sums, which puts the two centres together: area 0 to
    // 1000 and window 100 to 300 give 100 + (1000 - 400) / 2 = 400.
    int x = r.left + (area.left + area.right - r.left - r.right) / 2;
    int y = r.top + (area.top + area.bottom - r.top - r.bottom) / 2;
    plat::moveWindow(w, x, y, r.right - r.left, r.bottom - r.top, false);
}

void zTopLevel::setIcon(zIcon* icon) {
    delete m_icon;
    // A null icon drops the copy and passes a null handle on to the platform.
    m_icon = icon ? new zIcon(*icon) : nullptr;
    plat::setWindowIcon(native(getPeer()),
                        m_icon ? reinterpret_cast<plat::IconHandle>(m_icon->getPeer(nullptr))
                               : nullptr);
}

// ---- Bounds in the profile ----

zWindow::ShowState zTopLevel::decodeShowState(const zString& text) {
    if (text.empty())
        return SHOW_NORMAL;
    zString head = text;
    head.toUpper();
    // Three letters in either case decide: "minimized" and "Min" both become "MIN". Other text
    // counts as normal.
    head = head.substr(0, 3);
    if (head == "MIN")
        return SHOW_MINIMIZED;
    if (head == "MAX")
        return SHOW_MAXIMIZED;
    return SHOW_NORMAL;
}

bool zTopLevel::storeBounds(const zString& name, const zString& key) {
    // These are the restored bounds even for a minimised or maximised window, so the state has to
    // be stored beside them.
    zRect b = getBounds();
    ShowState show = getShow();
    const char* suffix = show == SHOW_MINIMIZED   ? "minimized"
                         : show == SHOW_MAXIMIZED ? "maximized"
                                                  : "";
    try {
        zApp::setProfileValue(name, std::vector<long>{b.left, b.top, b.right, b.bottom},
                              zString(suffix), true, key);
    } catch (const zError&) {
        // A failure becomes an answer that zOnDestroy ignores, so a refusing profile can't stop
        // the destruction.
        return false;
    }
    return true;
}

zWindow::ShowState zTopLevel::loadBounds(const zString& name, zRect r, bool minimized,
                                         const zString& key) {
    ShowState state = minimized ? SHOW_MINIMIZED : SHOW_NORMAL;
    try {
        std::vector<long> v;
        zString suffix;
        // The four numbers are left, top, right and bottom, as storeBounds writes them. A missing
        // entry or an error leaves the caller's rectangle and state in force.
        if (zApp::getProfileValue(name, v, 4, suffix, true, key)) {
            r = zRect(v[0], v[1], v[2], v[3]);
            state = decodeShowState(suffix);
        }
    } catch (const zError&) {
    }
    // Limits and bounds are both outer sizes. The right and bottom edges give way, so the top left
    // corner stays.
    if (m_minWidth && r.right - r.left < m_minWidth)
        r.right = r.left + m_minWidth;
    if (m_maxWidth && r.right - r.left > m_maxWidth)
        r.right = r.left + m_maxWidth;
    if (m_minHeight && r.bottom - r.top < m_minHeight)
        r.bottom = r.top + m_minHeight;
    if (m_maxHeight && r.bottom - r.top > m_maxHeight)
        r.bottom = r.top + m_maxHeight;
    zRect work = zApp::getScreenBounds();
    // Shifts the window back inside, keeping its size. Left and top come after right and bottom,
    // so they win for a window that is too large, and the last two tests cut off the rest. In an
    // area of 0 to 1000, 100 to 1300 becomes -200 to 1000, then 0 to 1200, then 0 to 1000.
    if (r.right > work.right) {
        r.left -= r.right - work.right;
        r.right = work.right;
    }
    if (r.bottom > work.bottom) {
        r.top -= r.bottom - work.bottom;
        r.bottom = work.bottom;
    }
    if (r.left < work.left) {
        r.right += work.left - r.left;
        r.left = work.left;
    }
    if (r.top < work.top) {
        r.bottom += work.top - r.top;
        r.top = work.top;
    }
    if (r.right > work.right)
        r.right = work.right;
    if (r.bottom > work.bottom)
        r.bottom = work.bottom;
    setBounds(r);
    m_profileKey = key;
    m_profileName = name;
    // The state is only answered, not applied; the caller has to show the window in it.
    return state;
}

zWindow::ShowState zTopLevel::loadPosition(const zString& name, bool minimized,
                                           const zString& key) {
    ShowState state = minimized ? SHOW_MINIMIZED : SHOW_NORMAL;
    zPoint p = getPosition();
    try {
        std::vector<long> v;
        zString suffix;
        if (zApp::getProfileValue(name, v, 2, suffix, true, key)) {
            p = zPoint(v[0], v[1]);
            state = decodeShowState(suffix);
        }
    } catch (const zError&) {
    }
    zSize size = getSize();
    zRect work = zApp::getScreenBounds();
    // Left and top are tested last, so a window larger than the area keeps its top left corner in
    // view. Its size is not cut.
    if (p.x + size.width > work.right)
        p.x = work.right - size.width;
    if (p.y + size.height > work.bottom)
        p.y = work.bottom - size.height;
    if (p.x < work.left)
        p.x = work.left;
    if (p.y < work.top)
        p.y = work.top;
    setPosition(p);
    m_profileKey = key;
    m_profileName = name;
    return state;
}

void zTopLevel::changeConfigKey(const zString& name, const zString& key) {
    // An empty name turns off the storing in zOnDestroy.
    m_profileName = name;
    if (!key.empty())
        m_profileKey = key;
}
