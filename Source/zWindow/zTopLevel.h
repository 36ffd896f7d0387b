#pragma once
// A window that stands on the desktop: size limits, show state, centring, its own icon and
// title, and its bounds kept in the registry profile. The application object saves and
// restores the limits around client states.
#include "zRect.h"
#include "zSize.h"
#include "zString.h"
#include "zWindow.h"

class zIcon;

class zTopLevel : public zWindow {
public:
    // Limits are given and answered as client sizes and kept as outer (frame) sizes; 0 is no
    // limit.
    void setLimits(const zSize& minimum, const zSize& maximum);
    void getLimits(zSize& minimum, zSize& maximum);

    // 0 restores, 1 minimises, 2 maximises; other values do nothing.
    void setShow(ShowState state);
    ShowState getShow();
    void setEnable(bool enable);
    bool isEnabled();
    void activate();
    void setTitle(const zString& title);
    // At most 199 characters.
    zString getTitle();
    // Centres the window on its parent, or on the work area when workArea is set or there is
    // no parent.
    void center(bool workArea);
    // The window keeps its own copy; other windows of its class keep theirs.
    void setIcon(zIcon* icon);

    // The restored bounds and the show state, as the per-user value name under key (empty:
    // the application's default key). False when the profile refuses.
    bool storeBounds(const zString& name, const zString& key);
    // Applies the bounds stored under name (or defaultBounds), kept within the size limits
    // and the work area, and answers the stored show state (minimized when nothing is
    // stored); the bounds are stored again under name and key when the window is destroyed.
    ShowState loadBounds(const zString& name, zRect defaultBounds, bool minimized,
                         const zString& key);
    // The same for the position alone, at the window's current size.
    ShowState loadPosition(const zString& name, bool minimized, const zString& key);
    // Where the bounds are stored when the window is destroyed; an empty key keeps the key.
    void changeConfigKey(const zString& name, const zString& key);

    // The user starts or ends moving or sizing the window.
    virtual void onUserDrag(bool starting);

    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override;
    ~zTopLevel() override;

protected:
    explicit zTopLevel(zWindow* parent);

    void zOnDestroy(bool& handled) override;
    // Answers whether it set the maximised size.
    virtual bool zOnGetMinMaxInfo(void* info);
    virtual void zOnSizing(int edge, void* rect);
    // Keeps a rectangle within the limits, moving its left or top edge when asked, else its
    // right or bottom one. Only while the window is visible.
    void boundRect(zRect& rect, bool moveLeft, bool moveTop);
    // Resizes the visible window into its limits.
    void boundSize();
    static ShowState decodeShowState(const zString& text);

private:
    // The change that brings a size within the limits.
    void limitDelta(long width, long height, long& dx, long& dy) const;
    bool hasLimits() const;

    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    zString m_profileName;
    zString m_profileKey;
    zIcon* m_icon = nullptr;
};
