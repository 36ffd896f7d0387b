/*
 * Turns log calls into lines of text and hands them to the zLogList that fills the frame. The
 * leveled forms drop lines below the window's level and prefix the rest, while the forms without a
 * level pass their text straight to addLine. The static forms do the same on the window held in
 * s_main and do nothing while it is null. After the list is gone, lines are dropped quietly.
 */
#include "zLogWindow.h"

#include <cstdarg>
#include <cstring>

#include "plat/format.h"
#include "zGraphics.h"
#include "zLogList.h"

zLogWindow* zLogWindow::s_main = nullptr;

namespace {

// Indexed by LOG_LEVELS, so the order must follow that enum.
const char* const kPrefixes[] = {"---",     "[DBG0] ", "[DBG1] ", "[DBG2] ",
                                 "[INFO] ", "[WARN] ", "[FATAL] "};

// LOG_NOTE is raised to LOG_DBG0, so a leveled line at LOG_NOTE is below every possible threshold.
zLogWindow::LOG_LEVELS atLeastOne(zLogWindow::LOG_LEVELS level) {
    return level < zLogWindow::LOG_DBG0 ? zLogWindow::LOG_DBG0 : level;
}

// Formats once into the bounded buffer; the result is never used as a format again.
zString formatted(const char* format, va_list args) {
    char buffer[zLogWindow::kFormatBuffer];
    int n = plat::formatV(buffer, sizeof buffer, format, args);
    return zString(buffer, static_cast<unsigned long>(n));
}

} // namespace

zLogWindow::zLogWindow(zWindow* parent, const zString& title, int maxLines, LOG_LEVELS level,
                       bool visible)
    : zFrame(parent, zRect(0, 100, 200, 500),
             STYLE_BORDER | STYLE_SIZABLE | STYLE_MAXIMIZE | STYLE_MINIMIZE | STYLE_SYSMENU, title),
      level(atLeastOne(level)) {
    setAutoClip(false);
    // The list takes its size from the frame's client area, so it can only be built once the frame
    // exists.
    m_list = new zLogList(this, maxLines);
    if (visible)
        setVisible(true);
    update(false);
}

// Clearing s_main first keeps the static forms from using a dying window. Deleting the list here,
// while this object is still a zLogWindow, lets the list's destructor find its parent and call
// listGone.
zLogWindow::~zLogWindow() {
    if (s_main == this)
        s_main = nullptr;
    // The list goes first, closing its echo file; its control goes with the frame.
    delete m_list;
}

// The comparison makes a call from any list but the current one harmless.
void zLogWindow::listGone(zLogList* list) {
    if (m_list == list)
        m_list = nullptr;
}

void zLogWindow::setMain() {
    s_main = this;
}

zLogWindow* zLogWindow::getMain() {
    return s_main;
}

void zLogWindow::setLogLevel(LOG_LEVELS newLevel) {
    level = atLeastOne(newLevel);
}

const char* zLogWindow::prefix(LOG_LEVELS level) {
    // The range test guards the array index; a level outside the enum gets an empty prefix.
    if (level < LOG_NOTE || level > LOG_FATAL)
        return "";
    return kPrefixes[level];
}

void zLogWindow::echoFile(const zString& path) {
    if (m_list)
        m_list->echoFile(path);
}

void zLogWindow::addLine(const zString& line) {
    if (m_list)
        m_list->addLine(line);
}

void zLogWindow::onSize(ShowState state, const zSize& clientSize) {
    // A minimised frame has no useful client size, so the list keeps its earlier bounds.
    if (state == SHOW_MINIMIZED || !m_list)
        return;
    m_list->setBounds(zRect(0, 0, clientSize.width, clientSize.height));
}

bool zLogWindow::onPaint() {
    bool erase = false;
    zRect area;
    zGraphics* g = beginPaint(erase, area);
    // Taking the list's area out of the clip region keeps the frame from painting over its child.
    if (g && m_list)
        g->removeClip(m_list->getBounds());
    return true;
}

