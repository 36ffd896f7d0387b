/*
 * Runs dialogs made from templates, modal ones through dialogBox and modeless ones through
 * createDialog. go hands the object's address to the creation call, zDialogProc stores it in the
 * window's User long at InitDialog, and process then handles the dialog's own messages and leaves
 * the rest to zTopLevel. That User long is the link between window and object: findDWindow reads
 * it, and NcDestroy or the destructor clears it, after which the object gets no more messages. A
 * modeless object deletes itself with its window, while a modal one stays with its creator.
 */
#include "zDialog.h"

#include <cstdint>
#include <vector>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/error.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "private/zWindowLinks.h"
#include "zApp.h"
#include "zError.h"
#include "zLogWindow.h"
#include "zModule.h"

namespace {

// Must equal the constant of the same name in zControl.cpp, where zControl::process answers it.
constexpr std::uint32_t reflectedColor = 0xB001;
constexpr int colorKindDialog = 4;

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

SYSTEM_INFO_STRUCT* opaque(plat::Window w) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(w);
}

// The one dialog procedure of the library's dialogs: the object arrives with InitDialog and is
// kept in the User long; messages before it are left to the dialog manager.
std::intptr_t zDialogProc(plat::Window w, std::uint32_t msg, plat::WParam wp, plat::LParam lp) {
    if (msg == plat::Msg::InitDialog)
        plat::setWindowLong(w, plat::DialogLong::User, lp);
    auto* object = reinterpret_cast<zDialog*>(plat::windowLong(w, plat::DialogLong::User));
    // Also the case after the link was cleared: 0 tells the dialog manager that the message was
    // not handled.
    if (!object)
        return 0;
    return static_cast<std::intptr_t>(
        object->process(opaque(w), static_cast<int>(msg), wp, static_cast<unsigned long>(lp)));
}

zWindow* findDialogLink(SYSTEM_INFO_STRUCT* handle) {
    return zDialog::findDWindow(handle, nullptr);
}

const bool linked = [] {
    zWindowLinks::get().findDialog = &findDialogLink;
    return true;
}();

} // namespace

zDialog::zDialog(zWindow* parent, bool modal) : zTopLevel(parent), m_modal(modal) {
    (void)linked;
}

// The window is made inside the constructor, so InitDialog is handled before a derived class is
// constructed, and an override of onInitDialog there is not called.
zDialog::zDialog(zWindow* parent, unsigned short resourceId, bool noInitialFocus, zModule* module)
    : zTopLevel(parent), m_modal(false) {
    go(resourceId, noInitialFocus, module);
}

zDialog::~zDialog() {
    // Goes on only if the window exists, runs zDialogProc and still points to this object. When
    // process deletes the object at NcDestroy the link is already cleared, so the destructor
    // returns here.
    plat::Window w = native(getPeer());
    if (!w || !plat::isWindow(w) ||
        plat::windowLong(w, plat::DialogLong::DlgProc) !=
            reinterpret_cast<std::intptr_t>(&zDialogProc) ||
        plat::windowLong(w, plat::DialogLong::User) != reinterpret_cast<std::intptr_t>(this))
        return;
    // The window's own NcDestroy would have done these; it no longer reaches this object.
    if (zApp* app = zApp::getCurrentApp())
        app->unregisterDialog(this);
    plat::setWindowLong(w, plat::DialogLong::User, 0);
}

int zDialog::go(unsigned short resourceId, bool noInitialFocus, zModule* module) {
    if (getPeer())
        throw zError("Dialog cannot be recreated", 0, __FILE__, __LINE__);
    zWindow* parent = getParent();
    if (!parent)
        throw zError("Dialog without a parent", 0, __FILE__, __LINE__);
    if (!module)
        module = parent->getModule();
    const plat::Instance instance = module ? module->getInstance() : nullptr;
    m_noInitialFocus = noInitialFocus;
    plat::Window owner = native(parent->getPeer());
    // A minimized owner is restored first, because windows owned by a minimized window are not
    // shown.
    if (owner && plat::isIconic(owner))
        plat::sendMessage(owner, plat::Msg::SysCommand, plat::SysCmd::Restore, 0);
    const auto self = reinterpret_cast<plat::LParam>(this);
    if (m_modal) {
        // Does not return until the dialog has ended; the result is the code given to
        // destroy(int).
        const std::intptr_t code = plat::dialogBox(instance, resourceId, owner, &zDialogProc, self);
        // A dialog may also be ended with -1, so the code alone does not prove a failure; the
        // object must have no window either.
        if (code == -1 && !getPeer()) {
            // A template that does not load is no choice of the user's: callers that take -1 as
            // an answer would act on it. It is logged and answered as closing the dialog does.
            zLogWindow::logit(zLogWindow::LOG_FATAL, "Dialog %u could not be made, error %u",
                              static_cast<unsigned>(resourceId),
                              static_cast<unsigned>(plat::lastError()));
            return 0;
        }
        return static_cast<int>(code);
    }
    plat::Window dialog = plat::createDialog(instance, resourceId, owner, &zDialogProc, self);
    // The handle returned must be the one InitDialog stored in m_peer; otherwise the window is not
    // linked to this object.
    if (!dialog || dialog != native(getPeer()))
        throw zError("Dialog not initialized correctly", static_cast<long>(plat::lastError()),
                     __FILE__, __LINE__);
    return 0;
}

