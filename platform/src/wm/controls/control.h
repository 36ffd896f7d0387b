#pragma once
// What the layer's own control classes share: their per-window state, their font and colours,
// and how they tell their parent of things.
//
// A control's state lives in a table of the control's kind, keyed by its handle, made at
// NcCreate and dropped at NcDestroy; windows torn down without messages (a reset of the window
// manager) are swept out when the next control of the kind is made. Everything here runs on
// the user-interface thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "plat/controls.h"
#include "plat/gdi.h"
#include "plat/window.h"

namespace plat::wm::controls {

// What every control keeps: the font set with SetFont (null: the system font).
struct ControlState {
    Gdi font = nullptr;
};

template <class S>
class StateTable {
public:
    S* create(Window w) {
        sweep();
        auto& slot = states_[w];
        slot = std::make_unique<S>();
        return slot.get();
    }
    S* get(Window w) const {
        auto it = states_.find(w);
        return it == states_.end() ? nullptr : it->second.get();
    }
    void erase(Window w) { states_.erase(w); }

private:
    void sweep() {
        for (auto it = states_.begin(); it != states_.end();) {
            if (isWindow(it->first))
                ++it;
            else
                it = states_.erase(it);
        }
    }
    std::unordered_map<Window, std::unique_ptr<S>> states_;
};

// The class of the layer's control named so (case ignored), or nothing.
std::optional<WindowClass> controlClass(const std::string& name);

// Runs a control's procedure with its state: made at NcCreate, dropped after NcDestroy.
template <class S>
LResult runControl(StateTable<S>& table, Window w, std::uint32_t m, WParam wp, LParam lp,
                   LResult (*proc)(S& s, Window w, std::uint32_t m, WParam wp, LParam lp)) {
    if (m == Msg::NcCreate)
        table.create(w);
    S* s = table.get(w);
    if (!s)
        return defWindowProc(w, m, wp, lp);
    if (m == Msg::NcDestroy) {
        table.erase(w);
        return defWindowProc(w, m, wp, lp);
    }
    return proc(*s, w, m, wp, lp);
}

// SetFont and GetFont; answers whether the message was one of them.
bool fontMessage(ControlState& s, Window w, std::uint32_t m, WParam wp, LParam lp, LResult& out);
// Selects the control's font into dc.
void useFont(const ControlState& s, Dc dc);

// Puts the classic colours on dc (text, and background from the brush's system colour), asks
// the parent with `message`, and answers the parent's brush, or the system brush of
// `background` when the parent answers 0.
Gdi controlColors(Window control, Dc dc, std::uint32_t message, int background);

// Command(id, code) to the parent, the control in lParam.
void notifyParent(Window control, int code);

// Sends DrawItem for an owner-drawn control (not items) to its parent.
void ownerDraw(Window control, Dc dc, std::uint32_t controlType, std::uint32_t itemState);

// The text of a window as the control keeps it.
std::string textOf(Window w);

// Paints the whole client area through paint(dc, client) between beginPaint and endPaint.
template <class F>
void paintControl(Window w, F&& paint) {
    PaintInfo info = beginPaint(w);
    if (Dc dc = getDc(w)) {
        paint(dc, clientRect(w));
        releaseDc(w, dc);
    }
    endPaint(w, info);
}

inline WParam makeWParam(int low, int high) {
    return (static_cast<WParam>(static_cast<std::uint16_t>(high)) << 16) |
           static_cast<std::uint16_t>(low);
}

// Window procedures of the control classes.
LResult buttonProc(Window w, std::uint32_t m, WParam wp, LParam lp);
LResult staticProc(Window w, std::uint32_t m, WParam wp, LParam lp);
LResult editProc(Window w, std::uint32_t m, WParam wp, LParam lp);
LResult listBoxProc(Window w, std::uint32_t m, WParam wp, LParam lp);
LResult comboBoxProc(Window w, std::uint32_t m, WParam wp, LParam lp);
LResult scrollBarProc(Window w, std::uint32_t m, WParam wp, LParam lp);

} // namespace plat::wm::controls
