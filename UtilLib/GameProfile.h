#pragma once
// Values of the current user's registry profile in the game's default section, and the
// window placements kept there as "<name>.left", ".top", ".right" and ".bottom".
#include "zRect.h"
#include "zString.h"

class zWindow;

// Both answer whether the value exists and change the out value only when it does.
bool getProfileLong(const zString& name, long& value);
bool getProfileString(const zString& name, zString& value);
void setProfileLong(const zString& name, long value);
void setProfileString(const zString& name, const zString& value);

// False unless all four values exist and make a rectangle with left < right and
// top < bottom; then the window takes them as its bounds.
bool loadWindowPlacement(zWindow* window, const zString& name);
// With maximisedRule, a maximised top-level window is stored as the whole screen.
void saveWindowPlacement(zWindow* window, const zString& name, bool maximisedRule);
void writeWindowPlacement(const zRect& bounds, const zString& name);
void clearWindowPlacement(const zString& name);
// The four values, each 0 when absent.
zRect readWindowPlacement(const zString& name);
