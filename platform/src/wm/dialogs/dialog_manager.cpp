// Dialogs from templates: the dialog class, creation in template order, and the modal run.
#include <memory>
#include <unordered_map>

#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/input.h"
#include "plat/module.h"
#include "plat/queue.h"
#include "wm/dialogs/dialog_state.h"
#include "wm/modal_loop.h"

namespace plat {

using wm::dialogs::DialogState;
using wm::dialogs::stateOf;

namespace {

std::unordered_map<Window, std::unique_ptr<DialogState>>& states() {
    static std::unordered_map<Window, std::unique_ptr<DialogState>> table;
    return table;
}

// What NcCreate carries to the dialog class: the procedure takes over from the first message.
struct Creation {
    DialogProc proc;
    bool modal;
};

// Messages whose answer is the procedure's own rather than its MsgResult long.
bool answersDirectly(std::uint32_t m) {
    switch (m) {
    case Msg::InitDialog:
    case Msg::GetDlgCode:
    case Msg::CtlColorDlg:
    case Msg::CtlColorBtn:
    case Msg::CtlColorEdit:
    case Msg::CtlColorListBox:
    case Msg::CtlColorScrollBar:
    case Msg::CtlColorStatic:
        return true;
    default:
        return false;
    }
}

LResult dialogWindowProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    if (m == Msg::NcCreate) {
        const auto* info = reinterpret_cast<const CreateInfo*>(lp);
        const auto* c = static_cast<const Creation*>(info->params->param);
        auto& slot = states()[w];
        slot = std::make_unique<DialogState>();
        slot->modal = c->modal;
        setWindowLong(w, DialogLong::DlgProc, reinterpret_cast<std::intptr_t>(c->proc));
    }
    LResult result = 0;
    bool handled = false;
    if (auto proc = reinterpret_cast<DialogProc>(windowLong(w, DialogLong::DlgProc))) {
        setWindowLong(w, DialogLong::MsgResult, 0);
        if (std::intptr_t answer = proc(w, m, wp, lp)) {
            handled = true;
            result = answersDirectly(m) ? answer : windowLong(w, DialogLong::MsgResult);
        }
    }
    if (!handled)
        result = wm::dialogs::defDialogProc(w, m, wp, lp);
    if (m == Msg::NcDestroy) {
        auto it = states().find(w);
        if (it != states().end()) {
            if (it->second->font)
                deleteObject(it->second->font);
            states().erase(it);
        }
    }
    return result;
}

bool ensureClass() {
    if (classInfo(dialogClassName))
        return true;
    WindowClass cls;
    cls.name = dialogClassName;
    cls.style = ClassStyle::DblClks | ClassStyle::GlobalClass;
    cls.proc = dialogWindowProc;
    cls.windowExtra = 12; // MsgResult, DlgProc, User
    cls.background = sysColorXrgb(SysColor::ButtonFace);
    return registerClass(cls);
}

Gdi templateFont(const DialogResource& t) {
    if (!t.fontFace)
        return nullptr;
    LogFont f;
    // Points at 96 pixels to the inch, as a character height.
    f.height = -static_cast<int>((t.pointSize * 96 + 36) / 72);
    f.faceName = t.fontFace;
    return createFont(f);
}

// The average width of the alphabet and the cell height of the font, as the units' base.
Size measureBaseUnits(Window dialog, Gdi font) {
    Size units{8, 16};
    Dc dc = getDc(dialog);
    if (!dc)
        return units;
    Gdi old = selectObject(dc, font ? font : stockObject(Stock::SystemFont));
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = 0;
    int height = 0;
    TextMetrics tm;
    if (textExtent(dc, alphabet, 52, width, height) && textMetrics(dc, tm)) {
        units.width = (width / 26 + 1) / 2;
        units.height = tm.height;
    }
    if (old)
        selectObject(dc, old);
    releaseDc(dialog, dc);
    return units;
}

Rect toPixels(Size units, int x, int y, int cx, int cy) {
    const int left = x * units.width / 4;
    const int top = y * units.height / 8;
    return Rect{left, top, left + cx * units.width / 4, top + cy * units.height / 8};
}

// Creates the dialog hidden, with its items, and runs InitDialog and the initial focus.
// Null when something failed (the dialog is gone again).
Window makeDialog(Instance module, const DialogResource& t, Window owner, DialogProc proc,
                  LParam param, bool modal) {
    if (!ensureClass())
        return nullptr;
    if (owner)
        owner = topLevelOf(owner);
    Creation creation{proc, modal};
    CreateParams p;
    p.className = dialogClassName;
    p.title = t.title ? t.title : "";
    p.style = (t.style & ~Style::Visible & ~Style::Child) | Style::Popup | Style::ClipSiblings;
    p.exStyle = t.exStyle | ((t.style & DialogStyle::ModalFrame) ? ExStyle::DlgModalFrame : 0);
    p.x = 0;
    p.y = 0;
    p.width = 1;
    p.height = 1;
    p.parent = owner;
    p.instance = module;
    p.param = &creation;
    Window dialog = createWindow(p);
    if (!dialog)
        return nullptr;
    DialogState* s = stateOf(dialog);
    s->font = templateFont(t);
    s->baseUnits = measureBaseUnits(dialog, s->font);

    // The frame around the client size the template asks for, placed over the owner's client
    // area (centred when asked, or when the template gives no place).
    Rect client = toPixels(s->baseUnits, t.x, t.y, t.cx, t.cy);
    Rect outer{0, 0, client.width(), client.height()};
    adjustWindowRect(outer, p.style, false, p.exStyle);
    Rect area = workArea();
    Point at{area.left + client.left, area.top + client.top};
    if (owner) {
        const Point origin = clientToScreen(owner, Point{0, 0});
        at = Point{origin.x + client.left, origin.y + client.top};
    }
    if ((t.style & DialogStyle::Center) || (t.x == 0 && t.y == 0)) {
        const Rect over = owner ? windowRect(owner) : area;
        at = Point{over.left + (over.width() - outer.width()) / 2,
                   over.top + (over.height() - outer.height()) / 2};
    }
    setWindowPos(dialog, nullptr, at.x + outer.left, at.y + outer.top, outer.width(),
                 outer.height(), Swp::NoZOrder | Swp::NoActivate);
    sendMessage(dialog, Msg::Reposition, 0, 0);

    for (const DialogItemResource& item : t.items) {
        CreateParams ip;
        ip.className = item.className ? item.className : "";
        ip.title = item.text ? item.text : "";
        ip.style = item.style | Style::Child;
        ip.exStyle = item.exStyle;
        const Rect r = toPixels(s->baseUnits, item.x, item.y, item.cx, item.cy);
        ip.x = r.left;
        ip.y = r.top;
        ip.width = r.width();
        ip.height = r.height();
        ip.parent = dialog;
        ip.id = item.id;
        ip.instance = module;
        Window w = createWindow(ip);
        if (!w) {
            const Error e = lastError();
            destroyWindow(dialog);
            setLastError(e);
            return nullptr;
        }
        if (s->font)
            sendMessage(w, Msg::SetFont, reinterpret_cast<WParam>(s->font), 0);
        if (s->defId == 0 && (wm::dialogs::dlgCodeOf(w, nullptr) & DlgCode::DefPushButton))
            s->defId = item.id;
    }

    Window first = wm::dialogs::firstTabItem(dialog);
    const LResult setFocusAnswer =
        sendMessage(dialog, Msg::InitDialog, reinterpret_cast<WParam>(first), param);
    if (!isWindow(dialog)) {
        setLastError(Error::InvalidWindowHandle);
        return nullptr;
    }
    if (setFocusAnswer) {
        // The procedure may have changed the items; the first tab stop is asked again.
        s->focus = wm::dialogs::firstTabItem(dialog);
        // A dialog that showed itself during InitDialog was activated before it knew its
        // focus: it takes it now, or its keys would reach no window.
        const Window focus = focusWindow();
        if (s->focus && isWindowVisible(dialog) && activeWindow() == dialog &&
            (!focus || topLevelOf(focus) != dialog))
            wm::dialogs::focusItem(dialog, s->focus);
    }
    return dialog;
}

// Shows a dialog and gives it the initial focus, then lets it speak up through GetDefId.
void showDialog(Window dialog) {
    showWindow(dialog, Show::Normal);
    if (!isWindow(dialog))
        return;
    setActiveWindow(dialog);
    if (DialogState* s = stateOf(dialog); s && s->focus && isWindow(s->focus))
        wm::dialogs::focusItem(dialog, s->focus);
    if (isWindow(dialog))
        sendMessage(dialog, Msg::GetDefId, 0, 0);
}

} // namespace

