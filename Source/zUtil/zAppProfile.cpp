// The application's registry profile: text values, numbers and number lists.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plat/error.h"
#include "plat/format.h"
#include "plat/registry.h"
#include "zApp.h"
#include "zAppState.h"
#include "zError.h"
#include "zModule.h"
#include "zString.h"

namespace {

// A text read comes into a buffer of this size, terminator included.
constexpr int kTextBuffer = 151;
constexpr int kMaxText = kTextBuffer - 1;
// A number list's numbers must stay below this length, and the whole text below kMaxText.
constexpr int kMaxListNumbers = 138;

plat::RegRoot rootFor(bool perUser) {
    return perUser ? plat::RegRoot::CurrentUser : plat::RegRoot::LocalMachine;
}

[[noreturn]] void cannotCreate(long value, int line) {
    throw zError(zString("Cannot create profile value"), value, __FILE__,
                 static_cast<unsigned long>(line));
}

void store(const zString& path, const zString& name, const plat::RegValue& value, bool perUser) {
    if (!plat::regSetValue(rootFor(perUser), path.c_str(), name.c_str(), value))
        cannotCreate(static_cast<long>(plat::lastError()), __LINE__);
}

} // namespace

zString zApp::getKeyPath(const zString& key) {
    zString path("Software\\Tavrin\\");
    if (!key.empty())
        return path + key;
    zApp* app = getCurrentApp();
    if (!app)
        throw zError(zString("Tried to use default module key when no app"), 0, __FILE__, __LINE__);
    zAppState* state = app->m_currentState;
    if (!state || !state->module)
        throw zError(zString("Tried to use default module key when no module"), 0, __FILE__,
                     __LINE__);
    return path + state->module->getModuleName(true);
}

bool zApp::getProfileValue(const zString& name, zString& value, bool perUser, const zString& key) {
    plat::RegValue v;
    if (!plat::regGetValue(rootFor(perUser), getKeyPath(key).c_str(), name.c_str(), v))
        return false;
    // A text is stored with its terminator; the first zero ends it.
    std::string text(v.text.c_str());
    if (v.type != plat::RegType::Text || static_cast<long>(text.size()) > kMaxText)
        return false;
    value.assign(text.c_str(), static_cast<unsigned long>(text.size()));
    return true;
}

bool zApp::getProfileValue(const zString& name, long& value, bool perUser, const zString& key) {
    plat::RegValue v;
    if (!plat::regGetValue(rootFor(perUser), getKeyPath(key).c_str(), name.c_str(), v))
        return false;
    if (v.type != plat::RegType::Number)
        return false;
    value = v.number;
    return true;
}

bool zApp::getProfileValue(const zString& name, std::vector<long>& values, int minCount,
                           zString& suffix, bool perUser, const zString& key) {
    zString text;
    if (!getProfileValue(name, text, perUser, key))
        return false;
    const char* s = text.c_str();
    const int length = text.length();
    std::vector<long> numbers;
    int i = 0;
    while (i < length) {
        char c = s[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '-') {
            // As atol reads it: as far as the characters go on making a number.
            numbers.push_back(std::strtol(s + i, nullptr, 10));
            int blank = text.find(' ', i);
            if (blank < 0) {
                i = length;
                break;
            }
            i = blank;
            continue;
        }
        break;
    }
    if (static_cast<long>(numbers.size()) < minCount)
        return false;
    if (i < length) {
        if (s[i] == '\'')
            ++i;
        suffix = text.substr(i, -1);
    }
    values = numbers;
    return true;
}

void zApp::setProfileValue(const zString& name, const zString& value, bool perUser,
                           const zString& key) {
    zString path = getKeyPath(key);
    // A read takes at most kMaxText characters: a longer text would be stored but never
    // read back, so it is refused here.
    if (value.length() > kMaxText)
        cannotCreate(value.length(), __LINE__);
    plat::RegValue v;
    v.type = plat::RegType::Text;
    v.text = value.c_str();
    store(path, name, v, perUser);
}

void zApp::setProfileValue(const zString& name, long value, bool perUser, const zString& key) {
    zString path = getKeyPath(key);
    plat::RegValue v;
    v.type = plat::RegType::Number;
    v.number = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    store(path, name, v, perUser);
}

void zApp::setProfileValue(const zString& name, const std::vector<long>& values,
                           const zString& suffix, bool perUser, const zString& key) {
    zString text;
    for (long n : values) {
        char buf[32];
        plat::format(buf, sizeof buf, "%ld ", n);
        text += buf;
        if (text.length() >= kMaxListNumbers)
            throw zError(zString("Attempted to write too many values to profile"), text.length(),
                         __FILE__, __LINE__);
    }
    if (suffix.length() + text.length() >= kMaxText)
        throw zError(zString("Attempted to write a long suffix on value list"), 0, __FILE__,
                     __LINE__);
    if (!suffix.empty()) {
        char first = suffix[0];
        // A suffix that could be read as a number, or that starts with the apostrophe the
        // reader drops, gets one apostrophe in front.
        if ((first >= '0' && first <= '9') || first == '\'' || first == ' ' || first == '-')
            text += '\'';
        text += suffix;
    }
    setProfileValue(name, text, perUser, key);
}
