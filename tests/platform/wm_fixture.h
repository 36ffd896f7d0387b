/*
 * Runs window tests on a headless backend and keeps a record of the messages its windows receive.
 * SetUp installs the backend, resets the queue and the windows, and registers classes that share
 * journalProc; that procedure appends to journal() before the override or the default handling
 * answers. A test creates windows with make(), lets pump() dispatch what waits, and compares
 * lines() with the order it expects. The journal, the names and the override are process-wide
 * statics, so SetUp empties them for the next test.
 */
#pragma once
// A headless screen with a few window classes whose procedure writes down what it receives.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plat/desktop.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace wmtest {

// make() fills this after createWindow has returned, so a window has no name yet while its
// creation messages arrive.
inline std::map<plat::Window, std::string>& names() {
    static std::map<plat::Window, std::string> n;
    return n;
}

// The parameters are kept as raw values. Where a message passes a pointer in l, the entry holds
// the address and not the data it pointed to.
struct Entry {
    plat::Window window;
    std::uint32_t message;
    plat::WParam w;
    plat::LParam l;
};
inline std::vector<Entry>& journal() {
    static std::vector<Entry> j;
    return j;
}

// Messages worth writing down, by name.
inline const std::map<std::uint32_t, std::string>& messageNames() {
    namespace M = plat::Msg;
    static const std::map<std::uint32_t, std::string> n = {
        {M::NcCreate, "NcCreate"},
        {M::Create, "Create"},
        {M::Destroy, "Destroy"},
        {M::NcDestroy, "NcDestroy"},
        {M::Move, "Move"},
        {M::Size, "Size"},
        {M::Activate, "Activate"},
        {M::ActivateApp, "ActivateApp"},
        {M::SetFocus, "SetFocus"},
        {M::KillFocus, "KillFocus"},
        {M::Enable, "Enable"},
        {M::Paint, "Paint"},
        {M::EraseBkgnd, "EraseBkgnd"},
        {M::Close, "Close"},
        {M::ShowWindow, "ShowWindow"},
        {M::SetCursor, "SetCursor"},
        {M::WindowPosChanging, "PosChanging"},
        {M::WindowPosChanged, "PosChanged"},
        {M::GetMinMaxInfo, "GetMinMaxInfo"},
        {M::SysCommand, "SysCommand"},
        {M::CaptureChanged, "CaptureChanged"},
        {M::EnterSizeMove, "EnterSizeMove"},
        {M::ExitSizeMove, "ExitSizeMove"},
        {M::EnterIdle, "EnterIdle"},
        {M::Sizing, "Sizing"},
        {M::Moving, "Moving"},
        {M::KeyDown, "KeyDown"},
        {M::KeyUp, "KeyUp"},
        {M::SysKeyDown, "SysKeyDown"},
        {M::SysKeyUp, "SysKeyUp"},
        {M::Char, "Char"},
        {M::SysChar, "SysChar"},
        {M::MouseMove, "MouseMove"},
        {M::LButtonDown, "LButtonDown"},
        {M::LButtonUp, "LButtonUp"},
        {M::LButtonDblClk, "LButtonDblClk"},
        {M::RButtonDown, "RButtonDown"},
        {M::RButtonDblClk, "RButtonDblClk"},
        {M::NcMouseMove, "NcMouseMove"},
        {M::NcLButtonDown, "NcLButtonDown"},
    };
    return n;
}

// The journal as "window message" lines, keeping only the given messages (all named ones
// when the set is empty).
inline std::vector<std::string> lines(const std::set<std::uint32_t>& only = {}) {
    std::vector<std::string> out;
    for (const Entry& e : journal()) {
        if (!only.empty() && !only.count(e.message))
            continue;
        // A message without a name is still in journal() but gives no line, even when the caller
        // lists it in only.
        auto n = messageNames().find(e.message);
        if (n == messageNames().end())
            continue;
        // The name is looked up when the line is built, so a message received during creation
        // still prints as, say, "main Create". A window not made by make() prints as "?".
        auto w = names().find(e.window);
        out.push_back((w == names().end() ? std::string("?") : w->second) + " " + n->second);
    }
    return out;
}

// What a test wants a window to answer instead of the default handling.
using Override =
    std::function<bool(plat::Window, std::uint32_t, plat::WParam, plat::LParam, plat::LResult&)>;
// Empty means no override. A test's function returns true to make its result the answer, or false
// to pass the message on.
inline Override& override_() {
    static Override o;
    return o;
}

inline plat::LResult journalProc(plat::Window w, std::uint32_t m, plat::WParam wp,
                                 plat::LParam lp) {
    // Recorded before the message is handled, so messages sent from within the handling come after
    // the one that caused them.
    journal().push_back(Entry{w, m, wp, lp});
    plat::LResult result = 0;
    if (override_() && override_()(w, m, wp, lp, result))
        return result;
    return plat::defWindowProc(w, m, wp, lp);
}

class Wm : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
        plat::resetWindows();
        // Emptied after resetWindows, so that whatever leftover windows receive while they go is
        // not in the new test's journal.
        journal().clear();
        names().clear();
        override_() = nullptr;
        addClass("Plain", 0, plat::sysColorXrgb(plat::SysColor::Window));
        addClass("Redraw", plat::ClassStyle::HRedraw | plat::ClassStyle::VRedraw, 0x00FF00);
        addClass("Dbl", plat::ClassStyle::DblClks, 0x0000FF);
        addClass("Bare", 0, plat::noBackground);
        addClass("NoClose", plat::ClassStyle::NoClose, 0xFFFF00);
    }
    void TearDown() override {
        // Cleared before the windows go: the override may hold references to locals of the
        // finished test body, and journalProc would call it for a late message.
        override_() = nullptr;
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }

    static void addClass(const std::string& name, std::uint32_t style, std::uint32_t background,
                         int windowExtra = 4) {
        plat::WindowClass c;
        c.name = name;
        c.style = style;
        c.proc = &journalProc;
        c.windowExtra = windowExtra;
        c.background = background;
        // A failed ASSERT leaves addClass alone, so SetUp still registers the remaining classes,
        // with the test marked as failed.
        ASSERT_TRUE(plat::registerClass(c));
    }

    // A window named for the journal; rect is x, y, width, height.
    static plat::Window make(const std::string& name, std::uint32_t style, plat::Rect r,
                             plat::Window parent = nullptr, const std::string& cls = "Plain",
                             int id = 0, std::uint32_t exStyle = 0) {
        plat::CreateParams p;
        p.className = cls;
        p.title = name;
        p.style = style;
        p.exStyle = exStyle;
        p.x = r.left;
        p.y = r.top;
        // right and bottom carry a size here: {10, 20, 300, 200} asks for a window 300 wide and
        // 200 high, not for one that ends at 300, 200.
        p.width = r.right;
        p.height = r.bottom;
        p.parent = parent;
        p.id = id;
        plat::Window w = plat::createWindow(p);
        names()[w] = name;
        return w;
    }

    // Takes and dispatches everything that waits, translating keys.
    static void pump() {
        plat::Message m;
        // Messages that handlers post meanwhile are taken too, so a window that keeps posting to
        // itself would keep pump() from returning.
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }

    // The framework builds a new fixture per test, so the backend is new as well; TearDown
    // uninstalls it before this member is destroyed.
    plat::HeadlessBackend backend;
};

inline constexpr std::uint32_t frame = plat::Style::Caption | plat::Style::ThickFrame;

} // namespace wmtest
