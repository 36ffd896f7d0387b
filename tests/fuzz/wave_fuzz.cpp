// WAVE images from untrusted records: the reader must refuse or accept without reading past
// the block (allocated to its exact size, so the sanitizer sees a stray access), and what it
// accepts must mix without leaving its samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "zDigSound.h"
#include "zError.h"
#include "zSndObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    // As an object record: the length word, then the image.
    auto block = std::make_unique<unsigned char[]>(size + 4);
    const auto n = static_cast<std::uint32_t>(size + 4);
    std::memcpy(block.get(), &n, 4);
    if (size)
        std::memcpy(block.get() + 4, data, size);
    try {
        zDigSound sound(block.get(), static_cast<int>(size + 4));
        zSndObj* obj = sound.getSound();
        if (!obj)
            return 0;
        if (obj->length > size)
            std::abort();
        (void)sound.getLength();
        if (obj->format() != 0) {
            std::vector<int> sums(2 * 512, 0);
            unsigned out = 0;
            unsigned src = 0;
            int plays = 0;
            for (int step : {1, 2, 4}) {
                out = 0;
                obj->mix(sums.data(), &out, &src, static_cast<unsigned>(sums.size()), 2, step, 255,
                         -17, 3, &plays);
                if (src > obj->length || out > sums.size())
                    std::abort();
            }
        }
    } catch (const zError&) {
    }
    return 0;
}
