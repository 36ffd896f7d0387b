/*
 * Wraps native child controls in objects and routes their window messages through them. Attaching
 * replaces a control's window procedure, keeps the old one and enters the wrapper in
 * zControlRegistry. From then on zControlProc looks the wrapper up by handle, offers it the
 * message through process and passes what is left unhandled to the kept procedure. New controls
 * take the same path, since createControl makes the window and then attaches to it. Owner-draw
 * requests come in through a parent and are sent on to the wrapper with the matching id, whose
 * virtual methods draw or measure.
 */
#include "zControl.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "plat/controls.h"
#include "plat/input.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zControlRegistry.h"
#include "zCreateInfo.h"
#include "zError.h"
#include "zFont.h"
#include "zGraphics.h"
#include "zModule.h"
#include "zPalette.h"
#include "zWindowLinks.h"

namespace {

// Carries a request for colours from a dialog to a wrapped control. zDialog.cpp defines the same
// number and sends it, so the two values must stay equal.
constexpr std::uint32_t reflectedColor = 0xB001;

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

SYSTEM_INFO_STRUCT* opaque(plat::Window w) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(w);
}

// The module instance used for registering classes and creating controls; null while there is no
// module object to ask.
SYSTEM_INFO_STRUCT* libraryInstance() {
    const zModule* pellan = zModule::getPellan();
    return pellan ? pellan->getInstance() : nullptr;
}

plat::WindowProc procOf(void (*p)()) {
    return reinterpret_cast<plat::WindowProc>(p);
}

// Every wrapped control's procedure: its wrapper first, then the control's own procedure.
plat::LResult zControlProc(plat::Window w, std::uint32_t msg, plat::WParam wp, plat::LParam lp) {
    zControl* control = zControl::findCWindow(opaque(w));
    if (!control)
        return 0;
    // Read before process runs, because process deletes the wrapper at NcDestroy and nothing may
    // be taken from it afterwards.
    plat::WindowProc own = procOf(control->getOrigProc());
    unsigned long result = 0;
    if (control->process(static_cast<int>(msg), wp, static_cast<unsigned long>(lp), result))
        return static_cast<plat::LResult>(result);
    return own ? plat::callWindowProc(own, w, msg, wp, lp) : 0;
}

// The procedure of the classes made by registerControlClass. It only does default processing, so a
// control of such a class gets its behaviour from the wrapper attached to it.
plat::LResult genericControlProc(plat::Window w, std::uint32_t msg, plat::WParam wp,
                                 plat::LParam lp) {
    return plat::defWindowProc(w, msg, wp, lp);
}

bool g_genericRegistered = false;

// Fills in the control entries of the links table during static initialization, so that code
// holding only the table can find and draw controls without naming zControl.
const bool linksInstalled = [] {
    zWindowLinks& links = zWindowLinks::get();
    links.controlDraw = [](zWindow* owner, void* item, bool isDraw) {
        return zControl::oDraw(owner, item, isDraw);
    };
    links.controlDrawItem = [](zWindow* owner, void* item, bool isDraw, bool isDelete) {
        return zControl::oDrawItem(owner, item, isDraw, isDelete);
    };
    links.findControl = [](SYSTEM_INFO_STRUCT* h) -> zWindow* { return zControl::findCWindow(h); };
    links.controlById = [](zWindow* parent, int id) { return zControl::findControl(parent, id); };
    links.controlPeer = [](zControl* c) { return c ? c->getPeer() : nullptr; };
    return true;
}();

} // namespace

// ---- Construction ----

zControl::zControl() : zWindow(nullptr) {}

// No class is compared here, but attach still throws for a null handle and for a control that
// already has a wrapper.
zControl::zControl(SYSTEM_INFO_STRUCT* handle) : zWindow(nullptr) {
    attach(handle);
}

zControl::zControl(SYSTEM_INFO_STRUCT* handle, const char* className) : zWindow(nullptr) {
    checkAndAttach(handle, className);
}

// The id is looked up first and a missing control ends in an error that carries the id; only a
// handle that was found goes on to the class check.
zControl::zControl(zWindow* parent, int id, const char* className) : zWindow(nullptr) {
    SYSTEM_INFO_STRUCT* handle = parent ? parent->getControlPeer(id) : nullptr;
    if (!handle)
        throw zError("Control id not found", id, __FILE__, __LINE__);
    checkAndAttach(handle, className);
}

