// The control classes and what their procedures share.
#include "wm/controls/control.h"

#include "names.h"
#include "plat/input.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"

namespace plat::wm::controls {

// Finds one of the layer's own control classes by name and gives the control procedures the steps
// they share. A lookup ignores case and answers a filled WindowClass, or nothing for an unknown
// name. The remaining functions are called by a control's procedure with its own window: they
// store and select its font, set up its colours, and report to its parent. Reports go through
// sendMessage, so the parent's handler runs before the control continues.
std::optional<WindowClass> controlClass(const std::string& name) {
    struct Kind {
        const char* name;
        WindowProc proc;
        std::uint32_t style;
        SystemCursor cursor;
    };
    // "listbox" and "ComboLBox" share listBoxProc, so a change there reaches both classes.
    static const Kind kinds[] = {
        {"button", &buttonProc, ClassStyle::DblClks, SystemCursor::Arrow},
        {"static", &staticProc, ClassStyle::DblClks, SystemCursor::Arrow},
        {"edit", &editProc, ClassStyle::DblClks, SystemCursor::IBeam},
        {"listbox", &listBoxProc, ClassStyle::DblClks, SystemCursor::Arrow},
        {"combobox", &comboBoxProc, ClassStyle::DblClks, SystemCursor::Arrow},
        {"ComboLBox", &listBoxProc, ClassStyle::DblClks, SystemCursor::Arrow},
        {"scrollbar", &scrollBarProc, ClassStyle::DblClks, SystemCursor::Arrow},
    };
    for (const Kind& k : kinds) {
        if (!detail::equalNoCase(name, k.name))
            continue;
        WindowClass c;
        c.name = k.name;
        c.style = k.style | ClassStyle::GlobalClass;
        c.proc = k.proc;
        c.cursor = loadCursor(k.cursor);
        return c;
    }
    return std::nullopt;
}

bool fontMessage(ControlState& s, Window w, std::uint32_t m, WParam wp, LParam lp, LResult& out) {
    if (m == Msg::SetFont) {
        // Only the handle is kept; nothing here deletes the font, which stays with whoever set it.
        s.font = reinterpret_cast<Gdi>(wp);
        if (lp)
            invalidateWindow(w);
        out = 0;
        return true;
    }
    if (m == Msg::GetFont) {
        out = reinterpret_cast<LResult>(s.font);
        return true;
    }
    return false;
}

void useFont(const ControlState& s, Dc dc) {
    // The stored handle may no longer name a font by the time it is used, so its type is checked
    // at each use and the system font stands in.
    Gdi font =
        s.font && objectType(s.font) == ObjType::Font ? s.font : stockObject(Stock::SystemFont);
    selectObject(dc, font);
}

Gdi controlColors(Window control, Dc dc, std::uint32_t message, int background) {
    // The defaults go on dc before the parent is asked, so that colours the parent sets on the
    // same dc win.
    setTextColor(dc, sysColorBgr(isWindowEnabled(control) ? SysColorIndex::WindowText
                                                          : SysColorIndex::GrayText));
    setBkColor(dc, sysColorBgr(background));
    setBkMode(dc, BkMode::Opaque);
    Gdi brush = nullptr;
    if (Window parent = parentWindow(control))
        brush = reinterpret_cast<Gdi>(sendMessage(parent, message, reinterpret_cast<WParam>(dc),
                                                  reinterpret_cast<LParam>(control)));
    // Having no parent also ends here, since brush is then still null.
    if (!brush || objectType(brush) != ObjType::Brush)
        brush = sysColorBrush(background);
    return brush;
}

void notifyParent(Window control, int code) {
    if (Window parent = parentWindow(control))
        sendMessage(parent, Msg::Command, makeWParam(dlgCtrlId(control), code),
                    reinterpret_cast<LParam>(control));
}

void ownerDraw(Window control, Dc dc, std::uint32_t controlType, std::uint32_t itemState) {
    Window parent = parentWindow(control);
    if (!parent)
        return;
    // The item lives on this stack frame, so the parent may use the pointer only while it handles
    // the message.
    DrawItemInfo item;
    item.controlType = controlType;
    item.controlId = static_cast<std::uint32_t>(dlgCtrlId(control));
    item.action = ItemAction::DrawEntire;
    item.state = itemState | (isWindowEnabled(control) ? 0 : ItemState::Disabled) |
                 (focusWindow() == control ? ItemState::Focus : 0);
    item.item = control;
    item.dc = dc;
    item.rect = clientRect(control);
    sendMessage(parent, Msg::DrawItem, item.controlId, reinterpret_cast<LParam>(&item));
}

std::string textOf(Window w) {
    return windowText(w);
}

} // namespace plat::wm::controls
