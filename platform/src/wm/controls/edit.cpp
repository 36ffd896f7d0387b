// The edit class: single-line and multi-line text, typed, selected with the mouse and the
// Shift key, cut, copied and pasted through the backend's clipboard.
//
// A multi-line edit keeps its line breaks as "\r\n" and wraps long lines at word boundaries
// unless it scrolls sideways. Its lines, as the messages count them, are the lines shown.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "plat/backend.h"
#include "plat/input.h"
#include "plat/keyboard.h"
#include "plat/queue.h"
#include "plat/scrollbar.h"
#include "wm/controls/control.h"
#include "wm/wm.h"

namespace plat::wm::controls {

namespace {

// Holds an edit's text as one string with a selection given by two offsets into it, and turns
// window messages into changes of these. Messages enter at editProc, which finds the window's
// state and runs handle(). Changes by typing, pasting, cutting and deleting meet in replace(),
// which trims the insertion, rebuilds the shown lines, scrolls to the caret, and only then
// notifies the parent. Measuring, hit testing and painting rely on those lines, so layout() must
// run after the text, font or width changes. The parent may destroy the edit while being notified,
// so state must not be touched afterwards without a new lookup.
constexpr int margin = 2;
constexpr int singleLineLimit = 30000;
constexpr int largestLimit = 0x7FFFFFFE;
constexpr std::uint32_t caretBlink = 530; // ms

// A shown line as a range of byte offsets into Edit::text. "ab\r\ncd" gives {0, 2} and {4, 2}: the
// break at 2 and 3 belongs to neither.
struct Line {
    int start = 0;
    int length = 0; // without the line break
};

// The selection is the range between anchor and caret, in either order, and is empty when they are
// equal. Both must stay within 0 and text.size(), because replace() and selected() use them
// unchecked.
struct Edit : ControlState {
    std::string text;
    int anchor = 0; // the fixed end of the selection
    int caret = 0;  // the moving end, where the caret is
    int limit = 0;  // 0: the default of the kind
    bool modified = false;
    int scrollX = 0;   // pixels scrolled sideways
    int firstLine = 0; // the top line shown (multi-line)
    bool selecting = false;
    bool caretOn = true;
    int wantedX = -1; // the column Up and Down keep, in pixels
    // Built by layout() in rising order of start, with at least one entry even for empty text;
    // lineOf() and xInLine() depend on both.
    std::vector<Line> lines;
    ScrollInfo shownV{}; // what the window's own vertical bar was last told
};

StateTable<Edit>& edits() {
    static StateTable<Edit> table;
    return table;
}

// One timer serves all edits, since only the focused one shows a caret. Zero means that no timer
// is running.
TimerId& blinkTimer() {
    static TimerId id = 0;
    return id;
}

std::uint32_t styleOf(Window w) {
    return windowStyle(w);
}

bool isMulti(Window w) {
    return styleOf(w) & EditStyle::MultiLine;
}

// Sideways scrolling and wrapping exclude each other: either AutoHScroll or HScroll turns wrapping
// off.
bool wraps(Window w) {
    std::uint32_t s = styleOf(w);
    return (s & EditStyle::MultiLine) && !(s & EditStyle::AutoHScroll) && !(s & Style::HScroll);
}

int limitOf(const Edit& s, Window w) {
    if (s.limit > 0)
        return s.limit;
    return isMulti(w) ? largestLimit : singleLineLimit;
}

// A context of the display with the edit's font, for measuring.
class Measure {
public:
    // Owns its context from here to the destructor, which is why copying is deleted: two owners
    // would delete it twice.
    explicit Measure(const Edit& s) : dc_(createInfoDc()) {
        useFont(s, dc_);
        TextMetrics tm;
        textMetrics(dc_, tm);
        // At least 1, because visibleLines() and indexAt() divide by the height.
        height_ = std::max(tm.height, 1);
    }
    ~Measure() { deleteDc(dc_); }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int width(const char* text, int n) const {
        if (n <= 0)
            return 0;
        int w = 0, h = 0;
        textExtent(dc_, text, n, w, h);
        return w;
    }
    int height() const { return height_; }

private:
    Dc dc_;
    int height_ = 1;
};

// What the edit shows of its text: stars for a password.
std::string shown(const Edit& s, Window w) {
    // One star per byte keeps offsets into the shown string equal to offsets into the text.
    if (styleOf(w) & EditStyle::Password)
        return std::string(s.text.size(), '*');
    return s.text;
}

int textWidthAvailable(Window w) {
    return std::max(clientRect(w).width() - 2 * margin, 1);
}

// Rebuilds the shown lines from nothing: the outer loop takes one hard line at a time, the inner
// one cuts it into pieces that fit the width. A single-line edit is always one line covering the
// whole text.
void layout(Edit& s, Window w) {
    s.lines.clear();
    if (!isMulti(w)) {
        s.lines.push_back(Line{0, static_cast<int>(s.text.size())});
        return;
    }
    const bool wrap = wraps(w);
    const int avail = textWidthAvailable(w);
    Measure m(s);
    const std::string& t = s.text;
    const int n = static_cast<int>(t.size());
    int start = 0;
    while (true) {
        int end = start;
        while (end < n && t[end] != '\r' && t[end] != '\n')
            ++end;
        // [start, end) is one hard line; wrap it into shown lines.
        int lineStart = start;
        while (wrap && end - lineStart > 0 &&
               m.width(t.data() + lineStart, end - lineStart) > avail) {
            // Starts at one character even if that is too wide, so each pass moves forward and the
            // loop ends in the narrowest window.
            int fit = lineStart + 1;
            while (fit < end && m.width(t.data() + lineStart, fit + 1 - lineStart) <= avail)
                ++fit;
            int breakAt = fit;
            // Looks back for the last space that fits and breaks after it, leaving the space on
            // the upper line. With room for five equal characters, "aaa bbb" has fit = 5 and
            // breakAt = 4, giving "aaa " and "bbb". Without a space the word itself is split at
            // fit.
            for (int i = fit; i > lineStart; --i) {
                if (t[i - 1] == ' ') {
                    breakAt = i;
                    break;
                }
            }
            s.lines.push_back(Line{lineStart, breakAt - lineStart});
            lineStart = breakAt;
        }
        s.lines.push_back(Line{lineStart, end - lineStart});
        if (end >= n)
            break;
        // A "\r\n" pair is skipped as one break, a lone '\r' or '\n' as a break of its own.
        start = end + ((t[end] == '\r' && end + 1 < n && t[end + 1] == '\n') ? 2 : 1);
        // Text that ends in a break still gets an empty last line for the caret: "ab\r\n" gives
        // {0, 2} and {4, 0}.
        if (start >= n) {
            s.lines.push_back(Line{n, 0});
            break;
        }
    }
}

// Finds the last line that starts at or before index. An offset where a line wraps therefore
// belongs to the lower line, and one inside a line break to the line before it.
int lineOf(const Edit& s, int index) {
    int line = 0;
    for (int i = 0; i < static_cast<int>(s.lines.size()); ++i) {
        if (s.lines[i].start <= index)
            line = i;
        else
            break;
    }
    return line;
}

int selMin(const Edit& s) {
    return std::min(s.anchor, s.caret);
}

int selMax(const Edit& s) {
    return std::max(s.anchor, s.caret);
}

// Shift to the right for centred or right-aligned text, in single-line edits only. It is 0 once
// the text fills the width, so that from there on scrollX alone decides the position.
int alignOffset(const Edit& s, Window w, const Measure& m) {
    std::uint32_t style = styleOf(w);
    if (isMulti(w) || !(style & (EditStyle::Center | EditStyle::Right)))
        return 0;
    std::string t = shown(s, w);
    int free = textWidthAvailable(w) - m.width(t.data(), static_cast<int>(t.size()));
    if (free <= 0)
        return 0;
    return (style & EditStyle::Center) ? free / 2 : free;
}

// The x of a character position within its line, before scrolling and alignment.
int xInLine(const Edit& s, Window w, const Measure& m, int index) {
    // The index is capped at the line's end, so an offset inside the line break measures as the
    // end of the line. The lines must match the text by now.
    const Line& l = s.lines[lineOf(s, index)];
    std::string t = shown(s, w);
    return m.width(t.data() + l.start, std::min(index, l.start + l.length) - l.start);
}

int topOfText(Window w, const Measure& m) {
    if (isMulti(w))
        return margin - 1;
    return std::max((clientRect(w).height() - m.height()) / 2, 0);
}

int visibleLines(Window w, const Measure& m) {
    return std::max((clientRect(w).height() - margin) / m.height(), 1);
}

// The character position nearest to a client point.
int indexAt(const Edit& s, Window w, Point p) {
    Measure m(s);
    int line = 0;
    if (isMulti(w)) {
        int row = (p.y - topOfText(w, m));
        // Plain division would round -5 / 16 to row 0. Any point above the text counts as row -1
        // instead, so dragging over the top edge reaches the line before the first one shown.
        row = row < 0 ? -1 : row / m.height();
        line = std::clamp(s.firstLine + row, 0, static_cast<int>(s.lines.size()) - 1);
    }
    const Line& l = s.lines[line];
    std::string t = shown(s, w);
    int x = p.x - margin + s.scrollX - alignOffset(s, w, m);
    int best = l.start;
    // The line's start lies at x 0, hence the first distance. Only a strictly smaller distance
    // replaces it, so a point halfway between two positions goes to the left one.
    int bestDistance = std::abs(x);
    for (int i = 1; i <= l.length; ++i) {
        int d = std::abs(m.width(t.data() + l.start, i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = l.start + i;
        }
    }
    return best;
}

void redraw(Window w) {
    invalidateRect(w, nullptr, false);
}

// Changes the scroll offsets only when the caret lies outside the visible part. It reads s.lines,
// so layout() has to come first after a change, and the caller redraws.
void scrollToCaret(Edit& s, Window w) {
    Measure m(s);
    const int avail = textWidthAvailable(w);
    if (!wraps(w)) {
        // The view jumps by a part of the width instead of a pixel at a time, which leaves room to
        // go on typing. With avail 100 and scrollX 0, a caret at 120 gives scrollX 45 and shows at
        // 75; going left it lands a quarter of the way in.
        int x = xInLine(s, w, m, s.caret);
        if (x - s.scrollX < 0)
            s.scrollX = std::max(x - avail / 4, 0);
        else if (x - s.scrollX > avail)
            s.scrollX = x - avail * 3 / 4;
    } else {
        s.scrollX = 0;
    }
    if (isMulti(w)) {
        int line = lineOf(s, s.caret);
        int rows = visibleLines(w, m);
        if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + rows)
            s.firstLine = line - rows + 1;
    }
}

void notify(Window w, int code) {
    notifyParent(w, code);
}

// Keeps what an insertion may add: the case the style asks for, one line in a single-line
// edit, and no more than the limit leaves room for. Answers whether it was cut short.
bool fitInsertion(const Edit& s, Window w, int from, int to, std::string& insert) {
    std::uint32_t style = styleOf(w);
    if (!isMulti(w)) {
        // Text after the first break is dropped without counting as cut, so this alone brings no
        // MaxText.
        std::size_t br = insert.find_first_of("\r\n");
        if (br != std::string::npos)
            insert.erase(br);
    }
    for (char& c : insert) {
        auto u = static_cast<unsigned char>(c);
        if (style & EditStyle::UpperCase)
            c = static_cast<char>(std::toupper(u));
        else if (style & EditStyle::LowerCase)
            c = static_cast<char>(std::tolower(u));
    }
    bool cut = false;
    // The replaced range frees its own space: with limit 10, 8 characters and 3 of them replaced,
    // room is 10 - (8 - 3) = 5. Room can be negative, since setText() does not apply the limit,
    // hence the clamp to 0 below.
    long long room = static_cast<long long>(limitOf(s, w)) -
                     (static_cast<long long>(s.text.size()) - (to - from));
    if (room < static_cast<long long>(insert.size())) {
        insert.resize(static_cast<std::size_t>(std::max(room, 0LL)));
        cut = true;
    }
    // A single-line edit that does not scroll takes only what fits in its width.
    if (!isMulti(w) && !(style & EditStyle::AutoHScroll) && !insert.empty()) {
        Measure m(s);
        // Measures the whole text as it would be after the change, and takes characters off the
        // end of the insertion until it fits. The erase keeps the trial text in step with the
        // shortened insertion.
        std::string after = s.text;
        after.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), insert);
        if (style & EditStyle::Password)
            after.assign(after.size(), '*');
        while (!insert.empty() &&
               m.width(after.data(), static_cast<int>(after.size())) > textWidthAvailable(w)) {
            insert.pop_back();
            after.erase(static_cast<std::size_t>(from) + insert.size(), 1);
            cut = true;
        }
    }
    return cut;
}

