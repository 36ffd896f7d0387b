/*
 * Creates or wraps native edit controls and turns method calls into edit messages. Two
 * constructors wrap an existing window after zControl has checked its class, and the third
 * translates its flags into style bits for createControl. The methods send one message each
 * through sendTo and convert the answer, except getLine, which needs three. In the other direction
 * convertEdit, entered in the links table during static initialization, maps the control's
 * notification codes to those of this class and passes them to the wrapper.
 */
#include "zEdit.h"

#include <cstring>
#include <vector>

#include "plat/controls.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zNotify.h"
#include "zWindowLinks.h"

namespace {

const bool converterInstalled = [] {
    zWindowLinks::get().convertCommand[zWindowLinks::Edit] = &zEdit::convertEdit;
    return true;
}();

} // namespace

zEdit::zEdit(zWindow* parent, int id) : zControl(parent, id, "Edit") {}

zEdit::zEdit(SYSTEM_INFO_STRUCT* handle) : zControl(handle, "Edit") {}

zEdit::zEdit(zWindow* parent, const zRect& bounds, int id, bool visible, const zString& text,
             bool hScroll, bool autoHScroll, bool vScroll, bool autoVScroll, bool border,
             bool multiline, bool wantReturn, bool noHideSel, bool readOnly, ALIGNMODE align,
             CASEMODE caseMode, bool password) {
    using namespace plat;
    unsigned long style = 0;
    if (hScroll)
        style |= Style::HScroll;
    if (autoHScroll)
        style |= EditStyle::AutoHScroll;
    if (vScroll)
        style |= Style::VScroll;
    if (autoVScroll)
        style |= EditStyle::AutoVScroll;
    if (border)
        style |= Style::Border;
    if (multiline)
        style |= EditStyle::MultiLine;
    if (wantReturn)
        style |= EditStyle::WantReturn;
    if (noHideSel)
        style |= EditStyle::NoHideSel;
    if (readOnly)
        style |= EditStyle::ReadOnly;
    // Left alignment has no bit of its own: any value other than centre or right leaves the style
    // as it is.
    if (align == ALIGN_CENTER)
        style |= EditStyle::Center;
    else if (align == ALIGN_RIGHT)
        style |= EditStyle::Right;
    // The modes exclude one another, so a field limited to digits cannot also force a letter case.
    if (caseMode == CASE_UPPER)
        style |= EditStyle::UpperCase;
    else if (caseMode == CASE_LOWER)
        style |= EditStyle::LowerCase;
    else if (caseMode == CASE_NUMBER)
        style |= EditStyle::Number;
    if (password)
        style |= EditStyle::Password;
    if (visible)
        style |= Style::Visible;
    // The child style is added by createControl. The tab stop is not among the bits set here;
    // setTabStop adds it.
    createControl("Edit", parent, id, bounds, text, style, 0);
}

namespace {

plat::LResult sendTo(zEdit* e, std::uint32_t msg, plat::WParam wp = 0, plat::LParam lp = 0) {
    return plat::sendMessage(reinterpret_cast<plat::Window>(e->getPeer()), msg, wp, lp);
}

// Widens with the sign kept, so that -1, which edit messages use as a special value, arrives as -1
// and not as a large positive number.
plat::WParam index(int i) {
    return static_cast<plat::WParam>(static_cast<std::intptr_t>(i));
}

} // namespace

int zEdit::getLines() {
    return static_cast<int>(sendTo(this, plat::EditMsg::GetLineCount));
}

