/*
 * Reads and changes a scroll bar through the platform's scroll-info calls and moves the thumb when
 * the user scrolls. A bar is addressed by the pair m_barOwner and m_barCode: a control is its own
 * owner, while a window's own bar is asked for through the parent's window. Scroll messages enter
 * at convertScrollBar, which translates the platform's code and, for a control, goes on to
 * onNotifyParent. For its own bar the window makes that second call itself, through the function
 * pointers installed here.
 */
#include "zScrollBar.h"

#include <algorithm>

#include "plat/controls.h"
#include "plat/queue.h"
#include "plat/scrollbar.h"
#include "plat/window.h"
#include "zNotify.h"
#include "zWindowLinks.h"

namespace {

// Runs during static initialisation; the constant only gives the lambda a place to run. zWindow
// tests each of these pointers before it calls through them.
const bool linksInstalled = [] {
    zWindowLinks& links = zWindowLinks::get();
    links.convertScrollBar = [](int& code, SYSTEM_INFO_STRUCT* control, zScrollBar*& bar) {
        return zScrollBar::convertScrollBar(bar, code, control);
    };
    links.scrollerNotify = [](zScrollBar* bar, int code) { return bar->onNotifyParent(code); };
    links.scrollerIsHorizontal = [](zScrollBar* bar) { return bar->isHorizontal(); };
    links.scrollerHasPeer = [](zScrollBar* bar) { return bar->isControl(); };
    links.deleteScroller = [](zScrollBar* bar) { delete bar; };
    return true;
}();

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

} // namespace

zScrollBar::zScrollBar(zWindow* parent, int id) : zControl(parent, id, "scrollbar") {
    // The caller gives no direction, so it is read from the control's style: a bar without the
    // Vert bit counts as horizontal.
    m_horizontal = !(plat::windowStyle(native(getPeer())) & plat::ScrollBarStyle::Vert);
    m_barOwner = getPeer();
}

zScrollBar::zScrollBar(zWindow* parent, const zRect& bounds, bool horizontal, int id, bool visible,
                       bool alignEnd, bool clientEdge) {
    unsigned long style = horizontal ? plat::ScrollBarStyle::Horz : plat::ScrollBarStyle::Vert;
    // A rectangle without thickness, such as (0, 100, 200, 100) for a horizontal bar, asks for the
    // platform's standard thickness. The align style then tells which edge of the rectangle the
    // bar keeps to.
    bool flat = horizontal ? bounds.top == bounds.bottom : bounds.left == bounds.right;
    if (flat)
        style |= alignEnd ? plat::ScrollBarStyle::BottomAlign : plat::ScrollBarStyle::TopAlign;
    if (visible)
        style |= plat::Style::Visible;
    createControl("scrollbar", parent, id, bounds, zString(), style,
                  clientEdge ? plat::ExStyle::ClientEdge : 0);
    m_horizontal = horizontal;
    m_barOwner = getPeer();
}

zScrollBar::zScrollBar(zWindow* parent, bool horizontal) {
    // No control: the parent window's own bar, which its window procedure reports with a
    // null control.
    m_horizontal = horizontal;
    // Replacing the default BAR_CONTROL makes isControl() answer false, and by that the parent
    // knows that it has to delete this bar.
    m_barCode = horizontal ? BAR_HORZ : BAR_VERT;
    // The handle is copied once, so the parent's window must exist before its bar is made.
    m_barOwner = parent ? parent->getPeer() : nullptr;
    setParent(parent);
    // setScroller picks the parent's slot with isHorizontal(), so m_horizontal must be set by now.
    if (parent)
        parent->setScroller(this);
}

namespace {

// Only the fields named in the mask are asked for, so each caller reads just the field it
// requested.
plat::ScrollInfo query(SYSTEM_INFO_STRUCT* owner, int bar, std::uint32_t mask) {
    plat::ScrollInfo info;
    info.mask = mask;
    plat::scrollInfo(native(owner), bar, info);
    return info;
}

// Fields outside info.mask are not applied: a new position leaves the range and page as they were
// set.
void store(SYSTEM_INFO_STRUCT* owner, int bar, const plat::ScrollInfo& info, bool redraw) {
    plat::setScrollInfo(native(owner), bar, info, redraw);
}

} // namespace

int zScrollBar::getScrollPos() {
    return query(m_barOwner, m_barCode, plat::ScrollMask::Pos).pos;
}

void zScrollBar::setScrollPos(int pos, bool redraw) {
    plat::ScrollInfo info;
    info.mask = plat::ScrollMask::Pos;
    info.pos = pos;
    store(m_barOwner, m_barCode, info, redraw);
}

// The thumb's place during a drag, read from the bar as a full int; the scroll message itself
// carries only 16 bits of it.
int zScrollBar::getTrackPosition() {
    return query(m_barOwner, m_barCode, plat::ScrollMask::TrackPos).trackPos;
}

