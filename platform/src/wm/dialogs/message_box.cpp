// Message boxes as dialogs of the dialog manager: the layout from the text's extent, the icon
// painted by the box, and the answers.
#include "plat/msgbox.h"

#include <algorithm>
#include <vector>

#include "plat/backend.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "wm/dialogs/dialog_state.h"
#include "wm/paint_tools.h"

namespace plat {

namespace {

// Shows a message and returns the id of the button chosen, or 0 when no box could be run.
// messageBox turns the style bits into a Box on its stack and passes it through dialogBox to
// boxProc, which keeps the pointer in the dialog's User slot. The template has no items and a
// token size; on InitDialog layOut measures the text, creates the children and gives the window
// its real size and place. Painting uses the icon rectangle that layOut stored, and commands are
// checked against the same button list the row was built from.
struct BoxButton {
    int id;
    const char* label;
};

// Gives the buttons in the order they are shown, left to right. An unknown type falls back to OK
// alone, so the list is never empty; defaultIdOf and boxProc depend on that. Help, when asked for,
// is last.
std::vector<BoxButton> buttonsOf(std::uint32_t style) {
    std::vector<BoxButton> out;
    switch (style & MsgBox::TypeMask) {
    case MsgBox::OkCancel:
        out = {{DialogId::Ok, "OK"}, {DialogId::Cancel, "Cancel"}};
        break;
    case MsgBox::AbortRetryIgnore:
        out = {{DialogId::Abort, "&Abort"},
               {DialogId::Retry, "&Retry"},
               {DialogId::Ignore, "&Ignore"}};
        break;
    case MsgBox::YesNoCancel:
        out = {{DialogId::Yes, "&Yes"}, {DialogId::No, "&No"}, {DialogId::Cancel, "Cancel"}};
        break;
    case MsgBox::YesNo:
        out = {{DialogId::Yes, "&Yes"}, {DialogId::No, "&No"}};
        break;
    case MsgBox::RetryCancel:
        out = {{DialogId::Retry, "&Retry"}, {DialogId::Cancel, "Cancel"}};
        break;
    default:
        out = {{DialogId::Ok, "OK"}};
        break;
    }
    if (style & MsgBox::Help)
        out.push_back({DialogId::Help, "Help"});
    return out;
}

// The position asked for is cut to the last button: DefButton3 with Yes and No gives min(2, 1) =
// 1, so No. Default bits other than the two tested mean the first button.
int defaultIdOf(std::uint32_t style, const std::vector<BoxButton>& buttons) {
    std::size_t at = 0;
    if ((style & MsgBox::DefMask) == MsgBox::DefButton2)
        at = 1;
    else if ((style & MsgBox::DefMask) == MsgBox::DefButton3)
        at = 2;
    return buttons[std::min(at, buttons.size() - 1)].id;
}

bool hasButton(const std::vector<BoxButton>& buttons, int id) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [id](const BoxButton& b) { return b.id == id; });
}

// All that the dialog procedure needs for one box. It has to outlive dialogBox, since the dialog
// holds only its address.
struct Box {
    std::string text;
    std::uint32_t style;
    std::vector<BoxButton> buttons;
    int defaultId;
    // A top-level window or null; messageBox resolves a child window before storing it here.
    Window owner;
    // In client coordinates, filled in by layOut.
    Rect iconRect;
};

constexpr int margin = 12;
constexpr int iconSize = 32;
constexpr int buttonWidth = 75;
constexpr int buttonHeight = 23;
constexpr int buttonGap = 6;
constexpr int maxTextWidth = 420;
constexpr int textId = 0xFFFF;

