// The static class: text labels, left, centred or right, and owner-drawn statics.
#include "plat/ownerdraw.h"
#include "wm/controls/control.h"

namespace plat::wm::controls {

namespace {

// Adds nothing to the common control state, but gives the class a state type and table of its own.
struct Static : ControlState {};

StateTable<Static>& statics() {
    static StateTable<Static> table;
    return table;
}

void paint(const Static& s, Window w) {
    paintControl(w, [&](Dc dc, Rect r) {
        useFont(s, dc);
        std::uint32_t style = windowStyle(w);
        std::uint32_t type = style & StaticStyle::TypeMask;
        // An owner-drawn static leaves before the background and text are drawn, so its whole look
        // comes from the owner.
        if (type == StaticStyle::OwnerDraw) {
            ownerDraw(w, dc, OwnerDraw::Static, 0);
            return;
        }
        // Asked for before any drawing, since the handler of the colour message may also set the
        // text colours on this dc.
        Gdi brush = controlColors(w, dc, Msg::CtlColorStatic, SysColorIndex::BtnFace);
        fillRect(dc, r, brush);
        unsigned format = 0;
        switch (type) {
        case StaticStyle::Center:
            format = DrawText::Center | DrawText::WordBreak;
            break;
        case StaticStyle::Right:
            format = DrawText::Right | DrawText::WordBreak;
            break;
        case StaticStyle::Simple:
            format = DrawText::Left | DrawText::SingleLine;
            break;
        default:
            format = DrawText::Left | DrawText::WordBreak;
            break;
        }
        if (style & StaticStyle::NoPrefix)
            format |= DrawText::NoPrefix;
        // DrawText centres vertically only on a single line, so this style drops the word break
        // chosen above. Even a Center or Right label then stays on one line.
        if (style & StaticStyle::CenterImage)
            format = (format & ~DrawText::WordBreak) | DrawText::VCenter | DrawText::SingleLine;
        std::string text = textOf(w);
        // Keeps the letters' background from covering the brush just filled in.
        setBkMode(dc, BkMode::Transparent);
        drawText(dc, text.c_str(), static_cast<int>(text.size()), r, format);
    });
}

LResult handle(Static& s, Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult out = 0;
    if (fontMessage(s, w, m, wp, lp, out))
        return out;
    // Read anew for each message, so changing the style takes effect at once. Without it, clicks
    // are swallowed and the parent hears nothing.
    const bool notify = windowStyle(w) & StaticStyle::Notify;
    switch (m) {
    case Msg::Paint:
        paint(s, w);
        return 0;
    case Msg::EraseBkgnd:
        // paint fills the background itself, or leaves it to the owner, so no separate erase is
        // wanted.
        return 1;
    case Msg::GetDlgCode:
        return DlgCode::Static;
    case Msg::LButtonDown:
        if (notify)
            notifyParent(w, StaticNote::Clicked);
        return 0;
    case Msg::LButtonDblClk:
        if (notify)
            notifyParent(w, StaticNote::DoubleClicked);
        return 0;
    case Msg::SetText:
        // The default procedure stores the text, which must happen before the repaint that reads
        // it back.
        defWindowProc(w, m, wp, lp);
        invalidateRect(w, nullptr, false);
        return 1;
    case Msg::Enable:
        invalidateRect(w, nullptr, false);
        return 0;
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

LResult staticProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    return runControl(statics(), w, m, wp, lp, &handle);
}

} // namespace plat::wm::controls
