#pragma once
// One object record, as object libraries and .asa animation files store them.
//
// Record, little-endian:
//   0  u16  id (the writer stores the record's index)
//   2  u16  a word the readers keep (written 0)
//   4  i16  raw type: 0, 1, 4-6 bitmap (1 also marks a background), 2 sound, 3 other, the rest
//           no kind
//   6  17   name, zero-padded
//   23 u32  U, the unpacked size
//   27 u32  P, the bytes of payload that follow
//   31 u32  F, the compressor flags
//   35 P    payload
//
// Payload and result block by F:
//   0   U bytes stored (read as U bytes whatever P says).
//   1   an LZSS stream of the U bytes.
//   4   48 bytes stored, then a delta-audio stream of the U - 48 samples after them.
//   64  as 1, for bitmaps whose colour table follows the info header: 256 RGB555 words
//       (pixels at file offset 566) or 256 RGB quads (at 1078).
//   In these four forms bytes 0-3 of the block are a placeholder that the reader overwrites
//   with U; a bitmap file image starts at 4, a sound's WAVE image likewise. For bitmap
//   records, forms 1 and 64 get "BM" at 4; then every bitmap block with "BM" at 4 is fixed
//   up for the loaders: under 64 biPlanes becomes 2 (RGB555 table) or 3 (quads) and
//   biClrUsed 0; otherwise an image of 8 bits or fewer gets biPlanes = bfOffBits - 14, the
//   form without colour table whose pixels lie that far behind the info header. Either way
//   the block's first word becomes 4, the offset of the file image.
//   8, 32  an 8-bit bitmap object: 5 (or 6) u32 words h0 (56 + 4 x colours), width, height,
//       compression, image size (and a word for bfReserved1/2), then an LZSS stream of the
//       pixel bytes (or RLE codes). The block is a bitmap file image at 0 whose pixels lie at
//       1078 (biPlanes 1064) behind a colour table that the record does not carry; its size
//       is U, enlarged by 1024 - 4 x colours for fewer than 256 colours, less 4.
//   16  a 4-bit bitmap object: u16 H (22 or 8), H - 6 bytes of colour map (16 or 2 bytes),
//       u32 D, then an LZSS stream of D bytes: width u32 at 22, height u32 at 26 and rows of
//       4-bit pixels (high nibble first) from 54. The block of U bytes is an 8-bit bitmap
//       file image at 0 with pixels at 1078, each nibble v mapped to map[v] (H = 22) or every
//       pixel to map[0] (H = 8); its size is U - 4.
//
// The decoders never write past the block nor read past the payload, whatever a record says;
// a block the payload cannot fill is refused before memory is taken for it.
#include "zObjFile.h"

class zString;

class zObjRecord {
public:
    static constexpr int kHeaderBytes = 35;
    static constexpr int kNameBytes = 17;

    struct Header {
        unsigned short id;
        unsigned short word;
        short rawType;
        char name[kNameBytes + 1];
        std::uint32_t unpacked;
        std::uint32_t packed;
        std::uint32_t flags;
    };

    // Reads a record header at the file's position; false when the file ends first.
    static bool readHeader(zInputFile& file, Header& h);
    // Reads the payload of the record whose header was just read and answers its result
    // block (zApp::malloc, the caller's) and size. path names the file in errors.
    static void* readBlock(zInputFile& file, const Header& h, int& size, const zString& path);
};
