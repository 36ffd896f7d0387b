#pragma once
// What the notification converters of the control classes share.
struct SYSTEM_INFO_STRUCT;

namespace zNotify {

// A converted notification goes to the control's wrapper: true when the wrapper took it, so
// the parent's onCommand does not follow. Without a wrapper the parent hears it.
bool toWrapper(SYSTEM_INFO_STRUCT* control, int code);

// One native code and the library code it becomes.
struct CodeMap {
    int native;
    int library;
};

// Finds code in the table and replaces it; answers false for a code not in it. Codes travel
// in 16 bits, so the negative ones (the out-of-space codes) arrive as large numbers.
template <unsigned N>
bool mapCode(const CodeMap (&table)[N], int& code) {
    for (const CodeMap& c : table) {
        if (static_cast<unsigned short>(c.native) == static_cast<unsigned short>(code)) {
            code = c.library;
            return true;
        }
    }
    return false;
}

} // namespace zNotify