// Answering true reports the erase as handled, which avoids flicker behind the list.
bool zLogWindow::onEraseBkgnd() {
    return true;
}

void zLogWindow::addPrefixed(LOG_LEVELS lineLevel, const char* text) {
    if (lineLevel < level)
        return;
    addLine(zString(prefix(lineLevel)) + text);
}

void zLogWindow::log(const zString& text) {
    addLine(text);
}

void zLogWindow::log(LOG_LEVELS lineLevel, const zString& text) {
    addPrefixed(lineLevel, text.c_str());
}

void zLogWindow::log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    zString text = formatted(format, args);
    va_end(args);
    addLine(text);
}

void zLogWindow::log(LOG_LEVELS lineLevel, const char* format, ...) {
    // Testing the level before formatting spares the work for lines that addPrefixed would drop
    // anyway.
    if (lineLevel < level)
        return;
    va_list args;
    va_start(args, format);
    zString text = formatted(format, args);
    va_end(args);
    addPrefixed(lineLevel, text.c_str());
}

void zLogWindow::logit(const zString& text) {
    if (s_main)
        s_main->addLine(text);
}

void zLogWindow::logit(const char* format, ...) {
    if (!s_main)
        return;
    va_list args;
    va_start(args, format);
    zString text = formatted(format, args);
    va_end(args);
    s_main->addLine(text);
}

void zLogWindow::logit(LOG_LEVELS lineLevel, const zString& text) {
    if (s_main)
        s_main->addPrefixed(lineLevel, text.c_str());
}

void zLogWindow::logit(LOG_LEVELS lineLevel, const char* format, ...) {
    if (!s_main || lineLevel < s_main->level)
        return;
    va_list args;
    va_start(args, format);
    zString text = formatted(format, args);
    va_end(args);
    s_main->addPrefixed(lineLevel, text.c_str());
}

void zLogWindow::logHex(const void* data, int count) {
    logHexMain(data, count);
}

// Twenty bytes give two lines, "+0000: " with sixteen bytes and "+0010: " with four.
void zLogWindow::logHexMain(const void* data, int count) {
    static const char hex[] = "0123456789ABCDEF";
    // Three characters a byte for sixteen bytes, and one blank before the characters.
    constexpr int kField = 49;
    const auto* bytes = static_cast<const unsigned char*>(data);
    int offset = 0;
    // The offset grows by 16, so the last possible line starts at 0xFFF0 and a dump covers at most
    // 65536 bytes. Four hex digits are thus enough, and head fits exactly in 8 bytes with its
    // terminator.
    while (count > 0 && offset < 0xFFFF) {
        char head[8];
        plat::format(head, sizeof head, "+%04X: ", static_cast<unsigned>(offset));
        char field[kField];
        // Blanks fill the unused places, so the character column stays aligned on a short last
        // line.
        std::memset(field, ' ', sizeof field);
        char shown[16];
        int n = count < 16 ? count : 16;
        for (int i = 0; i < n; ++i) {
            unsigned char b = bytes[offset + i];
            // Each byte takes two digits and a blank: 0x3C at i = 2 puts '3' at 6 and 'C' at 7,
            // leaving 8 blank.
            field[3 * i] = hex[b >> 4];
            field[3 * i + 1] = hex[b & 15];
            shown[i] = (b >= 0x20 && b <= 0x7F) ? static_cast<char>(b) : '.';
        }
        zString line(head);
        // Neither field nor shown has a terminator, so their lengths must be passed.
        line += zString(field, kField);
        line += zString(shown, static_cast<unsigned long>(n));
        logit(line);
        count -= n;
        offset += n;
    }
}

int(zLogWindow::assert)(LOG_LEVELS assertLevel, const char* expression, const char* file,
                        int line) {
    // The logit form used here tests no level and adds no prefix, so the level is checked first.
    if (s_main && assertLevel >= s_main->level)
        logit("%s:%d: Assertion (%s) failed.", file, line, expression);
    return 0;
}
