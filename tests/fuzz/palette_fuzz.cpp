// The palette file: any bytes either give a 256-colour palette or a zError, never a palette
// with undefined entries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "zError.h"
#include "zInputFile.h"
#include "zPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char name[] = "/tmp/palette_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(name);
        return 0;
    }
    close(fd);
    try {
        zPalette p{zString(name)};
        if (size != 1026 || p.getColorCount() != 256)
            std::abort();
        if (p.getColor(0).getRed() != data[2] || p.getColor(255).getBlue() != data[1024])
            std::abort();
    } catch (const zError&) {
        if (size == 1026)
            std::abort();
    }
    // The same bytes as a record list of a length taken from the first byte.
    try {
        zInputFile file{zString(name)};
        if (file.OpenFile(true)) {
            const int n = size > 0 ? data[0] : 0;
            zPalette p(file, n);
            if (static_cast<std::size_t>(n) * 4 > size)
                std::abort();
        }
    } catch (const zError&) {
    }
    unlink(name);
    return 0;
}
