#pragma once
// Menu state by command id: the frame's menu bar is searched, then its help menu. A null
// frame, a frame without menus or a command found in neither is ignored and reads as false.
class zFrame;
class zMenuItem;

zMenuItem* findMenuItem(zFrame* frame, int id);
void enableMenuCommand(zFrame* frame, int id, bool enable);
bool isMenuCommandEnabled(zFrame* frame, int id);
bool isMenuCommandChecked(zFrame* frame, int id);
void checkMenuCommand(zFrame* frame, int id, bool check);
// The application's main window as a frame, or null (no application, no main window, or a
// main window that has no menus).
zFrame* mainFrame();