zControl::zControl(zWindow* parent, int id, const zRect& bounds, const zString& text, bool visible)
    : zWindow(nullptr) {
    zString name = getBaseClassName() + "gc";
    // The flag alone would miss a class the window system has dropped since (as a reset of
    // the windows does).
    if (!g_genericRegistered || !plat::classInfo(name.c_str()))
        g_genericRegistered = registerControlClass(nullptr, name, false);
    createUserPeer(name, parent, id, bounds, text, visible, false);
}

// Every test comes before attach changes the window, so a refused control keeps its own procedure.
// A null className skips the class comparison.
void zControl::checkAndAttach(SYSTEM_INFO_STRUCT* handle, const char* className) {
    if (!handle)
        throw zError("Attempt to wrap NULL control", 0, __FILE__, __LINE__);
    if (className && !isClass(handle, className)) {
        char actual[25];
        getClassName(handle, actual, sizeof actual);
        throw zError(zString("Tried to make ") + className + " out of " + actual, 0, __FILE__,
                     __LINE__);
    }
    attach(handle);
}

// The window is let go of first, so no further message is routed to a wrapper whose members are
// already being freed.
zControl::~zControl() {
    detach();
    delete m_font;
    m_font = nullptr;
}

void zControl::attach(SYSTEM_INFO_STRUCT* handle) {
    if (!handle)
        throw zError("Attempt to wrap NULL control", 0, __FILE__, __LINE__);
    // One wrapper per window is a rule the dispatch depends on. A second one would store
    // zControlProc as the control's own procedure, and an unhandled message would then call
    // zControlProc again without end.
    if (zControlRegistry::find(handle))
        throw zError("Already wrapped", 0, __FILE__, __LINE__);
    // The registry compares handles through getPeer, so the peer must be set for zControlProc to
    // find this wrapper.
    m_peer = handle;
    m_gone = false;
    // After this call messages arrive at zControlProc, which answers 0 for a window without a
    // registered wrapper. The registration therefore follows directly, with nothing in between
    // that could send a message.
    m_origProc = reinterpret_cast<void (*)()>(plat::setWindowProc(native(handle), &zControlProc));
    zControlRegistry::add(this);
    // Parent and id are read back from the window itself, so the pair that findControl searches
    // for is right for found and for newly created controls alike.
    setParent(findWindow(opaque(plat::parentWindow(native(handle)))));
    m_id = static_cast<int>(plat::windowLong(native(handle), plat::WindowLong::Id));
}

// Undoes attach. The old procedure is put back only if the window still exists, and clearing
// m_peer makes a second call do nothing.
void zControl::detach() {
    if (!m_peer)
        return;
    if (m_origProc && plat::isWindow(native(m_peer)))
        plat::setWindowProc(native(m_peer), procOf(m_origProc));
    m_origProc = nullptr;
    zControlRegistry::remove(this);
    m_peer = nullptr;
}

// ---- Lookup ----

zControl* zControl::findCWindow(SYSTEM_INFO_STRUCT* handle) {
    return zControlRegistry::find(handle);
}

zControl* zControl::findControl(zWindow* parent, int id) {
    return zControlRegistry::find(parent, id);
}

// Letter case is ignored, so a window of class "EDIT" passes for "Edit".
bool zControl::isClass(SYSTEM_INFO_STRUCT* handle, const char* name) {
    char actual[25];
    getClassName(handle, actual, sizeof actual);
    return strcasecmp(actual, name) == 0;
}

// ---- Messages ----

bool zControl::process(int msg, unsigned long wParam, unsigned long lParam, unsigned long& result) {
    const auto m = static_cast<std::uint32_t>(msg);
    switch (m) {
    case plat::Msg::NcDestroy: {
        // Window and procedure are copied to locals because onWindowGone runs before they are
        // used, and the control's own procedure still has to see this message.
        plat::Window w = native(m_peer);
        plat::WindowProc own = procOf(m_origProc);
        result = 0;
        // If onWindowGone throws, the control's procedure is still called and the wrapper still
        // deleted before the exception goes on; otherwise the native side would miss its last
        // message.
        try {
            onWindowGone();
        } catch (...) {
            if (own)
                plat::callWindowProc(own, w, m, wParam, static_cast<plat::LParam>(lParam));
            delete this;
            throw;
        }
        if (own)
            result = static_cast<unsigned long>(
                plat::callWindowProc(own, w, m, wParam, static_cast<plat::LParam>(lParam)));
        // The object ends here, so the caller must not touch the wrapper after this message.
        // Wrappers must therefore be created with new if they can outlive their window.
        delete this;
        return true;
    }
    case plat::Msg::GetDlgCode:
        result = zOnGetDlgCode(lParam);
        return true;
    // Sent by zDialog::zOnColorControl with the device context in wParam; the answer of
    // setControlColor goes back to the dialog as the message result.
    case reflectedColor:
        result = setControlColor(reinterpret_cast<SYSTEM_INFO_STRUCT*>(wParam));
        return true;
    default:
        return zWindow::process(msg, wParam, lParam, result);
    }
}

