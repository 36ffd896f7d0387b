#pragma once
// The library's data codecs: LZSS (4096-byte window, matches of 3 to 18 bytes) for compressed
// resources, bitmap files and object-library records, and the decoder of the delta-coded 8-bit
// audio held by sound records.
//
// Both decoders take the size of their input and of their output and never read or write past
// either, whatever a stream says: a damaged stream gives an error or a short result.

class zOutputFile;

class zCodec {
public:
    // Receives the LZSS encoder's output one finished group at a time: a flag byte and its
    // 1 to 8 items, 2 to 17 bytes.
    class GroupSink {
    public:
        virtual ~GroupSink() = default;
        virtual void put(const unsigned char* bytes, int count) = 0;
    };

    // Decodes the LZSS stream of inCount bytes at in into out, which holds outCount bytes, and
    // answers the number of bytes produced. Decoding stops as soon as out is full; what is left
    // of the input is then ignored. An input that ends early gives a short count, except that an
    // item announced by its flag bit but cut off raises zError "Hit EOF on decompression"
    // (value 0), leaving what was decoded before it in out.
    static long unCompress(const unsigned char* in, unsigned char* out, long inCount,
                           long outCount);

    // Encodes count bytes of data as an LZSS stream handed to sink group by group; answers the
    // number of bytes handed over. Nothing is handed over for count 0.
    static unsigned long compress(const unsigned char* data, GroupSink& sink, unsigned long count);
    // The same, written to out group by group; answers the number of bytes the file took.
    static unsigned long compress(const unsigned char* data, zOutputFile& out, unsigned long count);

    // Decodes a delta-audio stream of inCount bytes at in into at most sampleCount 8-bit
    // samples at out and answers the number of samples written. The count falls short of
    // sampleCount when the input runs out, and when blocks write fewer samples than they count
    // (a block whose length is not a multiple of its codes, or one of the unused mode 0).
    static long unAComp(const unsigned char* in, unsigned char* out, long sampleCount,
                        long inCount);
};
