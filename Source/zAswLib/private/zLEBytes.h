#pragma once
// Little-endian stores into byte buffers, for the record writers and decoders of this module;
// reading goes through zModule::leReadWord and zModule::leReadLong.
#include <cstdint>

namespace zLEBytes {

inline void putWord(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8 & 0xFF);
}

inline void putLong(unsigned char* p, std::uint32_t v) {
    putWord(p, v & 0xFFFF);
    putWord(p + 2, v >> 16);
}

} // namespace zLEBytes
