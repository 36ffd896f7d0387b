#pragma once
// The layer's own controls on a visible parent whose procedure writes down what it receives:
// the notifications it hears, and the answers it gives to the colour messages.
#include <utility>

#include "plat/controls.h"
#include "plat/gdi.h"
#include "plat/ownerdraw.h"
#include "wm_fixture.h"

namespace wmtest {

class Controls : public Wm {
protected:
    void SetUp() override {
        Wm::SetUp();
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 480}, 32});
        parent =
            make("parent", plat::Style::Popup | plat::Style::Visible, plat::Rect{0, 0, 400, 300});
        plat::setActiveWindow(parent);
    }

    plat::Window control(const char* cls, std::uint32_t style, plat::Rect r, int id,
                         const std::string& text = "") {
        plat::CreateParams p;
        p.className = cls;
        p.title = text;
        p.style = style | plat::Style::Child | plat::Style::Visible;
        p.x = r.left;
        p.y = r.top;
        p.width = r.right;
        p.height = r.bottom;
        p.parent = parent;
        p.id = id;
        plat::Window w = plat::createWindow(p);
        names()[w] = text.empty() ? cls : text;
        return w;
    }

    // The parent's Command messages as (id, code), forgotten once read.
    std::vector<std::pair<int, int>> commands() {
        std::vector<std::pair<int, int>> out;
        for (const Entry& e : journal()) {
            if (e.window == parent && e.message == plat::Msg::Command)
                out.emplace_back(static_cast<int>(e.w & 0xFFFF),
                                 static_cast<std::int16_t>((e.w >> 16) & 0xFFFF));
        }
        journal().clear();
        return out;
    }

    void click(plat::Window w, plat::Point p) {
        backend.injectButton(w, plat::MouseButton::Left, true, p);
        backend.injectButton(w, plat::MouseButton::Left, false, p);
        pump();
    }
    // A key pressed and released, routed to the focus.
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        pump();
    }
    void keyDown(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        pump();
    }
    void keyUp(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, false);
        pump();
    }
    void type(const std::string& text) {
        for (char c : text) {
            bool shift = c >= 'A' && c <= 'Z';
            std::uint32_t vk = static_cast<std::uint32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            if (c == '.')
                vk = plat::Key::Period;
            if (shift)
                keyDown(plat::Key::Shift);
            key(vk);
            if (shift)
                keyUp(plat::Key::Shift);
        }
    }

    // A pixel of the window's client area as painted (0x00RRGGBB).
    static std::uint32_t pixel(plat::Window w, int x, int y) {
        plat::Surface s = plat::windowSurface(w);
        return s.pixels[(s.origin.y + y) * s.stride + s.origin.x + x];
    }

    static std::uint32_t xrgb(plat::ColorRef c) {
        return plat::redOf(c) << 16 | plat::greenOf(c) << 8 | plat::blueOf(c);
    }

    plat::Window parent = nullptr;
};

} // namespace wmtest
