#pragma once
// The application object: one per program, the current one reachable from anywhere.
//
// It owns a stack of states, one for each main frame or client window that is active, runs
// the message loop on the user-interface thread, runs idle listeners while the queue is
// empty and exit listeners when a state ends, and answers screen, system and memory queries.
// It is also the library's allocator.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "zPoint.h"
#include "zRect.h"
#include "zSize.h"

class zString;
class zAccel;
class zAppListener;
class zAppState;
class zDialog;
class zExitListener;
class zFSdir;
class zMainFrame;
class zModule;
class zWindow;
struct SYSTEM_INFO_STRUCT;
namespace plat {
class InstanceClaim;
}

// The family of the operating system, as getOS() reports it.
enum zOS { zOSUnknown = 0, zOSLegacy = 1, zOSLegacyRevised = 2, zOSNT = 3 };

class zApp {
public:
    explicit zApp(const zString& name);
    ~zApp();
    zApp(const zApp&) = delete;
    zApp& operator=(const zApp&) = delete;

    // Makes this the current application; answers the previous one.
    zApp* setCurrentApp();
    static zApp* getCurrentApp();

    // The state stack. A main frame pushes a main state when it is built; a client window
    // pushes a client state over it and leaves it with exitState().
    void setMainWindow(zMainFrame* frame, zModule* module, unsigned short userMessageId);
    void setClientWindow(zWindow* client, zModule* module, unsigned short userMessageId);
    void storeClientWindow(zWindow* client);
    void exitState();
    // A main frame's window is gone: its states end.
    void destroyed(zMainFrame* frame);
    // Ends the loop with code once every main frame on the stack has been destroyed.
    void shutdown(int code);
    zWindow* getMainWindow() const;
    zDialog* getActiveDialog() const;

    // Registration in the current state. Taking an entry out finds it in whichever state
    // holds it, so nothing dangles when the current state has changed since.
    void registerDialog(zDialog* dialog);
    void unregisterDialog(zDialog* dialog);
    void registerIdle(zAppListener* listener);
    void unregisterIdle(zAppListener* listener);
    // Accelerator table id of the current state's module: keys it names become commands to
    // the state's main frame while the state is current.
    void registerAccelerators(unsigned short id);
    // Removes and deletes the current state's first table with that id.
    void unregisterAccelerators(unsigned short id);

    // Appends a copy of dir to the current state's search path (nothing without a state).
    void appendFileSearchPath(const zFSdir& dir);
    // The current state's search path; empty without a state.
    const std::vector<zFSdir>& getFileSearchPath() const;
    // The first search directory, or an empty directory while the path is empty.
    zFSdir getAppDirectory() const;

    // Runs the message loop until the last state is gone, a quit message arrives or a fatal
    // error stops it; answers the exit code.
    int start();
    // A nested pump for code that waits inside a message handler: handles what waits and
    // answers true when the caller must stop waiting (the loop is to end, or a main frame
    // is to be destroyed by the outer loop).
    bool handleMessages();
    // The same without the idle pass and without waiting when nothing waits: for long work
    // that keeps its windows answering between steps.
    bool handleWaitingMessages();
    // The next waiting key as a character (WM_SYSKEYDOWN keys when system is set), or -1.
    static int getNextChar(bool system);
    // Answers whether the user did anything since the last call.
    bool anyActivity();
    // One idle pass over the current state's idle listeners; true when there was nothing
    // to run.
    bool processIdle(unsigned long idleCount);

    // Exit listeners: added to the current state; taken out from whichever state holds them.
    void addExit(zExitListener* listener);
    void removeExit(zExitListener* listener);

    // Queries.
    static zSize getScreenSize(bool full);
    static zRect getScreenBounds();
    static unsigned long getVersion();
    static zOS getOS();
    static int getScreenColorDepth();
    static zPoint getMousePos();
    static unsigned long availMem();
    static unsigned long physicalMem();
    // Another instance runs: a window of the library's classes exists in this process, or
    // another process holds the claim of the application's name (the first call makes that
    // claim; it is held until the application object goes).
    bool isAnyRunning() const;
    // Brings the other instance's main window to the front, restored when minimised.
    void activateOther();
    void setActivation(bool active) { m_activation = active; }
    bool getActivation() const { return m_activation; }

    // The registry profile: values under "Software\Tavrin\" + key, or + the current state's
    // module name without its extension when key is empty; in the per-user root when perUser
    // is set, else the per-machine one. Reads answer false, leaving the value alone, when the
    // key or value is missing or of another type, or a text is longer than 150 characters.
    static bool getProfileValue(const zString& name, zString& value, bool perUser,
                                const zString& key);
    static bool getProfileValue(const zString& name, long& value, bool perUser, const zString& key);
    // A list of numbers with an optional text after them, kept in one text value. False when
    // fewer than minCount numbers are there; the suffix is set only when the text has one.
    static bool getProfileValue(const zString& name, std::vector<long>& values, int minCount,
                                zString& suffix, bool perUser, const zString& key);
    // Writes raise zError "Cannot create profile value" (value: the platform's error code)
    // when the value cannot be stored. A text longer than a read accepts is refused the same
    // way, with its length as the value, so nothing is written that could not be read back.
    static void setProfileValue(const zString& name, const zString& value, bool perUser,
                                const zString& key);
    // Numbers are kept as 32 bits.
    static void setProfileValue(const zString& name, long value, bool perUser, const zString& key);
    static void setProfileValue(const zString& name, const std::vector<long>& values,
                                const zString& suffix, bool perUser, const zString& key);

    // The library's allocator: the C run time's heap. A size below 0 answers null.
    static void* malloc(int size);
    static void free(void* p);
    // The same heap for sizes of any width (class-level operator new); null past INT_MAX.
    static void* allocate(std::size_t size);

private:
    static zString getKeyPath(const zString& key);
    // Offers a key message to the current state's accelerator tables; true when one took it.
    bool translateAccelerators(void* msg);
    int processStart();
    bool bubbleUp();
    void callAllExits();
    void checkUserActivity(void* msg);
    // Offers one message to the current state and dispatches it.
    void route(void* msg);
    // Routes what waits; true when a quit or a main frame's destroy must go to the outer loop.
    bool routeWaiting();
    // Calls a state's exit listeners, last first, then forgets them.
    static void callExits(zAppState* state, bool fatal);
    // Ends the state at index i of the stack (exit listeners first, then its lists).
    void deleteState(std::size_t i);
    void makeTopCurrent();
    void resumeTop(bool client);

    static zApp* s_current;

    // The state stack, its top at the back.
    std::deque<zAppState*>* m_states;
    zAppState* m_currentState = nullptr;
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_shuttingDown = false;
    // Read by the drawing context to decide whether to select a window's palette.
    bool m_activation = true;
    bool m_fatal = false;
    bool m_userActivity = true;
    SYSTEM_INFO_STRUCT* m_otherInstance = nullptr;
    std::string m_name;
    mutable plat::InstanceClaim* m_instanceClaim = nullptr;
};
