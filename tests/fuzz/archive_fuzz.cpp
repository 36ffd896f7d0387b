// The machine archive reader over arbitrary archive files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzWorkdir.h"
#include "MachineArchive.h"
#include "zApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorkdir dir;
    dir.writeArchive(data, size);
    dir.run([&] {
        int indices[] = {0, 1, size ? data[0] % 50 : 2, 49};
        for (int index : indices) {
            int length = -1;
            char* text = readMachineRecord(index, length);
            if (!text) {
                if (length != 0)
                    std::abort();
                continue;
            }
            // The record lies inside the file and is zero-terminated.
            if (length < 0 || static_cast<std::size_t>(length) + 4 > size || text[length] != 0)
                std::abort();
            zApp::free(text);
        }
    });
    return 0;
}
