#include "zApp.h"

#include <climits>
#include <cstdlib>

zApp* zApp::s_current = nullptr;

zApp::zApp(const zString&) {
    if (!s_current)
        s_current = this;
}

zApp::~zApp() {
    if (s_current == this)
        s_current = nullptr;
}

zApp* zApp::setCurrentApp() {
    zApp* previous = s_current;
    s_current = this;
    return previous;
}

zApp* zApp::getCurrentApp() {
    return s_current;
}

void* zApp::malloc(int size) {
    if (size < 0)
        return nullptr;
    return std::malloc(static_cast<std::size_t>(size) ? static_cast<std::size_t>(size) : 1);
}

void zApp::free(void* p) {
    std::free(p);
}

void* zApp::allocate(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    return malloc(static_cast<int>(size));
}
