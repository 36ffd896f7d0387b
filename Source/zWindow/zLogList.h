#pragma once
// The list of a log window: one line per item, a bounded number of them (the oldest tenth
// goes when the limit is passed, with painting held back meanwhile), following the newest
// line unless an earlier one is selected, an optional echo file, and Ctrl+C / Ctrl+X to put
// the whole log on the clipboard (Ctrl+X then clears it, once the clipboard holds it).
//
// User-interface thread only.
#include "zListBox.h"

class zOutputFile;
class zLogWindow;

class zLogList : public zListBox {
public:
    // maxLines is kept within 10 .. 1000.
    zLogList(zLogWindow* parent, int maxLines);
    ~zLogList() override;

    // Adds one line (echoed first, when there is an echo file).
    void addLine(const zString& line);
    // Echoes every line to the file at path (appending, after a header line); an empty path
    // stops the echo. A file that cannot be opened echoes nothing.
    void echoFile(const zString& path);

    // Every line, each followed by "\r\n".
    zString allText();

    int getLineLimit() const { return m_lineLimit; }
    int getTrimCount() const { return m_trimCount; }

    bool onPaint() override;
    bool onEraseBkgnd() override;
    bool onChar(int qualifiers, int key) override;

    static constexpr int kMinLines = 10;
    static constexpr int kMaxLines = 1000;

private:
    void closeEcho();
    void measureCharWidth();

    bool m_redrawSuppressed = false;
    int m_scrollWidth = 10;
    int m_charWidth = 0;
    int m_lineLimit;
    int m_trimCount;
    zOutputFile* m_echo = nullptr;
};
