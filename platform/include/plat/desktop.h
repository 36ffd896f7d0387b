#pragma once
// The screen: one desktop framebuffer (XRGB) that the top-level windows are composed into by
// z-order, and its size and work area from the backend.
#include <cstdint>
#include <string>
#include <vector>

#include "plat/backend.h"

namespace plat {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // rows top first, stride = width
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Composes the desktop: its background, then every visible top-level window from the bottom
// of the z-order to the top. A window shows what was painted into it; where nothing was, its
// class background. Only what changed since the last composition is composed again: the
// parts marked below, and wherever windows were shown, hidden, moved, sized or restacked.
const Framebuffer& composeDesktop();
// Composes and hands the whole screen to the backend.
void presentDesktop();

// Marks the whole screen as changed.
void screenChanged();
// Marks a rectangle of the screen as changed.
void screenChanged(const Rect& onScreen);
// Marks pixels of the surface a window draws on (its top-level window's, in that surface's
// coordinates) as changed.
void surfaceChanged(Window window, const Rect& inSurface);
// Composes what changed and hands those parts to the backend, once after changes (the loop
// calls it before it waits).
void presentIfChanged();

Point screenSize();
Rect workArea();

// Writes 32-bit XRGB pixels (stride in pixels) as an RGB PNG file. Answers false when the file
// cannot be written.
bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              int stride);

} // namespace plat
