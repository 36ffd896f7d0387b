// The player settings' serial form: whatever parses must serialise back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zPropertyList.h"
#include "zString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zPropertyList list;
    bool ok = list.parse(data, size);
    unsigned long length = 0;
    list.serialize(nullptr, length);
    std::vector<unsigned char> out(length + 1);
    unsigned long written = 0;
    list.serialize(out.data(), written);
    if (written != length || length > size)
        std::abort();
    // Entries read before any damage come back as they were read.
    if (std::memcmp(out.data(), data, length) != 0 || (ok && length != size))
        std::abort();

    long value = 0;
    zString text;
    list.getLong("ReelSpeed", value);
    list.getString("zMachineDlg.hotlist", text);
    list.setString("ReelSpeed", zString("x"));
    list.setLong("zMachineDlg.hotlist", 1);
    return 0;
}