// Asks the control's own procedure first and only adds bits to its answer. With tabProcessing on,
// an own answer of 8 becomes 8 | 2 = 10.
unsigned long zControl::zOnGetDlgCode(unsigned long lParam) {
    plat::WindowProc own = procOf(m_origProc);
    unsigned long code =
        own ? static_cast<unsigned long>(plat::callWindowProc(
                  own, native(m_peer), plat::Msg::GetDlgCode, 0, static_cast<plat::LParam>(lParam)))
            : 0;
    return code | m_dlgCodeFlags;
}

bool zControl::onNotifyParent(int) {
    return false;
}

// ---- Text, state and focus ----

void zControl::setEnable(bool enable) {
    plat::enableWindow(native(m_peer), enable);
}

void zControl::setText(const zString& text) {
    plat::setWindowText(native(m_peer), text.c_str());
}

zString zControl::getText() {
    return zString(plat::windowText(native(m_peer)).c_str());
}

long zControl::getTextLength() {
    return plat::windowTextLength(native(m_peer));
}

zFont* zControl::getFont() const {
    return m_font ? new zFont(*m_font) : nullptr;
}

// Null is ignored, so a font once set can be replaced but not taken away. The control is given the
// handle of the wrapper's copy, not that of the caller's object.
void zControl::setFont(const zFont* font) {
    if (!font)
        return;
    delete m_font;
    m_font = new zFont(*font);
    plat::sendMessage(native(m_peer), plat::Msg::SetFont,
                      reinterpret_cast<plat::WParam>(m_font->getPeer()), 1);
}

// Changes only the stored bits, which take effect the next time the control is asked for its
// dialog code. Switching off does not suppress a wish for Tab that the control itself reports.
void zControl::tabProcessing(bool on) {
    if (on)
        m_dlgCodeFlags |= DLG_WANTTAB;
    else
        m_dlgCodeFlags &= ~static_cast<unsigned long>(DLG_WANTTAB);
}

// Independent of tabProcessing: with both on, the added bits are 2 | 4 = 6.
void zControl::allKeyProcessing(bool on) {
    if (on)
        m_dlgCodeFlags |= DLG_WANTALLKEYS;
    else
        m_dlgCodeFlags &= ~static_cast<unsigned long>(DLG_WANTALLKEYS);
}

void zControl::setTabStop(bool on) {
    std::uint32_t style = plat::windowStyle(native(m_peer));
    // The whole style word is written back, so the current one is read first and just this bit
    // changed.
    style = on ? style | plat::Style::TabStop : style & ~plat::Style::TabStop;
    plat::setWindowLong(native(m_peer), plat::WindowLong::Style, static_cast<std::intptr_t>(style));
}

bool zControl::isTabStop() const {
    return plat::windowStyle(native(m_peer)) & plat::Style::TabStop;
}

bool zControl::isEnabled() const {
    return plat::isWindowEnabled(native(m_peer));
}

void zControl::focus() {
    plat::setFocus(native(m_peer));
}

void zControl::transferFocus(bool backwards) {
    plat::Window next = plat::relatedWindow(native(m_peer), backwards ? plat::Relation::Prev
                                                                      : plat::Relation::Next);
    if (next)
        plat::setFocus(next);
}

// ---- Classes and creation ----

bool zControl::registerControlClass(zModule*, const zString& name, bool background) {
    plat::WindowClass cls;
    cls.name = name.c_str();
    cls.style = plat::ClassStyle::GlobalClass | plat::ClassStyle::DblClks |
                plat::ClassStyle::HRedraw | plat::ClassStyle::VRedraw;
    cls.proc = &genericControlProc;
    cls.windowExtra = 4;
    // Always the library's own module, whichever module asks.
    cls.instance = libraryInstance();
    cls.cursor = plat::loadCursor(plat::SystemCursor::Arrow);
    // Without a background the system does not erase the window, and painting all of it is left to
    // the control's drawing code.
    cls.background = background ? plat::sysColorXrgb(plat::SysColor::Window) : plat::noBackground;
    return plat::registerClass(cls);
}

