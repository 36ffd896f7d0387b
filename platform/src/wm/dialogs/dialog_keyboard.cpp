// The keyboard interface of dialogs: Tab and Shift+Tab over the tab stops, arrows inside a
// group, mnemonics, Enter for the default button and Esc for Cancel -- each unless the item
// with the focus asks for the key itself (GetDlgCode).
#include <cctype>
#include <vector>

#include "plat/controls.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "wm/dialogs/dialog_state.h"

namespace plat {

using wm::dialogs::dlgCodeOf;
using wm::dialogs::focusItem;

namespace {

bool usable(Window w) {
    // Its own style: a dialog still hidden while it initialises has usable items too.
    return (windowStyle(w) & Style::Visible) && isWindowEnabled(w);
}

bool isRadio(Window w) {
    return dlgCodeOf(w, nullptr) & DlgCode::RadioButton;
}

WParam commandWParam(int id, int code) {
    return (static_cast<WParam>(static_cast<std::uint16_t>(code)) << 16) |
           static_cast<std::uint16_t>(id);
}

// The items of ctl's group, in order: from the item with Group at or before ctl up to the
// next one with Group.
std::vector<Window> groupOf(Window dialog, Window ctl) {
    const std::vector<Window> items = childWindows(dialog);
    std::size_t at = 0;
    while (at < items.size() && items[at] != ctl)
        ++at;
    if (at == items.size())
        return {};
    std::size_t first = at;
    while (first > 0 && !(windowStyle(items[first]) & Style::Group))
        --first;
    std::size_t last = at + 1;
    while (last < items.size() && !(windowStyle(items[last]) & Style::Group))
        ++last;
    return std::vector<Window>(items.begin() + static_cast<std::ptrdiff_t>(first),
                               items.begin() + static_cast<std::ptrdiff_t>(last));
}

// Tabbing into a group of radios lands on its checked one.
Window checkedRadioOf(Window dialog, Window radio) {
    for (Window w : groupOf(dialog, radio))
        if (isRadio(w) && usable(w) &&
            sendMessage(w, ButtonMsg::GetCheck, 0, 0) == ButtonState::Checked)
            return w;
    return radio;
}

Window holdingItem(Window dialog, Window w) {
    while (w && parentWindow(w) != dialog)
        w = parentWindow(w);
    return w;
}

// The character after the '&' of a label ("&&" is a plain ampersand), lower-cased; 0 for none.
int mnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::tolower(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

// The item labelled with that mnemonic acts: a static or group box hands the focus to the
// next tab stop after it, a button is clicked (a radio or check box focused first), any other
// item takes the focus.
bool runMnemonic(Window dialog, int ch) {
    ch = std::tolower(ch);
    if (ch == 0)
        return false;
    const std::vector<Window> items = childWindows(dialog);
    Window focus = holdingItem(dialog, focusWindow());
    // Search from the item after the focus, so a repeated mnemonic moves on.
    std::size_t start = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == focus)
            start = i + 1;
    for (std::size_t k = 0; k < items.size(); ++k) {
        Window w = items[(start + k) % items.size()];
        if (!usable(w) || mnemonicOf(windowText(w)) != ch)
            continue;
        const std::uint32_t code = dlgCodeOf(w, nullptr);
        if (code & DlgCode::Static) {
            const std::vector<Window> all = childWindows(dialog);
            for (std::size_t j = 0; j < all.size(); ++j) {
                if (all[j] != w)
                    continue;
                for (std::size_t n = j + 1; n < all.size(); ++n) {
                    if (usable(all[n]) && !(dlgCodeOf(all[n], nullptr) & DlgCode::Static)) {
                        focusItem(dialog, all[n]);
                        return true;
                    }
                }
            }
            return true;
        }
        if (code & DlgCode::Button) {
            if (!(code & (DlgCode::DefPushButton | DlgCode::UndefPushButton)))
                focusItem(dialog, w);
            sendMessage(w, ButtonMsg::Click, 0, 0);
            return true;
        }
        focusItem(dialog, w);
        return true;
    }
    return false;
}

void pressDefault(Window dialog, Window focus) {
    auto* s = wm::dialogs::stateOf(dialog);
    int id = DialogId::Ok;
    Window item = holdingItem(dialog, focus);
    if (item && (dlgCodeOf(item, nullptr) & (DlgCode::DefPushButton | DlgCode::UndefPushButton))) {
        id = dlgCtrlId(item);
    } else if (s && s->defId) {
        id = s->defId;
        item = dlgItem(dialog, id);
        if (item && !isWindowEnabled(item))
            return;
    } else {
        item = dlgItem(dialog, id);
    }
    sendMessage(dialog, Msg::Command, commandWParam(id, ButtonNote::Clicked),
                reinterpret_cast<LParam>(item));
}

} // namespace

Window nextTabItem(Window dialog, Window ctl, bool previous) {
    const std::vector<Window> items = childWindows(dialog);
    if (items.empty())
        return nullptr;
    const std::size_t n = items.size();
    std::size_t at = n; // no current item: start before the first (or after the last)
    for (std::size_t i = 0; i < n; ++i)
        if (items[i] == ctl)
            at = i;
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t i;
        if (at == n)
            i = previous ? n - k : k - 1;
        else
            i = previous ? (at + n - k) % n : (at + k) % n;
        Window w = items[i];
        if (!usable(w) || !(windowStyle(w) & Style::TabStop))
            continue;
        return isRadio(w) ? checkedRadioOf(dialog, w) : w;
    }
    return nullptr;
}