// Draws a shape and a letter over it. A value that is none of the four icons, including none at
// all, returns before anything is drawn.
void paintIcon(Dc dc, const Rect& r, std::uint32_t icon) {
    ColorRef face = rgb(255, 255, 255);
    ColorRef mark = rgb(0, 0, 0);
    const char* glyph = "";
    switch (icon) {
    case MsgBox::IconHand:
        face = rgb(204, 0, 0);
        mark = rgb(255, 255, 255);
        glyph = "X";
        break;
    case MsgBox::IconExclamation:
        face = rgb(255, 204, 0);
        glyph = "!";
        break;
    case MsgBox::IconAsterisk:
        face = rgb(0, 64, 192);
        mark = rgb(255, 255, 255);
        glyph = "i";
        break;
    case MsgBox::IconQuestion:
        face = rgb(255, 255, 255);
        mark = rgb(0, 64, 192);
        glyph = "?";
        break;
    default:
        return;
    }
    {
        wm::ScopedPen pen(dc, 1, rgb(0, 0, 0));
        wm::ScopedBrush brush(dc, face);
        if (icon == MsgBox::IconExclamation) {
            // Right and bottom lie just outside the rectangle, hence the 1 taken off. For the
            // box's icon, 12 to 44 both ways, the corners are (28,12), (43,43) and (12,43).
            const Point tri[3] = {{r.left + r.width() / 2, r.top},
                                  {r.right - 1, r.bottom - 1},
                                  {r.left, r.bottom - 1}};
            polygon(dc, tri, 3);
        } else {
            ellipse(dc, r.left, r.top, r.right, r.bottom);
        }
    }
    LogFont f;
    // A negative height asks GDI for the height of the characters themselves, without the internal
    // leading.
    f.height = -20;
    f.weight = 700;
    f.faceName = "Arial";
    Gdi font = createFont(f);
    Gdi old = font ? selectObject(dc, font) : nullptr;
    setBkMode(dc, BkMode::Transparent);
    setTextColor(dc, mark);
    Rect at = r;
    // Lowering the top by 6 moves the centred mark down by 3, towards the wider part of the
    // triangle.
    if (icon == MsgBox::IconExclamation)
        at.top += 6;
    drawText(dc, glyph, -1, at,
             DrawText::Center | DrawText::VCenter | DrawText::SingleLine | DrawText::NoPrefix);
    // The old font goes back first: a font must not be deleted while it is selected into a device
    // context.
    if (old)
        selectObject(dc, old);
    if (font)
        deleteObject(font);
}

