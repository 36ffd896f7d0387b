#pragma once
// The standard control classes the layer draws itself: "button", "static", "edit",
// "listbox", "combobox" (with its drop-down list) and "scrollbar". Their styles, messages and
// notification codes keep the conventional numbers, since dialogs and programs store and
// compare them.
//
// A control asks its parent for its colours before it paints (CtlColorBtn, CtlColorStatic,
// CtlColorEdit, CtlColorListBox, CtlColorScrollBar with the control's context and handle);
// an answer of 0 means the classic colours of the system table. It tells its parent of what
// the user did through Command (the id in the low word, the code in the high word, the
// control in lParam); owner-drawn ones send MeasureItem, DrawItem and DeleteItem to the
// parent. Every control is created and used on the user-interface thread.
#include <cstdint>

#include "plat/msg.h"

namespace plat {

namespace Msg {
inline constexpr std::uint32_t SetFont = 0x0030; // wParam: the font; lParam: redraw now
inline constexpr std::uint32_t GetFont = 0x0031;
// What keys a control wants for itself in a dialog (DlgCode bits).
inline constexpr std::uint32_t GetDlgCode = 0x0087;
inline constexpr std::uint32_t Cut = 0x0300;
inline constexpr std::uint32_t Copy = 0x0301;
inline constexpr std::uint32_t Paste = 0x0302;
inline constexpr std::uint32_t Clear = 0x0303;
} // namespace Msg

namespace DlgCode {
inline constexpr std::uint32_t WantArrows = 0x0001;
inline constexpr std::uint32_t WantTab = 0x0002;
inline constexpr std::uint32_t WantAllKeys = 0x0004;
inline constexpr std::uint32_t HasSetSel = 0x0008;
inline constexpr std::uint32_t DefPushButton = 0x0010;
inline constexpr std::uint32_t UndefPushButton = 0x0020;
inline constexpr std::uint32_t RadioButton = 0x0040;
inline constexpr std::uint32_t WantChars = 0x0080;
inline constexpr std::uint32_t Static = 0x0100;
inline constexpr std::uint32_t Button = 0x2000;
} // namespace DlgCode

// ---- Buttons ----

namespace ButtonStyle {
inline constexpr std::uint32_t PushButton = 0x0;
inline constexpr std::uint32_t DefPushButton = 0x1;
inline constexpr std::uint32_t CheckBox = 0x2;
inline constexpr std::uint32_t AutoCheckBox = 0x3;
inline constexpr std::uint32_t RadioButton = 0x4;
inline constexpr std::uint32_t ThreeState = 0x5;
inline constexpr std::uint32_t AutoThreeState = 0x6;
inline constexpr std::uint32_t GroupBox = 0x7;
inline constexpr std::uint32_t AutoRadioButton = 0x9;
inline constexpr std::uint32_t OwnerDraw = 0xB;
inline constexpr std::uint32_t TypeMask = 0xF;
inline constexpr std::uint32_t LeftText = 0x20;
// Also tell the parent of double clicks and of gaining and losing the focus.
inline constexpr std::uint32_t Notify = 0x4000;
} // namespace ButtonStyle

namespace ButtonMsg {
inline constexpr std::uint32_t GetCheck = 0x00F0;
inline constexpr std::uint32_t SetCheck = 0x00F1;
inline constexpr std::uint32_t GetState = 0x00F2;
inline constexpr std::uint32_t SetState = 0x00F3;
inline constexpr std::uint32_t SetStyle = 0x00F4; // wParam: the style; lParam: redraw
inline constexpr std::uint32_t Click = 0x00F5;
} // namespace ButtonMsg

namespace ButtonState {
inline constexpr LResult Unchecked = 0;
inline constexpr LResult Checked = 1;
inline constexpr LResult Indeterminate = 2;
inline constexpr LResult Pushed = 4;
inline constexpr LResult Focus = 8;
} // namespace ButtonState

namespace ButtonNote {
inline constexpr int Clicked = 0;
inline constexpr int Hilite = 2;
inline constexpr int Unhilite = 3;
inline constexpr int DoubleClicked = 5;
inline constexpr int SetFocus = 6;
inline constexpr int KillFocus = 7;
} // namespace ButtonNote

// Checks `check` and unchecks the other buttons of the dialog whose ids lie in [first, last].
bool checkRadioButton(Window dialog, int first, int last, int check);

// ---- Static controls ----

namespace StaticStyle {
inline constexpr std::uint32_t Left = 0x00;
inline constexpr std::uint32_t Center = 0x01;
inline constexpr std::uint32_t Right = 0x02;
inline constexpr std::uint32_t Simple = 0x0B;
inline constexpr std::uint32_t OwnerDraw = 0x0D;
inline constexpr std::uint32_t TypeMask = 0x1F;
inline constexpr std::uint32_t NoPrefix = 0x80;
// Tell the parent of clicks.
inline constexpr std::uint32_t Notify = 0x100;
inline constexpr std::uint32_t CenterImage = 0x200;
} // namespace StaticStyle

namespace StaticNote {
inline constexpr int Clicked = 0;
inline constexpr int DoubleClicked = 1;
} // namespace StaticNote

// ---- Edit controls ----

namespace EditStyle {
inline constexpr std::uint32_t Left = 0x0000;
inline constexpr std::uint32_t Center = 0x0001;
inline constexpr std::uint32_t Right = 0x0002;
inline constexpr std::uint32_t MultiLine = 0x0004;
inline constexpr std::uint32_t UpperCase = 0x0008;
inline constexpr std::uint32_t LowerCase = 0x0010;
inline constexpr std::uint32_t Password = 0x0020;
inline constexpr std::uint32_t AutoVScroll = 0x0040;
inline constexpr std::uint32_t AutoHScroll = 0x0080;
inline constexpr std::uint32_t NoHideSel = 0x0100;
inline constexpr std::uint32_t ReadOnly = 0x0800;
inline constexpr std::uint32_t WantReturn = 0x1000;
inline constexpr std::uint32_t Number = 0x2000;
} // namespace EditStyle

namespace EditMsg {
inline constexpr std::uint32_t GetSel = 0x00B0;     // start in the low word, end in the high word
inline constexpr std::uint32_t SetSel = 0x00B1;     // wParam start, lParam end; -1 start: none
inline constexpr std::uint32_t LineScroll = 0x00B6; // wParam columns, lParam lines
inline constexpr std::uint32_t ScrollCaret = 0x00B7;
inline constexpr std::uint32_t GetModify = 0x00B8;
inline constexpr std::uint32_t SetModify = 0x00B9;
inline constexpr std::uint32_t GetLineCount = 0x00BA;
inline constexpr std::uint32_t LineIndex = 0x00BB;  // -1: the caret's line
inline constexpr std::uint32_t LineLength = 0x00C1; // wParam: a character of the line
inline constexpr std::uint32_t ReplaceSel = 0x00C2; // lParam: the text
// wParam: the line; lParam: a buffer whose first 16-bit word holds its size. No terminator.
inline constexpr std::uint32_t GetLine = 0x00C4;
inline constexpr std::uint32_t LimitText = 0x00C5; // 0: the largest limit
inline constexpr std::uint32_t LineFromChar = 0x00C9;
inline constexpr std::uint32_t GetFirstVisibleLine = 0x00CE;
inline constexpr std::uint32_t SetReadOnly = 0x00CF;
} // namespace EditMsg

namespace EditNote {
inline constexpr int SetFocus = 0x0100;
inline constexpr int KillFocus = 0x0200;
inline constexpr int Change = 0x0300;
inline constexpr int Update = 0x0400;
inline constexpr int ErrSpace = 0x0500;
inline constexpr int MaxText = 0x0501;
inline constexpr int HScroll = 0x0601;
inline constexpr int VScroll = 0x0602;
} // namespace EditNote

// ---- List boxes ----

namespace ListStyle {
inline constexpr std::uint32_t Notify = 0x0001;
inline constexpr std::uint32_t Sort = 0x0002;
inline constexpr std::uint32_t MultipleSel = 0x0008;
inline constexpr std::uint32_t OwnerDrawFixed = 0x0010;
inline constexpr std::uint32_t HasStrings = 0x0040;
inline constexpr std::uint32_t NoIntegralHeight = 0x0100;
inline constexpr std::uint32_t ExtendedSel = 0x0800;
inline constexpr std::uint32_t NoSel = 0x4000;
} // namespace ListStyle

inline constexpr LResult ListErr = -1;

namespace ListMsg {
inline constexpr std::uint32_t AddString = 0x0180;
inline constexpr std::uint32_t InsertString = 0x0181;
inline constexpr std::uint32_t DeleteString = 0x0182;
inline constexpr std::uint32_t ResetContent = 0x0184;
inline constexpr std::uint32_t SetSel = 0x0185; // wParam: select; lParam: the item (-1 all)
inline constexpr std::uint32_t SetCurSel = 0x0186;
inline constexpr std::uint32_t GetSel = 0x0187;
inline constexpr std::uint32_t GetCurSel = 0x0188;
inline constexpr std::uint32_t GetText = 0x0189;
inline constexpr std::uint32_t GetTextLen = 0x018A;
inline constexpr std::uint32_t GetCount = 0x018B;
inline constexpr std::uint32_t GetTopIndex = 0x018E;
inline constexpr std::uint32_t FindString = 0x018F; // wParam: the item to start after
inline constexpr std::uint32_t GetSelCount = 0x0190;
inline constexpr std::uint32_t GetHorizontalExtent = 0x0193;
inline constexpr std::uint32_t SetHorizontalExtent = 0x0194;
inline constexpr std::uint32_t SetTopIndex = 0x0197;
inline constexpr std::uint32_t GetItemRect = 0x0198;
inline constexpr std::uint32_t GetItemData = 0x0199;
inline constexpr std::uint32_t SetItemData = 0x019A;
// wParam: select; lParam: the first item in the low word, the last in the high word.
inline constexpr std::uint32_t SelItemRange = 0x019B;
inline constexpr std::uint32_t SetCaretIndex = 0x019E;
inline constexpr std::uint32_t GetCaretIndex = 0x019F;
inline constexpr std::uint32_t SetItemHeight = 0x01A0;
inline constexpr std::uint32_t GetItemHeight = 0x01A1;
inline constexpr std::uint32_t FindStringExact = 0x01A2;
} // namespace ListMsg

namespace ListNote {
inline constexpr int ErrSpace = -2;
inline constexpr int SelChange = 1;
inline constexpr int DoubleClicked = 2;
inline constexpr int SelCancel = 3;
inline constexpr int SetFocus = 4;
inline constexpr int KillFocus = 5;
} // namespace ListNote

// ---- Combo boxes ----

namespace ComboStyle {
inline constexpr std::uint32_t Simple = 0x0001;
inline constexpr std::uint32_t DropDown = 0x0002;
inline constexpr std::uint32_t DropDownList = 0x0003;
inline constexpr std::uint32_t KindMask = 0x0003;
inline constexpr std::uint32_t OwnerDrawFixed = 0x0010;
inline constexpr std::uint32_t AutoHScroll = 0x0040;
inline constexpr std::uint32_t Sort = 0x0100;
inline constexpr std::uint32_t HasStrings = 0x0200;
inline constexpr std::uint32_t NoIntegralHeight = 0x0400;
} // namespace ComboStyle

inline constexpr LResult ComboErr = -1;

namespace ComboMsg {
inline constexpr std::uint32_t GetEditSel = 0x0140;
inline constexpr std::uint32_t LimitText = 0x0141;
inline constexpr std::uint32_t SetEditSel = 0x0142; // lParam: start low word, end high word
inline constexpr std::uint32_t AddString = 0x0143;
inline constexpr std::uint32_t DeleteString = 0x0144;
inline constexpr std::uint32_t GetCount = 0x0146;
inline constexpr std::uint32_t GetCurSel = 0x0147;
inline constexpr std::uint32_t GetLbText = 0x0148;
inline constexpr std::uint32_t GetLbTextLen = 0x0149;
inline constexpr std::uint32_t InsertString = 0x014A;
inline constexpr std::uint32_t ResetContent = 0x014B;
inline constexpr std::uint32_t FindString = 0x014C;
inline constexpr std::uint32_t SetCurSel = 0x014E;
inline constexpr std::uint32_t ShowDropDown = 0x014F;
inline constexpr std::uint32_t GetItemData = 0x0150;
inline constexpr std::uint32_t SetItemData = 0x0151;
inline constexpr std::uint32_t SetItemHeight = 0x0153;
inline constexpr std::uint32_t GetItemHeight = 0x0154;
inline constexpr std::uint32_t GetDroppedState = 0x0157;
inline constexpr std::uint32_t FindStringExact = 0x0158;
} // namespace ComboMsg

// The edit of a simple or drop-down combo box.
inline constexpr int comboEditId = 1001;

namespace ComboNote {
inline constexpr int ErrSpace = -1;
inline constexpr int SelChange = 1;
inline constexpr int DoubleClicked = 2;
inline constexpr int SetFocus = 3;
inline constexpr int KillFocus = 4;
inline constexpr int EditChange = 5;
inline constexpr int EditUpdate = 6;
inline constexpr int DropDown = 7;
inline constexpr int CloseUp = 8;
inline constexpr int SelEndOk = 9;
inline constexpr int SelEndCancel = 10;
} // namespace ComboNote

// ---- Scroll-bar controls ----
// A scroll-bar control keeps a range, a page and a position (plat/scrollbar.h's ScrollInfo)
// and tells its parent of the user's actions with HScroll or VScroll (lParam: the control);
// the parent moves the bar.

namespace ScrollBarStyle {
inline constexpr std::uint32_t Horz = 0x0;
inline constexpr std::uint32_t Vert = 0x1;
// With a rectangle of no thickness: the bar's standard thickness along its top or left edge,
// or along its bottom or right edge.
inline constexpr std::uint32_t TopAlign = 0x2;
inline constexpr std::uint32_t LeftAlign = 0x2;
inline constexpr std::uint32_t BottomAlign = 0x4;
inline constexpr std::uint32_t RightAlign = 0x4;
} // namespace ScrollBarStyle

namespace ScrollBarMsg {
inline constexpr std::uint32_t SetPos = 0x00E0; // wParam: the position; lParam: redraw
inline constexpr std::uint32_t GetPos = 0x00E1;
inline constexpr std::uint32_t SetRange = 0x00E2;      // wParam: min; lParam: max
inline constexpr std::uint32_t GetRange = 0x00E3;      // wParam, lParam: int* for min and max
inline constexpr std::uint32_t EnableArrows = 0x00E4;  // wParam: ScrollArrows
inline constexpr std::uint32_t SetScrollInfo = 0x00E9; // wParam: redraw; lParam: ScrollInfo*
inline constexpr std::uint32_t GetScrollInfo = 0x00EA; // lParam: ScrollInfo*, mask filled in
} // namespace ScrollBarMsg

} // namespace plat