Window nextGroupItem(Window dialog, Window ctl, bool previous) {
    const std::vector<Window> group = groupOf(dialog, ctl);
    const std::size_t n = group.size();
    std::size_t at = 0;
    while (at < n && group[at] != ctl)
        ++at;
    if (at == n)
        return nullptr;
    for (std::size_t k = 1; k < n; ++k) {
        Window w = group[previous ? (at + n - k) % n : (at + k) % n];
        if (usable(w) && !(dlgCodeOf(w, nullptr) & DlgCode::Static))
            return w;
    }
    return ctl;
}

bool isDialogMessage(Window dialog, const Message& msg) {
    if (!wm::dialogs::stateOf(dialog) || !msg.window)
        return false;
    if (msg.window != dialog && topLevelOf(msg.window) != dialog)
        return false;
    const bool keyMessage =
        msg.message == Msg::KeyDown || msg.message == Msg::Char || msg.message == Msg::SysChar;
    if (!keyMessage || msg.window == dialog) {
        translateMessage(msg);
        dispatchMessage(msg);
        return true;
    }
    const std::uint32_t code = dlgCodeOf(msg.window, &msg);
    if (code & DlgCode::WantAllKeys) {
        translateMessage(msg);
        dispatchMessage(msg);
        return true;
    }
    Window item = holdingItem(dialog, msg.window);
    if (msg.message == Msg::KeyDown) {
        switch (msg.wParam) {
        case Key::Tab:
            if (code & DlgCode::WantTab)
                break;
            if (Window next = nextTabItem(dialog, item, isKeyDown(Key::Shift)))
                focusItem(dialog, next);
            return true;
        case Key::Left:
        case Key::Up:
        case Key::Right:
        case Key::Down: {
            if (code & DlgCode::WantArrows)
                break;
            const bool back = msg.wParam == Key::Left || msg.wParam == Key::Up;
            if (Window next = nextGroupItem(dialog, item, back); next && next != item) {
                focusItem(dialog, next);
                // An automatic radio follows the focus with its check.
                if (isRadio(next))
                    sendMessage(next, ButtonMsg::Click, 0, 0);
            }
            return true;
        }
        case Key::Return:
            pressDefault(dialog, msg.window);
            return true;
        case Key::Escape:
            sendMessage(dialog, Msg::Command, commandWParam(DialogId::Cancel, ButtonNote::Clicked),
                        reinterpret_cast<LParam>(dlgItem(dialog, DialogId::Cancel)));
            return true;
        default:
            break;
        }
    } else if (msg.message == Msg::SysChar ||
               (msg.message == Msg::Char && !(code & DlgCode::WantChars) &&
                msg.wParam > Key::Space)) {
        if (runMnemonic(dialog, static_cast<int>(msg.wParam)))
            return true;
    }
    translateMessage(msg);
    dispatchMessage(msg);
    return true;
}

} // namespace plat