// Replaces [from, to) with insert; the caret follows the new text. The parent hears of the
// change (Update, then Change) once everything is in place; the edit may be gone after.
void replace(Edit& s, Window w, int from, int to, std::string insert) {
    bool cut = fitInsertion(s, w, from, to, insert);
    // Only an empty range with nothing to insert stops here. If a range was to be replaced and the
    // whole insertion was refused, the range is still removed.
    if (from == to && insert.empty()) {
        if (cut)
            notify(w, EditNote::MaxText);
        return;
    }
    s.text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), insert);
    s.anchor = s.caret = from + static_cast<int>(insert.size());
    s.modified = true;
    s.wantedX = -1;
    // The order matters: scrollToCaret() looks the caret up in the new lines.
    layout(s, w);
    scrollToCaret(s, w);
    redraw(w);
    if (cut)
        notify(w, EditNote::MaxText);
    // The MaxText handler may have destroyed the window and freed s with it. From the first
    // notification on, only w is used, and it is checked before each further one.
    if (!isWindow(w))
        return;
    notify(w, EditNote::Update);
    if (isWindow(w))
        notify(w, EditNote::Change);
}

// Takes the text as given; the limit and the case styles are applied only to insertions. It also
// counts as unmodified, unlike a change through replace().
void setText(Edit& s, Window w, const char* text) {
    s.text = text ? text : "";
    s.anchor = s.caret = 0;
    s.scrollX = 0;
    s.firstLine = 0;
    s.modified = false;
    s.wantedX = -1;
    layout(s, w);
    redraw(w);
    notify(w, EditNote::Update);
    if (isWindow(w))
        notify(w, EditNote::Change);
}

