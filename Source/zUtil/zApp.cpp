/*
 * Runs the message loop over a stack of application states, of which the current one receives the
 * registrations and supplies the dialogs, accelerator tables and idle listeners. Main and client
 * windows push states; exitState, destroyed and shutdown take them off through deleteState, which
 * clears the current pointer, so makeTopCurrent has to follow before the loop goes on.
 * processStart fetches messages and hands them to route, and runs the idle listeners when the
 * queue is empty. Nested loops use handleMessages or handleWaitingMessages instead, and leave quit
 * messages in the queue for the outer loop. The rest answers questions about the system and
 * provides the library's allocation.
 */
#include "zApp.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "plat/accel.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/input.h"
#include "plat/instance.h"
#include "plat/msg.h"
#include "plat/queue.h"
#include "plat/system.h"
#include "plat/window.h"
#include "zAccel.h"
#include "zAppListener.h"
#include "zAppState.h"
#include "zDialog.h"
#include "zError.h"
#include "zExitListener.h"
#include "zFSdir.h"
#include "zMainFrame.h"
#include "zModule.h"
#include "zString.h"
#include "zWindow.h"

zApp* zApp::s_current = nullptr;

namespace {

constexpr std::uint32_t deferredDestroy = 0xB000;

plat::Message& asMessage(void* msg) {
    return *static_cast<plat::Message*>(msg);
}

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

// A new state takes the first search directory of the state below when both use the same
// module.
void inheritFrom(zAppState* state, const zAppState* below) {
    if (below && below->module == state->module) {
        state->sameModule = true;
        if (!below->searchDirs.empty())
            state->searchDirs.push_back(below->searchDirs.front());
    }
    // Otherwise data is looked up beside the module that the state runs.
    if (state->searchDirs.empty() && state->module)
        state->searchDirs.push_back(state->module->getModuleDirectory());
}

// Takes out one occurrence and keeps the order of the rest, so an item registered twice has to be
// unregistered twice. The order counts: getActiveDialog takes the last dialog as the active one.
template <typename T>
bool eraseFirst(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

zApp::zApp(const zString& name) : m_states(new std::deque<zAppState*>), m_name(name.c_str()) {
    zWindow::registerClass(name, nullptr);
    // Windows of the library's base class (or of its variant without a close box) that
    // already exist belong to another instance.
    plat::Window other = plat::findWindow(zWindow::getBaseClassName().c_str());
    if (!other)
        other = plat::findWindow((zWindow::getBaseClassName() + "nc").c_str());
    m_otherInstance = reinterpret_cast<SYSTEM_INFO_STRUCT*>(other);
    // The first application becomes the current one by itself; a later one has to call
    // setCurrentApp.
    if (!s_current)
        s_current = this;
}

zApp::~zApp() {
    // The current state is the top of the stack: each state is deleted once, top first.
    while (!m_states->empty())
        deleteState(m_states->size() - 1);
    m_currentState = nullptr;
    delete m_states;
    delete m_instanceClaim;
    if (s_current == this)
        s_current = nullptr;
}

// Returns the application it replaces, so that the caller can put it back.
zApp* zApp::setCurrentApp() {
    zApp* previous = s_current;
    s_current = this;
    return previous;
}

zApp* zApp::getCurrentApp() {
    return s_current;
}

// ---- The state stack ----

void zApp::setMainWindow(zMainFrame* frame, zModule* module, unsigned short userMessageId) {
    // The unique_ptr releases the state if copying the search directories throws; the stack takes
    // over after release.
    std::unique_ptr<zAppState> made(new zAppState(frame, module, userMessageId));
    inheritFrom(made.get(), m_currentState);
    zAppState* state = made.release();
    m_states->push_back(state);
    m_currentState = state;
}

void zApp::setClientWindow(zWindow* client, zModule* module, unsigned short userMessageId) {
    zAppState* below = m_currentState;
    if (!below)
        return;
    // The limits are kept in the state below, and exitState gives them back to the frame when the
    // client state ends.
    if (below->mainFrame)
        below->mainFrame->getLimits(below->minSize, below->maxSize);
    std::unique_ptr<zAppState> made(new zAppState(below->mainFrame, module, userMessageId));
    made->clientWindow = client;
    made->isClient = true;
    inheritFrom(made.get(), below);
    zAppState* state = made.release();
    m_states->push_back(state);
    m_currentState = state;
}

void zApp::storeClientWindow(zWindow* client) {
    if (m_currentState)
        m_currentState->clientWindow = client;
}

void zApp::makeTopCurrent() {
    m_currentState = m_states->empty() ? nullptr : m_states->back();
}

void zApp::deleteState(std::size_t i) {
    zAppState* state = (*m_states)[i];
    // The listeners run while the state is still on the stack, so a listener that deletes
    // another one of the same state finds it there.
    callExits(state, false);
    // The position is looked up again because an exit listener may have changed the stack, in
    // which case i no longer fits.
    auto it = std::find(m_states->begin(), m_states->end(), state);
    if (it != m_states->end())
        m_states->erase(it);
    // The pointer is only cleared here. Callers that go on working with the stack call
    // makeTopCurrent after their last deletion.
    if (m_currentState == state)
        m_currentState = nullptr;
    for (zAccel* table : state->accelerators)
        delete table;
    delete state;
}

void zApp::exitState() {
    zAppState* state = m_currentState;
    if (!state)
        return;
    // A main state ends in two stages: its frame is destroyed here, and destroyed removes the
    // state later. The exit listeners still run once, since callExits empties the list and
    // deleteState then finds nothing in it.
    if (!state->isClient) {
        // The state itself goes when the frame reports that its window is gone.
        callExits(state, false);
        if (state->mainFrame)
            state->mainFrame->destroy();
        return;
    }
    if (state->clientWindow)
        state->clientWindow->destroy();
    // This takes the top of the stack, so it relies on the current state being the top.
    deleteState(m_states->size() - 1);
    makeTopCurrent();
    zAppState* top = m_currentState;
    if (!top)
        return;
    if (top->mainFrame)
        top->mainFrame->setLimits(top->minSize, top->maxSize);
    // With two client states over a main one, ending the upper one notifies or shows the window of
    // the lower. A main state has no client window unless storeClientWindow gave it one, and then
    // nothing is shown here.
    if (top->clientWindow) {
        if (top->userMessageId)
            top->clientWindow->postUserMessage(top->userMessageId, 0, 0);
        else
            top->clientWindow->setVisible(true);
    }
}

void zApp::destroyed(zMainFrame* frame) {
    // Every state of this frame ends, wherever it sits: its main state and the client
    // states over it. A frame below the top leaves the current state alone.
    zAppState* top = m_states->empty() ? nullptr : m_states->back();
    bool found = false;
    // Walks down from the top so that a deletion does not shift the entries still to come; the
    // test of i covers exit listeners that shorten the stack further.
    for (std::size_t i = m_states->size(); i-- > 0;) {
        if (i < m_states->size() && (*m_states)[i]->mainFrame == frame) {
            deleteState(i);
            found = true;
        }
    }
    if (!found)
        return;
    // The old top may be deleted by now, so its address is only compared and not followed. With
    // frame A's states below those of frame B, the end of A leaves B's state current and nothing
    // more is done.
    bool topWent = std::find(m_states->begin(), m_states->end(), top) == m_states->end();
    if (!topWent)
        return;
    makeTopCurrent();
    zAppState* now = m_currentState;
    // The last state is gone. The flag ends processStart, and the posted message reaches loops
    // that are waiting for one.
    if (!now) {
        m_quit = true;
        plat::postQuitMessage(0);
        return;
    }
    // A shutdown takes the frames one at a time: each frame that goes leads back to shutdown with
    // the same code, until no state is left.
    if (m_shuttingDown) {
        shutdown(m_exitCode);
        return;
    }
    if (!now->mainFrame)
        return;
    if (now->userMessageId)
        now->mainFrame->postUserMessage(now->userMessageId, 0, 0);
    else
        now->mainFrame->setVisible(true);
}

// Ends the client states and destroys the frame of the main state beneath them; destroyed carries
// on from there. Only when no state is left does it post the quit message itself.
void zApp::shutdown(int code) {
    m_exitCode = code;
    if (bubbleUp()) {
        m_shuttingDown = true;
        if (m_currentState->mainFrame)
            m_currentState->mainFrame->destroy();
    } else {
        m_quit = true;
        plat::postQuitMessage(code);
    }
}

// Ends the client states on top until a main state is current. Returns false when the stack runs
// out first.
bool zApp::bubbleUp() {
    if (!m_currentState)
        return false;
    // Client states go without destroying their windows: those go with their frame.
    while (m_currentState && m_currentState->isClient) {
        deleteState(m_states->size() - 1);
        makeTopCurrent();
    }
    return m_currentState != nullptr;
}

zWindow* zApp::getMainWindow() const {
    return m_currentState ? m_currentState->mainFrame : nullptr;
}

zDialog* zApp::getActiveDialog() const {
    if (!m_currentState || m_currentState->dialogs.empty())
        return nullptr;
    return m_currentState->dialogs.back();
}

// ---- Registration ----

void zApp::registerDialog(zDialog* dialog) {
    if (m_currentState)
        m_currentState->dialogs.push_back(dialog);
}

// Tries the current state first and then the whole stack from the top, because another state may
// have become current since the dialog was registered.
void zApp::unregisterDialog(zDialog* dialog) {
    if (m_currentState && eraseFirst(m_currentState->dialogs, dialog))
        return;
    for (std::size_t i = m_states->size(); i-- > 0;) {
        if (eraseFirst((*m_states)[i]->dialogs, dialog))
            return;
    }
}

void zApp::registerIdle(zAppListener* listener) {
    if (!m_currentState)
        return;
    m_currentState->idleListeners.push_back(listener);
    // Tells a running processIdle that its copy of the list is out of date.
    m_currentState->idleChanged = true;
}

void zApp::unregisterIdle(zAppListener* listener) {
    if (m_currentState && eraseFirst(m_currentState->idleListeners, listener)) {
        m_currentState->idleChanged = true;
        return;
    }
    for (std::size_t i = m_states->size(); i-- > 0;) {
        zAppState* state = (*m_states)[i];
        if (eraseFirst(state->idleListeners, listener)) {
            // Without this mark, a pass in progress could still call the listener from its copy
            // after the owner has deleted it.
            state->idleChanged = true;
            return;
        }
    }
}

// The table comes from the current state's module and belongs to the state until
// unregisterAccelerators or deleteState deletes it.
void zApp::registerAccelerators(unsigned short id) {
    if (m_currentState)
        m_currentState->accelerators.push_back(new zAccel(m_currentState->module, id));
}

void zApp::unregisterAccelerators(unsigned short id) {
    if (!m_currentState)
        return;
    auto& tables = m_currentState->accelerators;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        // Only the first table with this id goes, and only in the current state.
        if ((*it)->getId() == id) {
            zAccel* table = *it;
            tables.erase(it);
            delete table;
            return;
        }
    }
}

void zApp::addExit(zExitListener* listener) {
    if (m_currentState)
        m_currentState->exitListeners.push_back(listener);
}

void zApp::removeExit(zExitListener* listener) {
    for (std::size_t i = m_states->size(); i-- > 0;) {
        auto& list = (*m_states)[i]->exitListeners;
        for (std::size_t j = list.size(); j-- > 0;) {
            if (list[j] == listener) {
                // The entry is emptied and not erased, because callExits may be walking this very
                // list by index. Only the newest registration is taken out.
                list[j] = nullptr;
                return;
            }
        }
    }
}

// Calls the listeners newest first and leaves the list empty, so a second call for the same state
// does nothing.
void zApp::callExits(zAppState* state, bool fatal) {
    auto& list = state->exitListeners;
    for (std::size_t i = list.size(); i-- > 0;) {
        // A listener may have ended this state's listeners itself (through exitState).
        if (i >= list.size())
            continue;
        zExitListener* listener = list[i];
        // Emptied before the call, so that a listener which comes back here through exitState is
        // not called again.
        list[i] = nullptr;
        if (!listener)
            continue;
        try {
            listener->onExit(fatal);
        } catch (const zError&) {
            // One failing listener must not keep the others from running.
        }
    }
    list.clear();
}

// Runs the exit listeners of the whole stack, top state first, with the fatal flag set. The states
// stay on the stack, but their lists are empty, so deleting them later calls no listener twice.
void zApp::callAllExits() {
    for (std::size_t i = m_states->size(); i-- > 0;) {
        if (i < m_states->size())
            callExits((*m_states)[i], true);
    }
}

// ---- File search path ----

void zApp::appendFileSearchPath(const zFSdir& dir) {
    if (m_currentState)
        m_currentState->searchDirs.push_back(dir);
}

// The reference points into the current state and must not be kept beyond it; without a state it
// is a shared empty list.
const std::vector<zFSdir>& zApp::getFileSearchPath() const {
    static const std::vector<zFSdir> none;
    return m_currentState ? m_currentState->searchDirs : none;
}

// The first entry is the directory that inheritFrom put there when the state was pushed; appended
// ones come after it.
zFSdir zApp::getAppDirectory() const {
    const std::vector<zFSdir>& dirs = getFileSearchPath();
    return dirs.empty() ? zFSdir() : dirs.front();
}

// ---- The loop ----

int zApp::start() {
    return processStart();
}

void zApp::checkUserActivity(void* msg) {
    switch (asMessage(msg).message) {
    case plat::Msg::MouseMove:
    case plat::Msg::KeyDown:
    case plat::Msg::SysKeyDown:
    case plat::Msg::LButtonDown:
    case plat::Msg::RButtonDown:
    case plat::Msg::MButtonDown:
    case plat::Msg::NcMouseMove:
    case plat::Msg::NcLButtonDown:
        m_userActivity = true;
        break;
    default:
        break;
    }
}

// Reads and clears the flag: after two mouse moves the first call answers true and the next one
// false.
bool zApp::anyActivity() {
    bool any = m_userActivity;
    m_userActivity = false;
    return any;
}

bool zApp::translateAccelerators(void* msg) {
    zAppState* state = m_currentState;
    if (!state || state->accelerators.empty() || !state->mainFrame)
        return false;
    // Commands go to the main frame, also while a client state is current.
    plat::Window target = native(state->mainFrame->getPeer());
    // A copy: a command handler may register or drop tables.
    std::vector<zAccel*> tables = state->accelerators;
    for (zAccel* table : tables) {
        auto* data = reinterpret_cast<const plat::AccelTableResource*>(table->getPeer());
        if (plat::translateAccelerator(target, data, asMessage(msg)))
            return true;
    }
    return false;
}

// Offers a message to the dialogs, then to the accelerator tables, and only then to its window;
// the first taker ends the walk.
void zApp::route(void* msg) {
    plat::Message& m = asMessage(msg);
    // Another start of this program asks the running one to come forward.
    if (!m.window && m.message == plat::Msg::ActivateInstance) {
        if (zWindow* main = getMainWindow())
            plat::comeForward(native(main->getPeer()));
        return;
    }
    if (!m_userActivity)
        checkUserActivity(msg);
    // The state's dialogs see a message before its accelerator tables do, in registration
    // order; their windows are taken first, since a dialog that takes the message may go.
    if (m_currentState && !m_currentState->dialogs.empty()) {
        std::vector<plat::Window> dialogs;
        dialogs.reserve(m_currentState->dialogs.size());
        for (zDialog* d : m_currentState->dialogs)
            dialogs.push_back(native(d->getPeer()));
        for (plat::Window w : dialogs)
            if (plat::isDialogMessage(w, m))
                return;
    }
    if (translateAccelerators(msg))
        return;
    // Turns a key press into a character message, which is posted for a later pass, so it comes
    // after the dialogs and tables have declined the key.
    plat::translateMessage(m);
    plat::dispatchMessage(m);
}

int zApp::processStart() {
    if (!m_currentState)
        return 0;
    plat::Message msg;
    // True while msg holds a message that has not been routed yet.
    bool inHand = false;
    unsigned long idleCount = 0;
    try {
        while (!m_quit) {
            while (inHand) {
                // Checked before each message, so a quit decided while the last one was handled
                // returns m_exitCode at once.
                if (m_quit)
                    return m_exitCode;
                route(&msg);
                // Here m_quit was not set beforehand, so the exit code is taken from the message.
                if (msg.message == plat::Msg::Quit) {
                    m_quit = true;
                    return static_cast<int>(msg.wParam);
                }
                inHand = plat::peekMessage(msg, plat::Peek::Remove);
            }
            if (m_quit)
                break;
            // With idle listeners the loop only peeks and keeps running; without them it blocks
            // until a message comes. The idle count goes on across messages and returns to 0 only
            // after such a blocking wait.
            if (m_currentState && !m_currentState->idleListeners.empty()) {
                processIdle(idleCount);
                ++idleCount;
                inHand = plat::peekMessage(msg, plat::Peek::Remove);
                // Give the processor away between idle passes, but never with a message in
                // hand: the wait would not see it.
                if (!inHand)
                    plat::yield();
            } else {
                plat::getMessage(msg);
                inHand = true;
                idleCount = 0;
            }
        }
    } catch (const zError& e) {
        // The flag keeps a further error from running the listeners and showing the box again.
        if (!m_fatal) {
            m_fatal = true;
            callAllExits();
            plat::messageBox("Fatal error!!!", e.text("Error:\r\n", true).c_str());
        }
        m_exitCode = 1;
        return 1;
    }
    return m_exitCode;
}

// Returns true when there is no listener to call and false after a pass.
bool zApp::processIdle(unsigned long idleCount) {
    zAppState* state = m_currentState;
    if (!state || state->idleListeners.empty())
        return true;
    do {
        state->idleChanged = false;
        // Listeners may register or unregister during the pass, which would invalidate iterators
        // into the state's own list.
        std::vector<zAppListener*> pass = state->idleListeners;
        for (zAppListener* listener : pass) {
            listener->onIdle(idleCount);
            // The current state is compared first, because a listener may have ended this state
            // and its flag can then no longer be read. If only the list changed, the pass starts
            // over: with A, B and C, when B removes C, A and B are called once more with the same
            // count.
            if (m_currentState != state || state->idleChanged)
                break;
        }
    } while (m_currentState == state && state->idleChanged);
    return false;
}

// One step of a nested loop: routes what is waiting, gives the idle listeners a pass and yields.
// True tells the caller to leave its loop.
bool zApp::handleMessages() {
    if (routeWaiting())
        return true;
    if (m_currentState && !m_currentState->idleListeners.empty())
        processIdle(0);
    plat::yield();
    return m_quit;
}

// Like handleMessages, but without idle listeners and without yielding.
bool zApp::handleWaitingMessages() {
    const bool stop = routeWaiting() || m_quit;
    // No wait comes that would show what changed: show it now.
    plat::presentIfChanged();
    return stop;
}

bool zApp::routeWaiting() {
    plat::Message msg;
    while (plat::peekMessage(msg, plat::Peek::Remove)) {
        // A message of this kind for a state's main frame is put back and the nested loop told to
        // stop, so that it is handled after the caller has returned. For other windows it is
        // routed as usual.
        if (msg.message == deferredDestroy) {
            for (zAppState* state : *m_states) {
                if (state->mainFrame && native(state->mainFrame->getPeer()) == msg.window) {
                    plat::postMessage(msg.window, msg.message, msg.wParam, msg.lParam);
                    return true;
                }
            }
        }
        route(&msg);
        if (msg.message == plat::Msg::Quit) {
            // Routing has used up the quit message; posting it again lets the outer loop see it
            // too.
            plat::postMessage(nullptr, msg.message, msg.wParam, msg.lParam);
            return true;
        }
    }
    return false;
}

// Takes one key press from the queue without routing it and returns its character, or -1 when no
// key is waiting.
int zApp::getNextChar(bool system) {
    std::uint32_t down = system ? plat::Msg::SysKeyDown : plat::Msg::KeyDown;
    std::uint32_t character = system ? plat::Msg::SysChar : plat::Msg::Char;
    plat::Message key;
    if (!plat::peekMessage(key, plat::Peek::Remove, {nullptr, down, down}))
        return -1;
    plat::translateMessage(key);
    plat::Message ch;
    // Characters above 127 come out negative: 0xE9 gives -23.
    if (plat::peekMessage(ch, plat::Peek::Remove, {nullptr, character, character}))
        return static_cast<signed char>(static_cast<unsigned char>(ch.wParam));
    // Keys without a character, such as the arrows, go through convVKey; its 0x1000 counts as no
    // key.
    int code = zWindow::convVKey(static_cast<int>(key.wParam));
    return code == 0x1000 ? -1 : code;
}

// ---- Queries ----

zSize zApp::getScreenSize(bool full) {
    plat::ScreenInfo s = plat::screenInfo();
    if (full)
        return zSize(s.width, s.height);
    return zSize(s.workArea.right - s.workArea.left, s.workArea.bottom - s.workArea.top);
}

zRect zApp::getScreenBounds() {
    plat::Rect r = plat::screenInfo().workArea;
    return zRect(r.left, r.top, r.right, r.bottom);
}

unsigned long zApp::getVersion() {
    plat::OsVersion v;
    if (!plat::osVersion(v))
        return 0;
    // The major number lands in the top byte and the minor one in the next: 5.1 gives 0x05010000.
    return static_cast<unsigned long>((v.minor & 0xFFu) | ((v.major & 0xFFu) << 8)) << 16;
}

zOS zApp::getOS() {
    plat::OsVersion v;
    if (!plat::osVersion(v))
        return zOSUnknown;
    // Tested first, since the minor number tells only the legacy systems apart.
    if (v.ntFamily)
        return zOSNT;
    return v.minor != 0 ? zOSLegacyRevised : zOSLegacy;
}

int zApp::getScreenColorDepth() {
    return plat::screenInfo().colorDepth;
}

zPoint zApp::getMousePos() {
    plat::Point p = plat::cursorPos();
    return zPoint(p.x, p.y);
}

unsigned long zApp::availMem() {
    return static_cast<unsigned long>(plat::memoryStatus().availVirtual);
}

unsigned long zApp::physicalMem() {
    return static_cast<unsigned long>(plat::memoryStatus().totalPhysical);
}

bool zApp::isAnyRunning() const {
    if (m_otherInstance)
        return true;
    // The claim is made at the first call and held until the destructor, so that later calls ask
    // the same one.
    if (!m_instanceClaim)
        m_instanceClaim = new plat::InstanceClaim(m_name);
    return m_instanceClaim->otherRunning();
}

// Does nothing unless the constructor found a window or an earlier isAnyRunning made the claim.
void zApp::activateOther() {
    if (m_otherInstance) {
        plat::comeForward(native(m_otherInstance));
        return;
    }
    if (m_instanceClaim && m_instanceClaim->otherRunning())
        m_instanceClaim->askHolderToActivate();
}

// ---- Allocation ----

void* zApp::malloc(int size) {
    if (size < 0)
        return nullptr;
    // A size of 0 asks for one byte, so that null means failure only.
    return std::malloc(static_cast<std::size_t>(size) ? static_cast<std::size_t>(size) : 1);
}

void zApp::free(void* p) {
    std::free(p);
}

void* zApp::allocate(std::size_t size) {
    // malloc takes an int, so a larger size is refused here before the cast could change it; for
    // Z_ALLOCATOR classes, new then gives null.
    if (size > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    return malloc(static_cast<int>(size));
}
