#pragma once
// The data of a sound in one of the twelve formats, with the mixing kernel for its layout.
//
// The kernel raises a lower source rate by repeating each frame and lowers a higher one by
// dropping frames (no interpolation). Gains stay out of the repeat loop; all arithmetic is
// integer into the mixer's 32-bit sums, clipped once when the buffer is converted.
#include <cstdint>
#include <cstring>

#include "zSndObj.h"

// A sample as the kernels add it: 16-bit signed; an 8-bit byte is flipped to signed and
// widened with the same pattern in its low byte (0x80 gives 0, 0xFF gives 32639).
inline int zWidenSample8(unsigned char b) {
    int s = static_cast<signed char>(b ^ 0x80);
    return s * 256 + (s & 0xFF);
}

inline int zReadSample16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

template <int Code>
class zSndObjFormat final : public zSndObj {
public:
    static constexpr int kRateFactor = (((Code - 1) % 6) / 2 == 0)   ? 1
                                       : (((Code - 1) % 6) / 2 == 1) ? 2
                                                                     : 4;
    static constexpr int kBits = Code <= 6 ? 8 : 16;
    static constexpr int kChannels = Code % 2 == 1 ? 1 : 2;
    static constexpr unsigned kFrame = kBits / 8 * kChannels;

    zSoundDefs::zSndFormat format() const override { return Code; }

    bool mix(int* sums, unsigned* outPos, unsigned* srcPos, unsigned outCount, int outChannels,
             int rateStep, int volume, int pan, int loops, int* playsDone) override {
        const int repeat = rateStep > kRateFactor ? rateStep / kRateFactor : 1;
        const unsigned skip = rateStep < kRateFactor ? kRateFactor / rateStep : 1;
        const int leftGain = pan > 0 ? (128 - pan) * volume / 128 : volume;
        const int rightGain = pan < 0 ? (128 + pan) * volume / 128 : volume;
        // Whole frames only: a trailing part frame is never read.
        const unsigned end = static_cast<unsigned>(length / kFrame * kFrame);
        unsigned out = *outPos;
        unsigned src = *srcPos;
        bool ended = false;
        if (end == 0 || !samples) {
            // Nothing to play: every play ends at once.
            *playsDone = loops < 0 ? *playsDone + 1 : loops;
            *srcPos = static_cast<unsigned>(length);
            return true;
        }
        if (src >= end)
            src = 0; // a position left at the end goes on from the start
        unsigned frames =
            out < outCount ? (outCount - out) / static_cast<unsigned>(outChannels) : 0;
        if constexpr (kChannels == 1) {
            // The common case (a mono sound at the mixer's own rate into a mono mix): whole runs
            // of frames at a time, the same sums as the frame loop below.
            if (repeat == 1 && skip == 1 && outChannels == 1) {
                while (frames > 0) {
                    unsigned n = (end - src) / kFrame;
                    if (n > frames)
                        n = frames;
                    const unsigned char* p = samples + src;
                    int* o = sums + out;
                    for (unsigned k = 0; k < n; ++k) {
                        int v = kBits == 8 ? zWidenSample8(p[k]) : zReadSample16(p + 2 * k);
                        o[k] += leftGain * v / 255;
                    }
                    out += n;
                    src += n * kFrame;
                    frames -= n;
                    if (src >= end) {
                        ++*playsDone;
                        ended = true;
                        if (loops != -1 && *playsDone >= loops) {
                            *srcPos = static_cast<unsigned>(length);
                            *outPos = out;
                            return true;
                        }
                        src = 0;
                    }
                }
                *srcPos = src;
                *outPos = out;
                return ended;
            }
        }
        while (frames > 0) {
            const unsigned char* p = samples + src;
            int l;
            int r;
            if constexpr (kChannels == 1) {
                int s = kBits == 8 ? zWidenSample8(p[0]) : zReadSample16(p);
                l = leftGain * s / 255;
                r = rightGain * s / 255;
            } else {
                int sl = kBits == 8 ? zWidenSample8(p[0]) : zReadSample16(p);
                int sr = kBits == 8 ? zWidenSample8(p[1]) : zReadSample16(p + 2);
                l = leftGain * sl / 255;
                r = rightGain * sr / 255;
                if (outChannels == 1)
                    l += r;
            }
            unsigned n =
                static_cast<unsigned>(repeat) < frames ? static_cast<unsigned>(repeat) : frames;
            frames -= n;
            if (outChannels == 2) {
                for (unsigned k = 0; k < n; ++k) {
                    sums[out] += l;
                    sums[out + 1] += r;
                    out += 2;
                }
            } else {
                for (unsigned k = 0; k < n; ++k)
                    sums[out++] += l;
            }
            src += kFrame * skip;
            if (src >= end) {
                ++*playsDone;
                ended = true;
                if (loops != -1 && *playsDone >= loops) {
                    *srcPos = static_cast<unsigned>(length);
                    *outPos = out;
                    return true;
                }
                src = 0;
            }
        }
        *srcPos = src;
        *outPos = out;
        return ended;
    }
};

// The format object for a code 1-12, or null (unknown code or no memory).
zSndObj* zMakeFormatSndObj(zSoundDefs::zSndFormat code);
