#include "zLogList.h"

#include <algorithm>

#include "zError.h"
#include "zFont.h"
#include "zGraphics.h"
#include "zLogWindow.h"
#include "zOutputFile.h"
#include "zWinUtil.h"

namespace {

constexpr int kListId = 1;
constexpr int kCtrlC = 3;
constexpr int kCtrlX = 24;
// A new line this close to the list's bottom edge (or past it) scrolls the list.
constexpr int kFollowMargin = 40;

zFont logFont() {
    return zFont(zFont::MODERN, 14, false, false);
}

} // namespace

zLogList::zLogList(zLogWindow* parent, int maxLines)
    : zListBox(parent, parent->getClientBounds(), kListId, true, false, true, true, true, SEL_NONE,
               DRAW_NORMAL, true, false),
      m_lineLimit(std::clamp(maxLines, kMinLines, kMaxLines)), m_trimCount(m_lineLimit / 10) {
    zFont font = logFont();
    setFont(&font);
    setScrollWidth(m_scrollWidth);
}

zLogList::~zLogList() {
    closeEcho();
    // A list whose window goes before its frame's leaves no dangling pointer behind.
    if (auto* frame = dynamic_cast<zLogWindow*>(getParent()))
        frame->listGone(this);
}

void zLogList::closeEcho() {
    delete m_echo;
    m_echo = nullptr;
}

void zLogList::echoFile(const zString& path) {
    closeEcho();
    if (path.empty())
        return;
    m_echo = new zOutputFile(path);
    try {
        if (!m_echo->OpenFile(false, zFile::append)) {
            closeEcho();
            return;
        }
        static const char header[] = "---------\n";
        m_echo->writeBytes(header, static_cast<int>(sizeof header - 1));
    } catch (const zError&) {
        closeEcho();
    }
}

void zLogList::measureCharWidth() {
    zGraphics* g = getGraphics();
    if (!g)
        return;
    zFont font = logFont();
    g->setFont(&font);
    m_charWidth = g->getWidth(zString(" "));
    delete g;
}

void zLogList::addLine(const zString& line) {
    if (m_echo) {
        try {
            m_echo->writeBytes(line.c_str(), line.length());
            m_echo->writeBytes("\n", 1);
        } catch (const zError&) {
            // A log that cannot be echoed still logs.
        }
    }
    if (m_charWidth == 0)
        measureCharWidth();

    int count = getCount();
    int selected = getSelected();
    const bool trimming = count > m_lineLimit;
    if (trimming) {
        m_redrawSuppressed = true;
        for (int i = 0; i < m_trimCount; ++i)
            remove(0);
        if (selected >= 0) {
            count -= m_trimCount;
            selected = std::max(selected - m_trimCount, 0);
        }
    }

    const int needed = (static_cast<int>(line.length()) + 1) * m_charWidth;
    if (needed > m_scrollWidth) {
        m_scrollWidth = needed;
        setScrollWidth(m_scrollWidth);
    }

    const int added = add(line);
    const zRect item = getItemBounds(static_cast<short>(added));
    const zRect bounds = getBounds();
    if (item.top < bounds.bottom - kFollowMargin && !trimming)
        return;

    if (selected >= 0 && selected != count - 1) {
        // The reader is looking at an earlier line: it stays where it is.
        if (trimming)
            select(static_cast<short>(selected));
    } else {
        makeVisible(static_cast<short>(added));
        select(static_cast<short>(-1));
    }
    if (trimming) {
        m_redrawSuppressed = false;
        update(true);
    }
}

zString zLogList::allText() {
    zString text;
    const int count = getCount();
    for (int i = 0; i < count; ++i) {
        text += getText(static_cast<short>(i));
        text += "\r\n";
    }
    return text;
}

bool zLogList::onPaint() {
    return m_redrawSuppressed;
}

bool zLogList::onEraseBkgnd() {
    return m_redrawSuppressed;
}

bool zLogList::onChar(int, int key) {
    if (key == kCtrlC || key == kCtrlX) {
        // Cutting clears only a log that reached the clipboard: a refused copy loses nothing.
        if (zWinUtil::copyToClipboard(allText()) && key == kCtrlX)
            clear();
    }
    // The list's own key handling goes on.
    return false;
}