zString zEdit::getLine(int line) {
    int start = static_cast<int>(sendTo(this, plat::EditMsg::LineIndex, index(line)));
    // LineLength expects a character position, not a line number, so the line's first character is
    // looked up before it.
    int length = static_cast<int>(sendTo(this, plat::EditMsg::LineLength, index(start)));
    if (length <= 0)
        return zString();
    // The buffer's first word tells the control how much it may copy.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1 + sizeof(std::uint16_t), '\0');
    // For a line of 5 characters the buffer has 5 + 1 + 2 = 8 bytes and this word says 6, so the
    // control stays within the buffer.
    auto size = static_cast<std::uint16_t>(length + 1);
    std::memcpy(buffer.data(), &size, sizeof size);
    auto copied = static_cast<unsigned long>(sendTo(this, plat::EditMsg::GetLine, index(line),
                                                    reinterpret_cast<plat::LParam>(buffer.data())));
    // The control does not terminate the copied text, so the length comes from its answer, limited
    // to the length measured before.
    return zString(buffer.data(),
                   std::min<unsigned long>(copied, static_cast<unsigned long>(length)));
}

int zEdit::getLineNumber(int charIndex) {
    return static_cast<int>(sendTo(this, plat::EditMsg::LineFromChar, index(charIndex)));
}

int zEdit::getCharNo(int line) {
    return static_cast<int>(sendTo(this, plat::EditMsg::LineIndex, index(line)));
}

int zEdit::getLineLength(int charIndex) {
    return static_cast<int>(sendTo(this, plat::EditMsg::LineLength, index(charIndex)));
}

void zEdit::clear() {
    sendTo(this, plat::Msg::Clear);
}

void zEdit::copy() {
    sendTo(this, plat::Msg::Copy);
}

void zEdit::cut() {
    sendTo(this, plat::Msg::Cut);
}

void zEdit::paste() {
    sendTo(this, plat::Msg::Paste);
}

void zEdit::setTextLimit(int limit) {
    sendTo(this, plat::EditMsg::LimitText, index(limit));
}

void zEdit::getEditSelection(int& start, int& end) {
    auto r = static_cast<std::uint32_t>(sendTo(this, plat::EditMsg::GetSel));
    // Both ends come packed in one value: 0x00050002 means start 2 and end 5, the end being the
    // position after the last selected character.
    start = static_cast<int>(r & 0xFFFF);
    end = static_cast<int>(r >> 16 & 0xFFFF);
}

void zEdit::setEditSelection(int start, int end) {
    sendTo(this, plat::EditMsg::SetSel, index(start), end);
}

// With nothing selected the text is inserted at the caret. The 0 means that the user cannot undo
// the replacement.
void zEdit::replaceSelection(const zString& text) {
    sendTo(this, plat::EditMsg::ReplaceSel, 0, reinterpret_cast<plat::LParam>(text.c_str()));
}

bool zEdit::isModified() {
    return sendTo(this, plat::EditMsg::GetModify) != 0;
}

void zEdit::modified(bool on) {
    sendTo(this, plat::EditMsg::SetModify, on ? 1 : 0);
}

void zEdit::gotoCaret() {
    sendTo(this, plat::EditMsg::ScrollCaret);
}

void zEdit::scroll(int lines, int columns) {
    // The message takes the columns first and the lines second, the reverse of this method's
    // parameters.
    sendTo(this, plat::EditMsg::LineScroll, index(columns), lines);
}

void zEdit::setReadOnly(bool on) {
    sendTo(this, plat::EditMsg::SetReadOnly, on ? 1 : 0);
}

// False means that the control is null or not an edit control. For an edit control, code is handed
// to mapCode by reference, and the mapped value is what the wrapper receives.
bool zEdit::convertEdit(int& code, SYSTEM_INFO_STRUCT* control) {
    if (!control || !isClass(control, "Edit"))
        return false;
    static const zNotify::CodeMap codes[] = {
        {plat::EditNote::Change, CHANGE},       {plat::EditNote::ErrSpace, ERRSPACE},
        {plat::EditNote::HScroll, HSCROLL},     {plat::EditNote::VScroll, VSCROLL},
        {plat::EditNote::MaxText, MAXTEXT},     {plat::EditNote::Update, UPDATE},
        {plat::EditNote::KillFocus, KILLFOCUS}, {plat::EditNote::SetFocus, SETFOCUS},
    };
    // A notification that mapCode does not translate ends here with true and is not passed to the
    // wrapper.
    if (!zNotify::mapCode(codes, code))
        return true;
    return zNotify::toWrapper(control, code);
}