// Controls made here can always be reached with Tab and do not paint over their child windows;
// visible and group add one style bit each.
void zControl::createUserPeer(const zString& className, zWindow* parent, int id,
                              const zRect& bounds, const zString& text, bool visible, bool group) {
    unsigned long style = plat::Style::ClipChildren | plat::Style::TabStop;
    if (visible)
        style |= plat::Style::Visible;
    if (group)
        style |= plat::Style::Group;
    createControl(className.c_str(), parent, id, bounds, text, style, 0);
}

void zControl::createControl(const char* className, zWindow* parent, int id, const zRect& bounds,
                             const zString& text, unsigned long style, unsigned long exStyle) {
    zCreateInfo info;
    info.className = className;
    info.title = text;
    // The child style is added for every caller, and it is also what makes the system treat
    // controlId as an id.
    info.style = static_cast<std::uint32_t>(style) | plat::Style::Child;
    info.exStyle = static_cast<std::uint32_t>(exStyle);
    info.instance = libraryInstance();
    info.controlId = id;
    info.keepWindowLong = true;
    // createPeer receives no parent argument, so the parent has to be set on the object
    // beforehand.
    setParent(parent);
    createPeer(bounds, info);
    // The new handle is taken out of m_peer and goes through attach like that of any existing
    // control, which gives it the same subclassing, registration and checks.
    SYSTEM_INFO_STRUCT* made = m_peer;
    m_peer = nullptr;
    attach(made);
}

// ---- Owner draw ----

bool zControl::oDraw(zWindow* parent, const void* item, bool isDraw) {
    if (!item)
        return false;
    // isDraw also decides what item points to: a DrawItemInfo when true, a MeasureItemInfo when
    // false. A wrong flag would read the wrong structure.
    if (isDraw) {
        const auto* d = static_cast<const plat::DrawItemInfo*>(item);
        zControl* c = findControl(parent, static_cast<int>(d->controlId));
        if (!c)
            return false;
        // Held by a unique_ptr so that the graphics object is freed even if onDraw throws.
        std::unique_ptr<zGraphics> g(
            new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(d->dc), c, true));
        zApp* app = zApp::getCurrentApp();
        // The control's palette is selected only while the application reports itself active.
        if (c->getPalettePtr() && app && app->getActivation())
            g->setPalette(c->getPalettePtr());
        zRect area(d->rect.left, d->rect.top, d->rect.right, d->rect.bottom);
        c->onDraw(g.get(), area, d->action & plat::ItemAction::DrawEntire,
                  d->state & plat::ItemState::Default, convertDrawState(d->state));
        return true;
    }
    auto* mi = static_cast<plat::MeasureItemInfo*>(const_cast<void*>(item));
    zControl* c = findControl(parent, static_cast<int>(mi->controlId));
    if (!c)
        return false;
    // The answer to a measure request is written into the sender's structure, which is why the
    // const is cast away above.
    mi->height = static_cast<std::uint32_t>(c->onMeasure());
    return true;
}

bool zControl::oDrawItem(zWindow* parent, const void* item, bool isDraw, bool isDelete) {
    if (!item)
        return false;
    // Deletion is tested before drawing, since its item is a third type, DeleteItemInfo. The
    // result is false even when a wrapper was told.
    if (isDelete) {
        const auto* d = static_cast<const plat::DeleteItemInfo*>(item);
        if (zControl* c = findControl(parent, static_cast<int>(d->controlId)))
            c->onItemDelete(static_cast<short>(d->itemId), static_cast<unsigned long>(d->data));
        return false;
    }
    if (isDraw) {
        const auto* d = static_cast<const plat::DrawItemInfo*>(item);
        zControl* c = findControl(parent, static_cast<int>(d->controlId));
        if (!c)
            return false;
        std::unique_ptr<zGraphics> g(
            new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(d->dc), c, true));
        zRect area(d->rect.left, d->rect.top, d->rect.right, d->rect.bottom);
        // The item number is narrowed to short, so the value 0xFFFFFFFF, used when there is no
        // item, reaches onItemDraw as -1.
        c->onItemDraw(g.get(), area, d->action & plat::ItemAction::DrawEntire,
                      convertDrawState(d->state), static_cast<short>(d->itemId),
                      static_cast<unsigned long>(d->data));
        return true;
    }
    auto* mi = static_cast<plat::MeasureItemInfo*>(const_cast<void*>(item));
    zControl* c = findControl(parent, static_cast<int>(mi->controlId));
    if (!c)
        return false;
    // Unlike oDraw, the height is asked for one item, given by its number and data, so items may
    // differ in height.
    mi->height = static_cast<std::uint32_t>(
        c->onItemMeasure(static_cast<short>(mi->itemId), static_cast<unsigned long>(mi->data)));
    return true;
}
