/*
 * Declares an edit control on top of zControl. Places in the text pass as plain integers:
 * getLineNumber goes from a character index to a line, and getCharNo goes from a line to a
 * character.
 */
#pragma once
// Single-line and multi-line text entry (the platform's "Edit" class).
#include "zControl.h"

class zEdit : public zControl {
public:
    enum ALIGNMODE : int { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
    enum CASEMODE : int { CASE_ANY = 0, CASE_UPPER = 1, CASE_LOWER = 2, CASE_NUMBER = 3 };
    // The codes run from 512 to 519 without a gap and convert implicitly to the int that
    // convertEdit takes.
    enum {
        CHANGE = 512,
        ERRSPACE = 513,
        HSCROLL = 514,
        VSCROLL = 515,
        MAXTEXT = 516,
        UPDATE = 517,
        KILLFOCUS = 518,
        SETFOCUS = 519,
    };

    zEdit(zWindow* parent, int id);
    // Any edit control, by its handle.
    explicit zEdit(SYSTEM_INFO_STRUCT* handle);
    zEdit(zWindow* parent, const zRect& bounds, int id, bool visible, const zString& text,
          bool hScroll, bool autoHScroll, bool vScroll, bool autoVScroll, bool border,
          bool multiline, bool wantReturn, bool noHideSel, bool readOnly, ALIGNMODE align,
          CASEMODE caseMode, bool password);

    int getLines();
    zString getLine(int line);
    int getLineNumber(int charIndex);
    int getCharNo(int line);
    int getLineLength(int charIndex);
    void clear();
    void copy();
    void cut();
    void paste();
    void setTextLimit(int limit);
    // Both ends come back through the reference arguments, so the caller must pass two variables.
    void getEditSelection(int& start, int& end);
    void setEditSelection(int start, int end);
    void replaceSelection(const zString& text);
    bool isModified();
    void modified(bool on);
    void gotoCaret();
    void scroll(int lines, int columns);
    void setReadOnly(bool on);

    // Static, so it needs no zEdit object; the code is passed by reference and can change in the
    // caller's variable.
    static bool convertEdit(int& code, SYSTEM_INFO_STRUCT* control);
};