// With extend the anchor stays, so the selection grows or shrinks; without it the anchor joins the
// caret and the selection is dropped.
void moveCaret(Edit& s, Window w, int to, bool extend) {
    to = std::clamp(to, 0, static_cast<int>(s.text.size()));
    s.caret = to;
    if (!extend)
        s.anchor = to;
    scrollToCaret(s, w);
    redraw(w);
}

// One character back or forward; a line break counts as one.
int stepBack(const Edit& s, int i) {
    // In "a\r\nb", a step back from 3 lands on 1, never between the '\r' and the '\n'.
    if (i <= 0)
        return 0;
    if (i >= 2 && s.text[i - 1] == '\n' && s.text[i - 2] == '\r')
        return i - 2;
    return i - 1;
}

int stepForward(const Edit& s, int i) {
    int n = static_cast<int>(s.text.size());
    if (i >= n)
        return n;
    if (s.text[i] == '\r' && i + 1 < n && s.text[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

bool isWordChar(char c) {
    // Anything but white space counts, punctuation included. The cast is needed because
    // std::isspace is undefined for negative char values.
    return !std::isspace(static_cast<unsigned char>(c));
}

// Skips white space first and then the word, so it stops at a word's start: in "one two", 7 goes
// to 4 and 4 goes to 0.
int wordBack(const Edit& s, int i) {
    while (i > 0 && !isWordChar(s.text[i - 1]))
        --i;
    while (i > 0 && isWordChar(s.text[i - 1]))
        --i;
    return i;
}

// Passes the rest of the word and the white space behind it, landing on the next word's start: in
// "one two", 0 goes to 4.
int wordForward(const Edit& s, int i) {
    int n = static_cast<int>(s.text.size());
    while (i < n && isWordChar(s.text[i]))
        ++i;
    while (i < n && !isWordChar(s.text[i]))
        ++i;
    return i;
}

std::string selected(const Edit& s) {
    return s.text.substr(static_cast<std::size_t>(selMin(s)),
                         static_cast<std::size_t>(selMax(s) - selMin(s)));
}

bool readOnly(Window w) {
    return styleOf(w) & EditStyle::ReadOnly;
}

void copy(const Edit& s, Window w) {
    // A password never leaves its edit.
    if (selMin(s) == selMax(s) || (styleOf(w) & EditStyle::Password))
        return;
    if (Backend* b = backend())
        b->setClipboardText(selected(s));
}

void cut(Edit& s, Window w) {
    // Passwords are refused here as well as in copy(); otherwise the text would be deleted without
    // having reached the clipboard.
    if (readOnly(w) || (styleOf(w) & EditStyle::Password) || selMin(s) == selMax(s))
        return;
    // Copying comes first, because replace() collapses the selection and the edit may be gone when
    // it returns.
    copy(s, w);
    replace(s, w, selMin(s), selMax(s), {});
}

void paste(Edit& s, Window w) {
    if (readOnly(w))
        return;
    Backend* b = backend();
    if (!b)
        return;
    std::string text = b->clipboardText();
    if (isMulti(w)) {
        // Lone line feeds become the edit's own line breaks.
        std::string fixed;
        // "a\nb" becomes "a\r\nb", while a "\r\n" already there passes unchanged. A single-line
        // edit skips this, as fitInsertion() keeps only its first line.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                fixed += '\r';
            fixed += text[i];
        }
        text.swap(fixed);
    }
    replace(s, w, selMin(s), selMax(s), text);
}

void clearSelection(Edit& s, Window w) {
    if (readOnly(w) || selMin(s) == selMax(s))
        return;
    replace(s, w, selMin(s), selMax(s), {});
}

void beep() {
    if (Backend* b = backend())
        b->beep(0);
}

// Handles characters after keyboard translation, so the Ctrl shortcuts arrive as control codes.
// Delete and the arrows come as key presses and are handled in pressKey().
void typeChar(Edit& s, Window w, unsigned char c) {
    switch (c) {
    case 3: // Ctrl+C
        copy(s, w);
        return;
    case 22: // Ctrl+V
        paste(s, w);
        return;
    case 24: // Ctrl+X
        cut(s, w);
        return;
    case 8: // Backspace
        if (readOnly(w))
            return;
        // A selection is removed as a whole; without one, stepBack() makes a line break go in one
        // stroke.
        if (selMin(s) != selMax(s))
            replace(s, w, selMin(s), selMax(s), {});
        else if (s.caret > 0)
            replace(s, w, stepBack(s, s.caret), s.caret, {});
        return;
    case '\r':
        if (isMulti(w) && !readOnly(w))
            replace(s, w, selMin(s), selMax(s), "\r\n");
        return;
    case '\t':
        if (isMulti(w) && !readOnly(w))
            replace(s, w, selMin(s), selMax(s), "\t");
        return;
    default:
        break;
    }
    // The remaining control codes are dropped, while bytes from 128 up are inserted as they are.
    if (c < 32 || c == 127 || readOnly(w))
        return;
    if ((styleOf(w) & EditStyle::Number) && !std::isdigit(c)) {
        beep();
        return;
    }
    replace(s, w, selMin(s), selMax(s), std::string(1, static_cast<char>(c)));
}

// Moves by shown lines, to the position nearest to the wanted column. That column is measured on
// the first move and kept through the following ones, so passing a short line does not lose it.
void verticalMove(Edit& s, Window w, int lines, bool extend) {
    Measure m(s);
    int line = lineOf(s, s.caret);
    if (s.wantedX < 0)
        s.wantedX = xInLine(s, w, m, s.caret);
    int target = std::clamp(line + lines, 0, static_cast<int>(s.lines.size()) - 1);
    const Line& l = s.lines[target];
    std::string t = shown(s, w);
    // The line's start has x 0, so its distance from the wanted column is the column itself.
    int best = l.start, bestDistance = s.wantedX;
    for (int i = 1; i <= l.length; ++i) {
        int d = std::abs(m.width(t.data() + l.start, i) - s.wantedX);
        if (d < bestDistance) {
            bestDistance = d;
            best = l.start + i;
        }
    }
    int keep = s.wantedX;
    moveCaret(s, w, best, extend);
    s.wantedX = keep;
}

void pressKey(Edit& s, Window w, WParam vk) {
    const bool shift = plat::keyDown(Key::Shift);
    const bool ctrl = plat::keyDown(Key::Control);
    const bool multi = isMulti(w);
    const int n = static_cast<int>(s.text.size());
    // Any other key ends a run of vertical moves, and the next one measures its column afresh.
    if (vk != Key::Up && vk != Key::Down && vk != Key::Prior && vk != Key::Next)
        s.wantedX = -1;
    switch (vk) {
    case Key::Left:
        // Without Shift, a selection first collapses to its edge instead of moving the caret a
        // step: with 2 to 5 selected, Left goes to 2 and Right to 5.
        if (!shift && selMin(s) != selMax(s))
            moveCaret(s, w, selMin(s), false);
        else
            moveCaret(s, w, ctrl ? wordBack(s, s.caret) : stepBack(s, s.caret), shift);
        break;
    case Key::Right:
        if (!shift && selMin(s) != selMax(s))
            moveCaret(s, w, selMax(s), false);
        else
            moveCaret(s, w, ctrl ? wordForward(s, s.caret) : stepForward(s, s.caret), shift);
        break;
    case Key::Up:
    case Key::Down:
        // With only one line, Up and Down step by one character, like Left and Right.
        if (multi)
            verticalMove(s, w, vk == Key::Up ? -1 : 1, shift);
        else
            moveCaret(s, w, vk == Key::Up ? stepBack(s, s.caret) : stepForward(s, s.caret), shift);
        break;
    case Key::Prior:
    case Key::Next:
        if (multi) {
            Measure m(s);
            int rows = visibleLines(w, m);
            verticalMove(s, w, vk == Key::Prior ? -rows : rows, shift);
        }
        break;
    case Key::Home:
        // Start of the shown line, which in a wrapped paragraph is not the paragraph's start; with
        // Ctrl, start of the text.
        moveCaret(s, w, ctrl ? 0 : s.lines[lineOf(s, s.caret)].start, shift);
        break;
    case Key::End: {
        const Line& l = s.lines[lineOf(s, s.caret)];
        moveCaret(s, w, ctrl ? n : l.start + l.length, shift);
        break;
    }
    case Key::Delete:
        if (shift) {
            cut(s, w);
        } else if (!readOnly(w)) {
            if (selMin(s) != selMax(s))
                replace(s, w, selMin(s), selMax(s), {});
            else if (s.caret < n)
                replace(s, w, s.caret, stepForward(s, s.caret), {});
        }
        break;
    case Key::Insert:
        if (ctrl)
            copy(s, w);
        else if (shift)
            paste(s, w);
        break;
    default:
        break;
    }
}

void blink(TimerId, Ticks) {
    // The focused window is looked up at each tick instead of being remembered, so a tick that
    // comes when the focus is not on an edit finds no state and does nothing.
    Window f = focusWindow();
    if (Edit* s = edits().get(f)) {
        s->caretOn = !s->caretOn;
        redraw(f);
    }
}

void startBlink() {
    // A second call leaves the running timer alone, so its id is never overwritten and lost.
    if (!blinkTimer())
        blinkTimer() = setTimer(caretBlink, &blink);
}

void stopBlink() {
    if (blinkTimer()) {
        killTimer(blinkTimer());
        blinkTimer() = 0;
    }
}

// Draws part [from, to) of a line at x, selected or not; answers the x after it.
int drawRun(Dc dc, const std::string& t, int from, int to, int x, int y, bool selectedRun,
            const Measure& m) {
    if (to <= from)
        return x;
    // The dc may carry colours chosen by the parent, so they are saved and put back for the next
    // run.
    ColorRef text = textColor(dc), back = bkColor(dc);
    BkMode mode = bkMode(dc);
    if (selectedRun) {
        setTextColor(dc, sysColorBgr(SysColorIndex::HighlightText));
        setBkColor(dc, sysColorBgr(SysColorIndex::Highlight));
        setBkMode(dc, BkMode::Opaque);
    } else {
        // Unselected text lets the brush already filled in show through.
        setBkMode(dc, BkMode::Transparent);
    }
    textOut(dc, x, y, t.data() + from, to - from);
    setTextColor(dc, text);
    setBkColor(dc, back);
    setBkMode(dc, mode);
    return x + m.width(t.data() + from, to - from);
}

void paint(Edit& s, Window w) {
    paintControl(w, [&](Dc dc, Rect r) {
        useFont(s, dc);
        const bool plain = isWindowEnabled(w) && !readOnly(w);
        // Disabled and read-only edits ask for colours with the message static controls use, and
        // default to the button face.
        Gdi brush = plain ? controlColors(w, dc, Msg::CtlColorEdit, SysColorIndex::Window)
                          : controlColors(w, dc, Msg::CtlColorStatic, SysColorIndex::BtnFace);
        fillRect(dc, r, brush);
        Measure m(s);
        const std::string t = shown(s, w);
        const bool focused = focusWindow() == w;
        const bool showSelection = focused || (styleOf(w) & EditStyle::NoHideSel);
        // A hidden selection becomes 0 to 0. Clamped to a line, both ends fall on its start, so
        // the line is drawn as one unselected run.
        const int lo = showSelection ? selMin(s) : 0, hi = showSelection ? selMax(s) : 0;
        const int top = topOfText(w, m);
        const int x0 = margin - s.scrollX + alignOffset(s, w, m);
        // One row more than fits entirely, so that a partly visible line at the bottom is drawn
        // too.
        const int rows = isMulti(w) ? visibleLines(w, m) + 1 : 1;
        for (int i = 0; i < rows; ++i) {
            int index = s.firstLine + i;
            if (index >= static_cast<int>(s.lines.size()))
                break;
            const Line& l = s.lines[index];
            int y = top + i * m.height();
            int a = l.start, b = l.start + l.length;
            int x = x0;
            // Three runs: before, inside and after the selection, each starting at the x where the
            // last ended. For a line from 10 to 20 and a selection from 15 to 30 they are 10 to
            // 15, 15 to 20 and an empty one.
            x = drawRun(dc, t, a, std::clamp(lo, a, b), x, y, false, m);
            x = drawRun(dc, t, std::clamp(lo, a, b), std::clamp(hi, a, b), x, y, true, m);
            drawRun(dc, t, std::clamp(hi, a, b), b, x, y, false, m);
        }
        if (focused && s.caretOn) {
            // The row is relative to the top line; a caret scrolled out above or below is not
            // drawn.
            int line = lineOf(s, s.caret) - s.firstLine;
            if (line >= 0 && line < rows) {
                int x = x0 + xInLine(s, w, m, s.caret);
                int y = top + line * m.height();
                Rect caret{x, y, x + 1, y + m.height()};
                fillRect(dc, caret, sysColorBrush(SysColorIndex::WindowText));
            }
        }
    });
}

LResult getLine(const Edit& s, WParam line, LParam buffer) {
    if (!buffer || line >= s.lines.size())
        return 0;
    auto* out = reinterpret_cast<char*>(buffer);
    // The caller puts the buffer's size in its first two bytes. It must be read before the text
    // overwrites it, and memcpy makes no demand on alignment. No terminating zero is written; the
    // result is the number of characters copied.
    std::uint16_t size = 0;
    std::memcpy(&size, out, sizeof size);
    const Line& l = s.lines[line];
    int n = std::min<int>(l.length, size);
    std::memcpy(out, s.text.data() + l.start, static_cast<std::size_t>(n));
    return n;
}

void scrollLines(Edit& s, Window w, int lines, int columns) {
    if (isMulti(w)) {
        // The limit is the last line itself, so scrolling can bring it up to the top row.
        int last = std::max(static_cast<int>(s.lines.size()) - 1, 0);
        s.firstLine = std::clamp(s.firstLine + lines, 0, last);
    }
    if (!wraps(w)) {
        Measure m(s);
        // A column is the width of "x" in the edit's font. There is a lower bound of 0 but none on
        // the right.
        s.scrollX = std::max(s.scrollX + columns * std::max(m.width("x", 1), 1), 0);
    }
    redraw(w);
}

LResult handle(Edit& s, Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult out = 0;
    if (fontMessage(s, w, m, wp, lp, out)) {
        // A new font changes the widths, so the wrapped lines have to be found again.
        if (m == Msg::SetFont)
            layout(s, w);
        return out;
    }
    // Taken before the message is handled, so it is out of date once a case changes the text.
    const int n = static_cast<int>(s.text.size());
    switch (m) {
    case Msg::NcCreate: {
        LResult r = defWindowProc(w, m, wp, lp);
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        // The first text comes from the creation data and is set directly, without notifying the
        // parent.
        s.text = info && info->params ? info->params->title : "";
        layout(s, w);
        return r;
    }
    case Msg::Size:
        // A new width can move the wraps and with them the caret's line, so the lines are rebuilt
        // before scrolling.
        layout(s, w);
        scrollToCaret(s, w);
        return 0;
    case Msg::Paint:
        paint(s, w);
        return 0;
    case Msg::EraseBkgnd:
        // Reports the background as done, since paint() fills the whole client area itself;
        // erasing first would only flicker.
        return 1;
    case Msg::GetDlgCode:
        // A multi-line edit also claims keys such as Enter and Tab, which a dialog would otherwise
        // use for itself.
        return DlgCode::WantChars | DlgCode::HasSetSel | DlgCode::WantArrows |
               (isMulti(w) ? DlgCode::WantAllKeys : 0);
    case Msg::SetText:
        setText(s, w, reinterpret_cast<const char*>(lp));
        return 1;
    case Msg::GetText: {
        if (wp == 0 || !lp)
            return 0;
        // wParam counts the terminating zero: for ten characters and wParam 5, four are copied, a
        // zero is added and 4 is returned.
        std::size_t k = std::min<std::size_t>(s.text.size(), wp - 1);
        std::memcpy(reinterpret_cast<char*>(lp), s.text.data(), k);
        reinterpret_cast<char*>(lp)[k] = '\0';
        return static_cast<LResult>(k);
    }
    case Msg::GetTextLength:
        return n;
    case Msg::Char:
        typeChar(s, w, static_cast<unsigned char>(wp & 0xFF));
        return 0;
    case Msg::KeyDown:
        pressKey(s, w, wp);
        return 0;
    case Msg::LButtonDown: {
        if (focusWindow() != w)
            setFocus(w);
        // setFocus() runs handlers of other windows and of the parent, which may destroy this
        // edit. The state is looked up again, and s is not used from here on.
        Edit* live = edits().get(w);
        if (!live)
            return 0;
        moveCaret(*live, w, indexAt(*live, w, unpackPoint(lp)), (wp & MouseKey::Shift) != 0);
        live->selecting = true;
        // Capture keeps mouse moves coming while the drag is outside the window.
        setCapture(w);
        return 0;
    }
    case Msg::MouseMove:
        if (s.selecting)
            moveCaret(s, w, indexAt(s, w, unpackPoint(lp)), true);
        return 0;
    case Msg::LButtonUp:
        if (s.selecting) {
            // Cleared first, so the drag is already over if releasing the capture sends
            // CaptureChanged.
            s.selecting = false;
            if (captureWindow() == w)
                releaseCapture();
        }
        return 0;
    case Msg::CaptureChanged:
        // lParam names the window that gains the capture; if it is another one, the drag ends
        // without a button release.
        if (reinterpret_cast<Window>(lp) != w)
            s.selecting = false;
        return 0;
    case Msg::LButtonDblClk: {
        // Widens the clicked position to the word around it: in "one two", position 5 selects 4 to
        // 7.
        int at = indexAt(s, w, unpackPoint(lp));
        int from = at, to = at;
        while (from > 0 && isWordChar(s.text[from - 1]))
            --from;
        while (to < n && isWordChar(s.text[to]))
            ++to;
        s.anchor = from;
        moveCaret(s, w, to, true);
        return 0;
    }
    case Msg::SetFocus:
        // Shows the caret at once instead of waiting for the next blink.
        s.caretOn = true;
        startBlink();
        redraw(w);
        notify(w, EditNote::SetFocus);
        return 0;
    case Msg::KillFocus:
        stopBlink();
        s.selecting = false;
        // Repaints to remove the caret and, without NoHideSel, the selection.
        redraw(w);
        notify(w, EditNote::KillFocus);
        return 0;
    case Msg::Enable:
        redraw(w);
        return 0;
    case Msg::VScroll:
    case Msg::HScroll: {
        Measure me(s);
        // A page is the number of visible lines vertically, and eight columns sideways.
        int page = m == Msg::VScroll ? visibleLines(w, me) : 8;
        int step = 0;
        switch (wp & 0xFFFF) {
        case 0: // line up or left
            step = -1;
            break;
        case 1:
            step = 1;
            break;
        case 2:
            step = -page;
            break;
        case 3:
            step = page;
            break;
        case 4: // thumb position
        case 5: // thumb track
            if (m == Msg::VScroll)
                step = static_cast<int>((wp >> 16) & 0xFFFF) - s.firstLine;
            break;
        default:
            break;
        }
        if (m == Msg::VScroll)
            scrollLines(s, w, step, 0);
        else
            scrollLines(s, w, 0, step);
        return 0;
    }
    case Msg::Cut:
        cut(s, w);
        return 0;
    case Msg::Copy:
        copy(s, w);
        return 0;
    case Msg::Paste:
        paste(s, w);
        return 0;
    case Msg::Clear:
        clearSelection(s, w);
        return 0;
    case EditMsg::GetSel: {
        auto lo = static_cast<std::uint32_t>(selMin(s)), hi = static_cast<std::uint32_t>(selMax(s));
        // The two pointers get full 32-bit offsets. The return value has 16 bits for each, so
        // larger ones are held at 0xFFFF; 3 to 7 is returned as 0x00070003.
        if (wp)
            *reinterpret_cast<std::uint32_t*>(wp) = lo;
        if (lp)
            *reinterpret_cast<std::uint32_t*>(lp) = hi;
        return static_cast<LResult>(std::min(lo, 0xFFFFu) | std::min(hi, 0xFFFFu) << 16);
    }
    case EditMsg::SetSel: {
        auto start = static_cast<int>(static_cast<std::intptr_t>(wp));
        auto end = static_cast<int>(lp);
        // A start of -1 drops the selection and leaves the caret in place. A negative end means
        // the end of the text, so 0 and -1 select everything. A start beyond the end is kept in
        // that order, with the caret at the lower offset.
        if (start == -1) {
            s.anchor = s.caret;
        } else {
            if (end < 0 || end > n)
                end = n;
            s.anchor = std::clamp(start, 0, n);
            s.caret = std::clamp(end, 0, n);
            scrollToCaret(s, w);
        }
        redraw(w);
        return 0;
    }
    case EditMsg::ReplaceSel:
        // The read-only style is not consulted here; it holds back the user's editing, not the
        // program's.
        replace(s, w, selMin(s), selMax(s), lp ? reinterpret_cast<const char*>(lp) : "");
        return 0;
    case EditMsg::GetModify:
        return s.modified ? 1 : 0;
    case EditMsg::SetModify:
        s.modified = wp != 0;
        return 0;
    case EditMsg::GetLineCount:
        return static_cast<LResult>(s.lines.size());
    case EditMsg::LineIndex: {
        auto line = static_cast<std::intptr_t>(wp);
        // -1 asks for the line with the caret; a line that does not exist is answered with -1.
        if (line == -1)
            line = lineOf(s, s.caret);
        if (line < 0 || line >= static_cast<std::intptr_t>(s.lines.size()))
            return -1;
        return s.lines[static_cast<std::size_t>(line)].start;
    }
    case EditMsg::LineLength: {
        // wParam is a character offset, not a line number; the answer is the length of the shown
        // line that holds it.
        auto at = static_cast<std::intptr_t>(wp);
        if (at == -1)
            at = s.caret;
        if (at < 0 || at > n)
            return 0;
        return s.lines[lineOf(s, static_cast<int>(at))].length;
    }
    case EditMsg::LineFromChar: {
        auto at = static_cast<std::intptr_t>(wp);
        if (at == -1)
            at = s.caret;
        return lineOf(s, static_cast<int>(std::clamp<std::intptr_t>(at, 0, n)));
    }
    case EditMsg::GetLine:
        return getLine(s, wp, lp);
    case EditMsg::LimitText:
        // Zero asks for the largest limit, even in a single-line edit. It is stored as that number
        // because 0 in s.limit stands for the default of the kind.
        s.limit = wp == 0 ? largestLimit : static_cast<int>(std::min<WParam>(wp, largestLimit));
        return 0;
    case EditMsg::ScrollCaret:
        scrollToCaret(s, w);
        redraw(w);
        return 1;
    case EditMsg::LineScroll:
        // Lines come in lParam and columns in wParam; both may be negative, which scrolls back.
        scrollLines(s, w, static_cast<int>(lp), static_cast<int>(static_cast<std::intptr_t>(wp)));
        return 1;
    case EditMsg::GetFirstVisibleLine:
        return s.firstLine;
    case EditMsg::SetReadOnly: {
        std::uint32_t style = styleOf(w);
        style = wp ? style | EditStyle::ReadOnly : style & ~EditStyle::ReadOnly;
        // The flag is kept in the window's style, where readOnly() reads it at each use. The
        // redraw is needed because the background depends on it.
        setWindowLong(w, WindowLong::Style, static_cast<std::intptr_t>(style));
        redraw(w);
        return 1;
    }
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

// A multi-line edit's own vertical bar follows its lines and its top line.
void syncBar(Edit& s, Window w) {
    // Called after a message has been handled, so the cases that change lines or firstLine need
    // not update the bar themselves.
    if (!isMulti(w) || !(styleOf(w) & Style::VScroll) || s.lines.empty())
        return;
    Measure m(s);
    ScrollInfo next{ScrollMask::Range | ScrollMask::Page | ScrollMask::Pos,
                    0,
                    static_cast<int>(s.lines.size()) - 1,
                    static_cast<unsigned>(visibleLines(w, m)),
                    s.firstLine,
                    0};
    // shownV.mask is zero until the bar has been set once, so the first call always goes through.
    // Later ones stop here unless the line count, page or top line differs.
    if (s.shownV.mask && next.max == s.shownV.max && next.page == s.shownV.page &&
        next.pos == s.shownV.pos)
        return;
    // Recorded before the call, so that if setScrollInfo() leads back into editProc(), the inner
    // syncBar() finds nothing new and stops.
    s.shownV = next;
    setScrollInfo(w, ScrollBarKind::Vert, next, true);
}

LResult editProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    // The blink timer is shared and outlives the window's state, so an edit destroyed while
    // focused has to stop it here.
    if (m == Msg::NcDestroy && focusWindow() == w)
        stopBlink();
    LResult r = runControl(edits(), w, m, wp, lp, &handle);
    if (m != Msg::NcDestroy && m != Msg::Paint && m != Msg::NcCreate) {
        // Looked up again because handling the message may have destroyed the edit.
        if (Edit* s = edits().get(w))
            syncBar(*s, w);
    }
    return r;
}

} // namespace plat::wm::controls