namespace wm::dialogs {

DialogState* stateOf(Window dialog) {
    auto it = states().find(dialog);
    return it == states().end() || !isWindow(dialog) ? nullptr : it->second.get();
}

} // namespace wm::dialogs

Window createDialog(Instance module, const DialogResource& t, Window owner, DialogProc proc,
                    LParam param) {
    Window dialog = makeDialog(module, t, owner, proc, param, false);
    if (!dialog)
        return nullptr;
    if (t.style & Style::Visible)
        showDialog(dialog);
    return isWindow(dialog) ? dialog : nullptr;
}

Window createDialog(Instance module, std::uint16_t templateId, Window owner, DialogProc proc,
                    LParam param) {
    const DialogResource* t =
        findDialog(static_cast<Module>(const_cast<void*>(module)), templateId);
    if (!t) {
        return nullptr;
    }
    return createDialog(module, *t, owner, proc, param);
}

std::intptr_t dialogBox(Instance module, const DialogResource& t, Window owner, DialogProc proc,
                        LParam param) {
    if (owner)
        owner = topLevelOf(owner);
    Window dialog = makeDialog(module, t, owner, proc, param, true);
    if (!dialog)
        return -1;
    DialogState* s = stateOf(dialog);
    wm::ModalOptions options;
    options.window = dialog;
    options.owner = owner;
    options.disableOwner = owner != nullptr;
    options.idleSource = wm::IdleSource::Dialog;
    std::intptr_t code = -1;
    {
        wm::ModalLoop loop(options);
        // Ended already by InitDialog: the dialog never shows.
        if (!s->ended)
            showDialog(dialog);
        if (isWindow(dialog) && !s->ended) {
            loop.run([&](const Message& m) {
                // A message taken after the dialog ended (one posted by the handler that ended
                // it, say) is still delivered, then the loop ends.
                if (s->ended) {
                    translateMessage(m);
                    dispatchMessage(m);
                    return wm::ModalStep::End;
                }
                if (!isDialogMessage(dialog, m)) {
                    translateMessage(m);
                    dispatchMessage(m);
                }
                // A handler that ended the dialog from inside a nested pump may have had the
                // wake-up eaten there: one more makes sure the loop comes round.
                if (isWindow(dialog) && s->ended)
                    postMessage(dialog, Msg::Null, 0, 0);
                return wm::ModalStep::Handled;
            });
        }
        if (isWindow(dialog) && s->ended)
            code = s->endCode;
        // The owner is enabled again (leaving the loop) before the dialog goes, so that the
        // activation passes to it.
    }
    if (isWindow(dialog))
        destroyWindow(dialog);
    return code;
}

