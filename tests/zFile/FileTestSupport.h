#pragma once
// Shared helpers of the file tests: library paths for a temporary folder, an application
// whose file search path the test sets, and the rendered text of a zError.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "plat/fs.h"
#include "TempDir.h"
#include "zApp.h"
#include "zError.h"
#include "zFSdir.h"
#include "zString.h"

// "C:\tmp\pellan-test-...\rel" for rel inside t ('/' or '\' between nodes).
inline zString libPath(const TempDir& t, const std::string& rel = "") {
    std::string p = plat::libraryPath(t.path());
    if (!rel.empty()) {
        p += '\\';
        for (char c : rel)
            p += c == '/' ? '\\' : c;
    }
    return zString(p.c_str());
}

inline std::string str(const zString& s) {
    return std::string(s.c_str(), s.length());
}

// An application with one main state whose search path is the given directories.
class AppWithSearchPath {
public:
    explicit AppWithSearchPath(std::initializer_list<zString> dirs = {}) : app_(zString("test")) {
        app_.setCurrentApp();
        app_.setMainWindow(nullptr, nullptr, 0);
        for (const zString& d : dirs)
            app_.appendFileSearchPath(zFSdir(d));
    }
    zApp& app() { return app_; }

private:
    zApp app_;
};

// Runs f and answers the text of the zError it raised; fails the test when none came.
template <class F>
std::string raised(F f) {
    try {
        f();
    } catch (const zError& e) {
        return str(e.text(zString(""), false));
    }
    ADD_FAILURE() << "no zError raised";
    return "";
}

// Whether the rendered error ends with message (and value, when one is given).
inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
