#pragma once
// A window that stands on the desktop. This holds its size limits, which the application
// object saves and restores around client states.
#include "zSize.h"
#include "zWindow.h"

class zTopLevel : public zWindow {
public:
    void setLimits(const zSize& minimum, const zSize& maximum);
    void getLimits(zSize& minimum, zSize& maximum) const;

protected:
    explicit zTopLevel(zWindow* parent) : zWindow(parent) {}

private:
    zSize m_minimum;
    zSize m_maximum;
};
