#pragma once
// Where the window procedure hands over what belongs to menus, controls, scroll bars and
// dialogs. Those classes install their entries when they are linked in; an entry left empty
// answers "not mine", so a window without menus or controls behaves as if none were there.
struct SYSTEM_INFO_STRUCT;
class zControl;
class zScrollBar;
class zWindow;

struct zWindowLinks {
    // Owner-drawn items (the platform's draw, measure and delete records).
    bool (*menuDraw)(zWindow* owner, void* item, bool isDraw) = nullptr;
    // List and combo box items; isDelete for a deleted item.
    bool (*controlDrawItem)(zWindow* owner, void* item, bool isDraw, bool isDelete) = nullptr;
    // Buttons and static controls.
    bool (*controlDraw)(zWindow* owner, void* item, bool isDraw) = nullptr;

    // Control notifications: each converts the platform's code to the library's in place and
    // answers true when it has dealt with the notification. Asked in this order.
    enum { Button, Static, ListBox, ComboBox, Edit, ConverterCount };
    bool (*convertCommand[ConverterCount])(int& code, SYSTEM_INFO_STRUCT* control) = {};

    // Scroll notifications: converts the code, finds the control's wrapper; true when the
    // wrapper has dealt with it.
    bool (*convertScrollBar)(int& code, SYSTEM_INFO_STRUCT* control, zScrollBar*& bar) = nullptr;
    // The scroller's own answer to a notification of the window's built-in bar.
    bool (*scrollerNotify)(zScrollBar* bar, int code) = nullptr;
    bool (*scrollerIsHorizontal)(zScrollBar* bar) = nullptr;
    // Whether the scroller is a control of its own (not a wrapper of the built-in bar).
    bool (*scrollerHasPeer)(zScrollBar* bar) = nullptr;
    void (*deleteScroller)(zScrollBar* bar) = nullptr;

    // The objects behind windows of classes other than the base class.
    zWindow* (*findDialog)(SYSTEM_INFO_STRUCT* handle) = nullptr;
    zWindow* (*findControl)(SYSTEM_INFO_STRUCT* handle) = nullptr;
    // The control wrapper of a parent's child with that id.
    zControl* (*controlById)(zWindow* parent, int id) = nullptr;
    // The control's native window.
    SYSTEM_INFO_STRUCT* (*controlPeer)(zControl* control) = nullptr;

    // The links in force; changes reach every window at once.
    static zWindowLinks& get();
};