int zScrollBar::getMin() {
    return query(m_barOwner, m_barCode, plat::ScrollMask::Range).min;
}

int zScrollBar::getMax() {
    return query(m_barOwner, m_barCode, plat::ScrollMask::Range).max;
}

void zScrollBar::setMinMax(int min, int max, bool redraw) {
    plat::ScrollInfo info;
    info.mask = plat::ScrollMask::Range;
    info.min = min;
    info.max = max;
    store(m_barOwner, m_barCode, info, redraw);
}

int zScrollBar::getPage() {
    return static_cast<int>(query(m_barOwner, m_barCode, plat::ScrollMask::Page).page);
}

void zScrollBar::setPage(int page, bool redraw) {
    plat::ScrollInfo info;
    info.mask = plat::ScrollMask::Page;
    // The platform's page is unsigned, so a negative page would turn into a huge one; it becomes 0
    // instead.
    info.page = static_cast<unsigned>(page < 0 ? 0 : page);
    store(m_barOwner, m_barCode, info, redraw);
}

void zScrollBar::disable(bool redraw) {
    plat::ScrollInfo info;
    // The mask names no value, so range, page and position are not given new ones.
    info.mask = plat::ScrollMask::DisableNoScroll;
    store(m_barOwner, m_barCode, info, redraw);
}

void zScrollBar::enableArrows(bool first, bool second) {
    // The platform's constants name the arrows to disable, hence the crossing: (true, false) keeps
    // the first arrow and so picks DisableRightDown.
    unsigned arrows = first && second ? plat::ScrollArrows::EnableBoth
                      : first         ? plat::ScrollArrows::DisableRightDown
                      : second        ? plat::ScrollArrows::DisableLeftUp
                                      : plat::ScrollArrows::DisableBoth;
    plat::enableScrollBar(native(m_barOwner), m_barCode, arrows);
}

void zScrollBar::setVisible(bool visible) {
    plat::showScrollBar(native(m_barOwner), m_barCode, visible);
}

// Moves the bar by one unit or one page, held within the range. With minimum 0, page 30 and
// position 20, PAGEUP computes -10 and stops at 0. Every path answers false, so the parent's
// scroll handler still gets the event.
bool zScrollBar::onNotifyParent(int code) {
    int pos = getScrollPos();
    int moved = pos;
    switch (code) {
    case LINEUP:
        if (pos > getMin())
            moved = pos - 1;
        break;
    case LINEDOWN:
        if (pos < getMax())
            moved = pos + 1;
        break;
    case PAGEUP:
        if (pos > getMin())
            moved = std::max(pos - getPage(), getMin());
        break;
    case PAGEDOWN:
        if (pos < getMax())
            moved = std::min(pos + getPage(), getMax());
        break;
    case THUMBPOSITION:
        // The platform doesn't keep a dropped thumb's place by itself; without this the thumb
        // would go back to the old position.
        setScrollPos(getTrackPosition(), false);
        return false;
    default:
        return false;
    }
    // At an end of the range nothing has moved, and the bar is neither set nor redrawn.
    if (moved != pos)
        setScrollPos(moved, true);
    return false;
}

bool zScrollBar::convertScrollBar(zScrollBar*& bar, int& code, SYSTEM_INFO_STRUCT* control) {
    // A null control stands for a window's own bar and goes on; a control of another class is left
    // with its code unchanged.
    if (control && !isClass(control, "scrollbar"))
        return false;
    static const zNotify::CodeMap codes[] = {
        {static_cast<int>(plat::ScrollCode::LineUp), LINEUP},
        {static_cast<int>(plat::ScrollCode::LineDown), LINEDOWN},
        {static_cast<int>(plat::ScrollCode::PageUp), PAGEUP},
        {static_cast<int>(plat::ScrollCode::PageDown), PAGEDOWN},
        {static_cast<int>(plat::ScrollCode::ThumbPosition), THUMBPOSITION},
        {static_cast<int>(plat::ScrollCode::ThumbTrack), THUMBTRACK},
        {static_cast<int>(plat::ScrollCode::EndScroll), ENDSCROLL},
    };
    // These two have no library code. Answering true ends the notification before a scroll handler
    // sees an untranslated number.
    if (code == static_cast<int>(plat::ScrollCode::Top) ||
        code == static_cast<int>(plat::ScrollCode::Bottom))
        return true;
    // Changes code in place, so the caller's scroll handler later gets LINEUP and its like too.
    zNotify::mapCode(codes, code);
    // The window finds its own bar in its slots, so only the code was needed here.
    if (!control)
        return false;
    // Null when no wrapper of this type is known for the control; the answer is then false and the
    // parent gets the event without a bar.
    bar = dynamic_cast<zScrollBar*>(findCWindow(control));
    return bar && bar->onNotifyParent(code);
}