std::intptr_t dialogBox(Instance module, std::uint16_t templateId, Window owner, DialogProc proc,
                        LParam param) {
    const DialogResource* t =
        findDialog(static_cast<Module>(const_cast<void*>(module)), templateId);
    if (!t) {
        return -1;
    }
    return dialogBox(module, *t, owner, proc, param);
}

bool endDialog(Window dialog, std::intptr_t code) {
    DialogState* s = wm::dialogs::stateOf(dialog);
    if (!s) {
        setLastError(Error::InvalidWindowHandle);
        return false;
    }
    s->ended = true;
    s->endCode = code;
    if (s->modal)
        postMessage(dialog, Msg::Null, 0, 0);
    else
        showWindow(dialog, false);
    return true;
}

bool isDialog(Window window) {
    return wm::dialogs::stateOf(window) != nullptr;
}

Size dialogBaseUnits(Window dialog) {
    DialogState* s = wm::dialogs::stateOf(dialog);
    return s ? s->baseUnits : Size{8, 16};
}

bool mapDialogRect(Window dialog, Rect& r) {
    DialogState* s = wm::dialogs::stateOf(dialog);
    if (!s)
        return false;
    r = toPixels(s->baseUnits, r.left, r.top, r.width(), r.height());
    return true;
}

void resetDialogs() {
    std::vector<Window> live;
    for (auto& [w, s] : states())
        live.push_back(w);
    for (Window w : live)
        if (isWindow(w))
            destroyWindow(w);
    for (auto& [w, s] : states())
        if (s->font)
            deleteObject(s->font);
    states().clear();
}

} // namespace plat