// Creates the text and the buttons, sizes the box around them and places it.
bool layOut(Window dialog, Box& box) {
    wm::dialogs::DialogState* s = wm::dialogs::stateOf(dialog);
    Gdi font = s ? s->font : nullptr;
    const bool icon = (box.style & MsgBox::IconMask) != 0;
    // With an icon the text starts at 12 + 32 + 12 = 56, without one at 12.
    const int textLeft = margin + (icon ? iconSize + margin : 0);
    // "&" stands for itself in a box's text: the text is measured and shown without prefixes.
    const std::string& shown = box.text;

    Rect textRect{0, 0, maxTextWidth, 0};
    if (Dc dc = getDc(dialog)) {
        // Measured in the font the text item gets below; with another font the lines could break
        // elsewhere and not fit the item.
        Gdi old = font ? selectObject(dc, font) : nullptr;
        // CalcRect draws nothing. It wraps the words at the 420 pixels given and writes the space
        // needed back into textRect.
        drawText(dc, shown.c_str(), static_cast<int>(shown.size()), textRect,
                 DrawText::CalcRect | DrawText::WordBreak | DrawText::NoPrefix);
        if (old)
            selectObject(dc, old);
        releaseDc(dialog, dc);
    }
    const int textWidth = std::max(textRect.width(), 1);
    const int textHeight = std::max(textRect.height(), icon ? iconSize : 1);
    box.iconRect = Rect{margin, margin, margin + iconSize, margin + iconSize};

    const int count = static_cast<int>(box.buttons.size());
    // The gaps lie between the buttons, one fewer than there are buttons: two give 2 * 75 + 6 =
    // 156.
    const int rowWidth = count * buttonWidth + (count - 1) * buttonGap;
    // The wider of text and button row decides. With an icon, a text 100 wide and two buttons it
    // is max(56 + 100 + 12, 156 + 24) = 180.
    const int clientWidth = std::max(textLeft + textWidth + margin, rowWidth + 2 * margin);
    const int buttonTop = margin + std::max(textHeight, icon ? iconSize : 0) + margin + 4;
    const int clientHeight = buttonTop + buttonHeight + margin;

    CreateParams tp;
    tp.className = "STATIC";
    tp.title = shown;
    tp.style = Style::Child | Style::Visible | StaticStyle::Left | StaticStyle::NoPrefix;
    // Text lower than the icon is centred beside it: 13 high gives 12 + (32 - 13) / 2 = 21. Taller
    // text starts at the margin, level with the icon's top.
    const int textTop =
        margin + (icon && textRect.height() < iconSize ? (iconSize - textRect.height()) / 2 : 0);
    tp.x = textLeft;
    tp.y = textTop;
    tp.width = textWidth;
    tp.height = textRect.height();
    tp.parent = dialog;
    tp.id = textId;
    Window textItem = createWindow(tp);
    if (!textItem)
        return false;
    if (font)
        sendMessage(textItem, Msg::SetFont, reinterpret_cast<WParam>(font), 0);

    int x = (clientWidth - rowWidth) / 2;
    Window focus = nullptr;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        const BoxButton& b = box.buttons[i];
        CreateParams bp;
        bp.className = "BUTTON";
        bp.title = b.label;
        // Only the first button opens a group, so the whole row is one group for the arrow keys,
        // while TabStop lets Tab reach each button.
        bp.style = Style::Child | Style::Visible | Style::TabStop | (i == 0 ? Style::Group : 0) |
                   (b.id == box.defaultId ? ButtonStyle::DefPushButton : ButtonStyle::PushButton);
        bp.x = x;
        bp.y = buttonTop;
        bp.width = buttonWidth;
        bp.height = buttonHeight;
        bp.parent = dialog;
        bp.id = b.id;
        Window w = createWindow(bp);
        if (!w)
            return false;
        if (font)
            sendMessage(w, Msg::SetFont, reinterpret_cast<WParam>(font), 0);
        if (b.id == box.defaultId)
            focus = w;
        x += buttonWidth + buttonGap;
    }
    // The buttons were created here and not from the template, so the dialog manager's record of
    // the default button and of the item to focus is filled in by hand.
    if (s) {
        s->defId = box.defaultId;
        s->focus = focus;
    }

    const std::uint32_t style = windowStyle(dialog);
    const std::uint32_t exStyle = windowExStyle(dialog);
    // Starts as the client area and grows by the frame and caption. Its left and top may turn
    // negative, so only its width and height are used from here on.
    Rect outer{0, 0, clientWidth, clientHeight};
    adjustWindowRect(outer, style, false, exStyle);
    const Rect over = box.owner ? windowRect(box.owner) : workArea();
    const int left = over.left + (over.width() - outer.width()) / 2;
    const int top = over.top + (over.height() - outer.height()) / 2;
    setWindowPos(dialog, nullptr, left, top, outer.width(), outer.height(),
                 Swp::NoZOrder | Swp::NoActivate);
    // Comes after the final size is set, because centring over an owner near the screen's edge can
    // put part of the box outside.
    sendMessage(dialog, Msg::Reposition, 0, 0);
    return true;
}

