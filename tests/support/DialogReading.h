#pragma once
// What a test reads off an open dialog through the platform's own calls.
#include <cstddef>
#include <string>

#include "plat/controls.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"

// The id of the dialog item that holds the focus (or the item the focus is inside of); 0 for
// none.
inline int focusId(plat::Window dialog) {
    plat::Window f = plat::focusWindow();
    while (f && plat::parentWindow(f) != dialog)
        f = plat::parentWindow(f);
    return f ? plat::dlgCtrlId(f) : 0;
}

// The selected line of a list box; empty when none is selected.
inline std::string selectedLine(plat::Window list) {
    const auto at = plat::sendMessage(list, plat::ListMsg::GetCurSel, 0, 0);
    if (at < 0)
        return "";
    const auto len =
        plat::sendMessage(list, plat::ListMsg::GetTextLen, static_cast<plat::WParam>(at), 0);
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    plat::sendMessage(list, plat::ListMsg::GetText, static_cast<plat::WParam>(at),
                      reinterpret_cast<plat::LParam>(text.data()));
    text.resize(static_cast<std::size_t>(len));
    return text;
}
