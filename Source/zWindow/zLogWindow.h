#pragma once
// The diagnostic log: a frame holding a list of lines (zLogList), each prefixed by its level,
// with an optional echo file. One log window can be made the main log, which the static
// logit forms of every subsystem write to; without a main log those forms do nothing.
//
// User-interface thread only.
#include "zFrame.h"
#include "zString.h"

class zLogList;

class zLogWindow : public zFrame {
public:
    enum LOG_LEVELS {
        LOG_NOTE = 0, // "---"
        LOG_DBG0 = 1,
        LOG_DBG1 = 2,
        LOG_DBG2 = 3,
        LOG_INFO = 4,
        LOG_WARN = 5,
        LOG_FATAL = 6,
    };

    // A formatted message holds at most this many bytes with its terminator.
    static constexpr int kFormatBuffer = 600;

    // A sizable frame with a caption, the minimise and maximise boxes and the system menu,
    // and its list of at most maxLines lines (kept within 10 .. 1000).
    zLogWindow(zWindow* parent, const zString& title, int maxLines, LOG_LEVELS level, bool visible);
    ~zLogWindow() override;

    void setMain();
    static zLogWindow* getMain();

    // The lowest level shown; never below 1, so level-0 lines only pass the untested forms.
    void setLogLevel(LOG_LEVELS level);
    LOG_LEVELS getLogLevel() const { return level; }

    // Echoes every line to the file at path (appending); an empty path stops the echo.
    void echoFile(const zString& path);

    void log(const zString& text);
    void log(LOG_LEVELS level, const zString& text);
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void log(LOG_LEVELS level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // The same on the main log, if there is one.
    static void logit(const zString& text);
    static void logit(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void logit(LOG_LEVELS level, const zString& text);
    static void logit(LOG_LEVELS level, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // A hex dump of count bytes, sixteen to a line with their offset, on the main log
    // whichever window logHex is called on; offsets stop short of 0xFFFF.
    void logHex(const void* data, int count);
    static void logHexMain(const void* data, int count);

    // Logs "file:line: Assertion (expression) failed." on the main log when level passes its
    // level; always answers 0. (The parentheses keep the C assert macro out of the name.)
    static int(assert)(LOG_LEVELS level, const char* expression, const char* file, int line);

    static const char* prefix(LOG_LEVELS level);

    zLogList* getList() const { return m_list; }

    // The list fills the client area; the frame paints nothing of its own.
    void onSize(ShowState state, const zSize& clientSize) override;
    bool onPaint() override;
    bool onEraseBkgnd() override;

private:
    friend class zLogList;
    // The list's window went before the frame's.
    void listGone(zLogList* list);
    void addLine(const zString& line);
    void addPrefixed(LOG_LEVELS level, const char* text);

    zLogList* m_list = nullptr;
    LOG_LEVELS level;

    static zLogWindow* s_main;
};