bool zDialog::onInitDialog() {
    return true;
}

void zDialog::destroy() {
    destroy(0);
}

// A modal dialog is only told to end, and code becomes the result of go; without a window nothing
// happens. For a modeless dialog the code is not used.
void zDialog::destroy(int code) {
    if (m_modal) {
        if (getPeer() && plat::isWindow(native(getPeer())))
            plat::endDialog(native(getPeer()), code);
        return;
    }
    zWindow::destroy();
}

unsigned long zDialog::process(SYSTEM_INFO_STRUCT* handle, int msg, unsigned long wParam,
                               unsigned long lParam) {
    const auto m = static_cast<std::uint32_t>(msg);
    switch (m) {
    case plat::Msg::NcDestroy: {
        onWindowGone();
        if (zApp* app = zApp::getCurrentApp())
            app->unregisterDialog(this);
        // Uses the handle passed in, as onWindowGone has already run. Clearing the link must come
        // before the delete, so that neither a late message nor the destructor follows it.
        plat::setWindowLong(native(handle), plat::DialogLong::User, 0);
        if (!m_modal)
            delete this;
        return 0;
    }
    case plat::Msg::InitDialog:
        // Set before onInitDialog, so that an override can already work with the window and its
        // controls.
        m_peer = handle;
        if (zApp* app = zApp::getCurrentApp())
            app->registerDialog(this);
        return onInitDialog() ? 1 : 0;
    case plat::Msg::GetDefId:
        if (m_noInitialFocus) {
            // Works once per go. The flag is cleared before setFocus, so a query arriving during
            // that call takes the normal path.
            m_noInitialFocus = false;
            m_focusRemoved = true;
            plat::setFocus(nullptr);
            return 1;
        }
        break;
    case plat::Msg::SysKeyDown:
        // The first Tab with the system key brings back the focus taken away at GetDefId. The key
        // data is split for the handler: an lParam of 0x000F0001 gives a count of 1 and flags of
        // 15.
        if (m_focusRemoved && wParam == plat::Key::Tab) {
            bool handled = false;
            zOnSysKeyUD(handled, static_cast<int>(wParam), 1, static_cast<int>(lParam & 0xFFFF),
                        static_cast<int>(lParam >> 16));
            // The first direct child in enumeration order, or the dialog itself.
            const std::vector<plat::Window> children = plat::childWindows(native(handle));
            plat::setFocus(children.empty() ? native(handle) : children.front());
            m_focusRemoved = false;
            return 1;
        }
        break;
    case plat::Msg::CtlColorDlg: {
        bool handled = false;
        return zOnColorControl(handled, reinterpret_cast<SYSTEM_INFO_STRUCT*>(wParam), handle,
                               colorKindDialog);
    }
    default:
        break;
    }
    unsigned long result = 0;
    // The returned bool is not used; result starts at 0, which the dialog manager takes as not
    // handled.
    zTopLevel::process(msg, wParam, lParam, result);
    return result;
}

// The dialog colours itself directly. For a child control the request is sent on as
// reflectedColor, and a wrapped control answers it with its own setControlColor.
unsigned long zDialog::zOnColorControl(bool& handled, SYSTEM_INFO_STRUCT* dc,
                                       SYSTEM_INFO_STRUCT* control, int kind) {
    handled = true;
    if (control == getPeer())
        return setControlColor(dc);
    return static_cast<unsigned long>(plat::sendMessage(native(control), reflectedColor,
                                                        reinterpret_cast<plat::WParam>(dc), kind));
}

unsigned short zDialog::getDefaultControlId() {
    // The id is in the low word of the answer; the high word only marks that a default button
    // exists and is cut off.
    return static_cast<unsigned short>(
        plat::sendMessage(native(getPeer()), plat::Msg::GetDefId, 0, 0) & 0xFFFF);
}

void zDialog::setDefaultControlId(unsigned short id) {
    plat::sendMessage(native(getPeer()), plat::Msg::SetDefId, id, 0);
}

void zDialog::reposition() {
    plat::sendMessage(native(getPeer()), plat::Msg::Reposition, 0, 0);
}

zDialog* zDialog::findDWindow(SYSTEM_INFO_STRUCT* handle, const char*) {
    plat::Window w = native(handle);
    if (!handle || !plat::isDialog(w))
        return nullptr;
    // The User long holds a zDialog only in windows run by zDialogProc, so the procedure is
    // compared before the value is cast. The result is still null before InitDialog and after the
    // link is cleared.
    if (plat::windowLong(w, plat::DialogLong::DlgProc) !=
        reinterpret_cast<std::intptr_t>(&zDialogProc))
        return nullptr;
    return reinterpret_cast<zDialog*>(plat::windowLong(w, plat::DialogLong::User));
}