std::intptr_t boxProc(Window dialog, std::uint32_t m, WParam wp, LParam lp) {
    auto* box = reinterpret_cast<Box*>(windowLong(dialog, DialogLong::User));
    switch (m) {
    case Msg::InitDialog:
        box = reinterpret_cast<Box*>(lp);
        setWindowLong(dialog, DialogLong::User, lp);
        // A text item or button that could not be created gives up the whole box, rather than
        // leaving one that lacks an answer.
        if (!layOut(dialog, *box))
            destroyWindow(dialog);
        // The focus is on the default button already.
        return 0;
    case Msg::Paint: {
        if (!box)
            return 0;
        PaintInfo info = beginPaint(dialog);
        if (Dc dc = getDc(dialog)) {
            paintIcon(dc, box->iconRect, box->style & MsgBox::IconMask);
            releaseDc(dialog, dc);
        }
        endPaint(dialog, info);
        return 1;
    }
    case Msg::Command: {
        if (!box)
            return 0;
        const int id = static_cast<int>(wp & 0xFFFF);
        // Help is no answer: the owner is told, if there is one, and the box stays open. It is
        // handled before the general case below, which would end the dialog with it.
        if (id == DialogId::Help) {
            if (box->owner)
                sendMessage(box->owner, Msg::Help, 0, reinterpret_cast<LParam>(dialog));
            return 1;
        }
        if (id == DialogId::Cancel && !hasButton(box->buttons, DialogId::Cancel)) {
            // Esc and Close: a box with OK alone answers OK; one that asks a question without
            // a Cancel button waits for its answer.
            if (box->buttons.front().id == DialogId::Ok)
                endDialog(dialog, DialogId::Ok);
            return 1;
        }
        // Only ids of the box's own buttons end it, so the value returned is one the caller's
        // style offered.
        if (hasButton(box->buttons, id))
            endDialog(dialog, id);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

int messageBox(Window owner, const std::string& text, const std::string& caption,
               std::uint32_t style) {
    Box box;
    box.text = text;
    box.style = style;
    box.buttons = buttonsOf(style);
    box.defaultId = defaultIdOf(style, box.buttons);
    box.owner = owner ? topLevelOf(owner) : nullptr;

    Backend* b = backend();
    if (!b) {
        setLastError(Error::InvalidWindowHandle);
        return 0;
    }
    // With nobody to answer, the text goes to the backend and the default button counts as the
    // choice, so callers should make the harmless answer the default.
    if (!b->canAnswerBoxes()) {
        b->messageBox(caption, text);
        return box.defaultId;
    }

    // Task-modal: every other enabled top-level window waits for the box.
    std::vector<Window> disabled;
    // Read before any window is disabled, as that and the box itself may change which window is
    // active.
    const Window wasActive = activeWindow();
    if (style & MsgBox::TaskModal) {
        enumThreadWindows([&](Window w) {
            // Windows already disabled are not recorded and so stay disabled afterwards. The owner
            // is passed over, and the box does not exist yet, so it can't be caught by this.
            if (w != box.owner && isWindowEnabled(w)) {
                disabled.push_back(w);
                enableWindow(w, false);
            }
            return true;
        });
    }

    static const DialogResource boxTemplate{0,
                                            Style::Popup | Style::Caption | Style::SysMenu |
                                                DialogStyle::ModalFrame | DialogStyle::SetFont,
                                            0,
                                            0,
                                            0,
                                            1,
                                            1,
                                            "",
                                            "MS Sans Serif",
                                            8,
                                            {}};
    DialogResource t = boxTemplate;
    // Set on a copy, as the static template is shared by all calls. The pointer is into the
    // caller's string, which lasts until dialogBox returns.
    t.title = caption.c_str();
    const std::intptr_t answer =
        dialogBox(nullptr, t, box.owner, boxProc, reinterpret_cast<LParam>(&box));
    // A window may have been destroyed while the box ran, so each is tested first. Enabling comes
    // before the activation below, since wasActive may be among those disabled.
    for (Window w : disabled)
        if (isWindow(w))
            enableWindow(w, true);
    // A box without an owner has nobody to hand activation back to: the window that was active
    // gets it again, and with it its focus, so the keyboard goes on where it was.
    if (!box.owner && wasActive && isWindow(wasActive) && activeWindow() != wasActive)
        setActiveWindow(wasActive);
    return answer < 0 ? 0 : static_cast<int>(answer);
}

} // namespace plat
