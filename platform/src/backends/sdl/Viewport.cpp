#include "Viewport.h"

#include <algorithm>
#include <vector>

namespace plat::sdl {

Viewport fitDesktop(int outW, int outH, int deskW, int deskH) {
    Viewport v;
    if (outW <= 0 || outH <= 0 || deskW <= 0 || deskH <= 0)
        return v;
    int whole = std::min(outW / deskW, outH / deskH);
    int w;
    int h;
    if (whole >= 1) {
        w = deskW * whole;
        h = deskH * whole;
    } else {
        // Shrink by the tighter side; 64-bit products keep large outputs exact.
        if (static_cast<long long>(outW) * deskH <= static_cast<long long>(outH) * deskW) {
            w = outW;
            h = static_cast<int>(static_cast<long long>(deskH) * outW / deskW);
        } else {
            h = outH;
            w = static_cast<int>(static_cast<long long>(deskW) * outH / deskH);
        }
        w = std::max(w, 1);
        h = std::max(h, 1);
        v.smooth = true;
    }
    v.dest.left = (outW - w) / 2;
    v.dest.top = (outH - h) / 2;
    v.dest.right = v.dest.left + w;
    v.dest.bottom = v.dest.top + h;
    return v;
}

namespace {

int mapBack(int p, int destStart, int destSize, int deskSize) {
    if (destSize <= 0)
        return 0;
    long long rel = static_cast<long long>(p) - destStart;
    long long d = rel * deskSize / destSize;
    if (rel < 0)
        d = 0;
    return static_cast<int>(std::clamp<long long>(d, 0, deskSize - 1));
}

int mapForward(int p, int destStart, int destSize, int deskSize) {
    if (deskSize <= 0)
        return destStart;
    // The centre of the desktop pixel, so that mapping back lands on the same pixel.
    long long twice = (2LL * p + 1) * destSize / (2LL * deskSize);
    return destStart + static_cast<int>(twice);
}

} // namespace

Point toDesktop(const Viewport& v, int deskW, int deskH, Point output) {
    return Point{mapBack(output.x, v.dest.left, v.dest.right - v.dest.left, deskW),
                 mapBack(output.y, v.dest.top, v.dest.bottom - v.dest.top, deskH)};
}

Point toOutput(const Viewport& v, int deskW, int deskH, Point desktop) {
    desktop.x = std::clamp(desktop.x, 0, std::max(deskW - 1, 0));
    desktop.y = std::clamp(desktop.y, 0, std::max(deskH - 1, 0));
    return Point{mapForward(desktop.x, v.dest.left, v.dest.right - v.dest.left, deskW),
                 mapForward(desktop.y, v.dest.top, v.dest.bottom - v.dest.top, deskH)};
}

namespace {

// Per output pixel along one axis of the picture: the desktop pixel it starts from and the
// weight (0..256) of the next one.
struct Sample {
    int index;
    unsigned weight;
};

Sample sampleAt(int o, int destSize, int deskSize, bool smooth) {
    if (!smooth)
        return Sample{static_cast<int>(static_cast<long long>(o) * deskSize / destSize), 0};
    // Centres line up: output pixel o's centre seen in desktop pixels, in 1/256ths.
    long long c = ((2LL * o + 1) * deskSize * 256) / (2LL * destSize) - 128;
    if (c <= 0)
        return Sample{0, 0};
    int i = static_cast<int>(c >> 8);
    if (i >= deskSize - 1)
        return Sample{deskSize - 1, 0};
    return Sample{i, static_cast<unsigned>(c & 0xFF)};
}

// a and b mixed, f/256 of b; both channel pairs at once.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, unsigned f) {
    std::uint32_t rb = (((a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    std::uint32_t g = (((a & 0x00FF00) * (256 - f) + (b & 0x00FF00) * f) >> 8) & 0x00FF00;
    return rb | g;
}

// The output range [lo, hi) of one axis depending on desktop pixels [a, b).
void outputSpan(int a, int b, int destSize, int deskSize, bool smooth, int& lo, int& hi) {
    if (smooth) {
        // A filtered pixel also reads the desktop pixel after the one it starts from.
        a -= 1;
        b += 1;
    }
    a = std::clamp(a, 0, deskSize);
    b = std::clamp(b, 0, deskSize);
    lo = static_cast<int>(static_cast<long long>(a) * destSize / deskSize);
    hi = static_cast<int>((static_cast<long long>(b) * destSize + deskSize - 1) / deskSize);
    if (smooth)
        hi += 1;
    lo = std::clamp(lo, 0, destSize);
    hi = std::clamp(hi, lo, destSize);
}

} // namespace

Rect outputRect(const Viewport& v, int deskW, int deskH, const Rect& desk) {
    int w = v.dest.right - v.dest.left;
    int h = v.dest.bottom - v.dest.top;
    if (w <= 0 || h <= 0 || deskW <= 0 || deskH <= 0 || desk.empty())
        return Rect{};
    Rect r;
    outputSpan(desk.left, desk.right, w, deskW, v.smooth, r.left, r.right);
    outputSpan(desk.top, desk.bottom, h, deskH, v.smooth, r.top, r.bottom);
    r = r.offset(v.dest.left, v.dest.top);
    return r.empty() ? Rect{} : r;
}

void scaleInto(const Viewport& v, int deskW, int deskH, const std::uint32_t* desk, int deskStride,
               std::uint32_t* out, int outStride, const Rect& area) {
    Rect a = area.intersect(v.dest);
    int w = v.dest.right - v.dest.left;
    int h = v.dest.bottom - v.dest.top;
    if (a.empty() || deskW <= 0 || deskH <= 0)
        return;
    const std::size_t n = static_cast<std::size_t>(a.right - a.left);
    std::vector<Sample> cols(n);
    for (int x = a.left; x < a.right; ++x)
        cols[static_cast<std::size_t>(x - a.left)] = sampleAt(x - v.dest.left, w, deskW, v.smooth);
    if (!v.smooth) {
        for (int y = a.top; y < a.bottom; ++y) {
            Sample row = sampleAt(y - v.dest.top, h, deskH, false);
            const std::uint32_t* s = desk + static_cast<std::size_t>(row.index) * deskStride;
            std::uint32_t* o = out + static_cast<std::size_t>(y) * outStride + a.left;
            for (const Sample& c : cols)
                *o++ = s[c.index];
        }
        return;
    }
    // Filtered: a desktop row is mixed across once into one of two rows held, the one an
    // output row starts from and the one after it; shrunk, neighbouring output rows share
    // them. Each output pixel is the same mix of its four neighbours however it is reached.
    std::vector<std::uint32_t> held(2 * n);
    std::uint32_t* upper = held.data();
    std::uint32_t* lower = held.data() + n;
    int upperRow = -1;
    int lowerRow = -1;
    auto across = [&](int index, std::uint32_t* into) {
        const std::uint32_t* s = desk + static_cast<std::size_t>(index) * deskStride;
        for (std::size_t i = 0; i < n; ++i) {
            const Sample& c = cols[i];
            into[i] = c.weight ? mix(s[c.index], s[c.index + 1], c.weight) : s[c.index];
        }
    };
    for (int y = a.top; y < a.bottom; ++y) {
        Sample row = sampleAt(y - v.dest.top, h, deskH, true);
        if (upperRow != row.index) {
            if (lowerRow == row.index) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                across(row.index, upper);
                upperRow = row.index;
            }
        }
        std::uint32_t* o = out + static_cast<std::size_t>(y) * outStride + a.left;
        if (!row.weight) {
            std::copy(upper, upper + n, o);
            continue;
        }
        if (lowerRow != row.index + 1) {
            across(row.index + 1, lower);
            lowerRow = row.index + 1;
        }
        for (std::size_t i = 0; i < n; ++i)
            o[i] = mix(upper[i], lower[i], row.weight);
    }
}

Point initialWindowSize(int availW, int availH, int deskW, int deskH) {
    Viewport v = fitDesktop(availW, availH, deskW, deskH);
    int w = v.dest.right - v.dest.left;
    int h = v.dest.bottom - v.dest.top;
    if (w <= 0 || h <= 0)
        return Point{deskW, deskH};
    return Point{w, h};
}

namespace {

// Decodes one UTF-8 sequence at s (n bytes left); answers its code point and sets len, or
// answers -1 with len = 1 for a malformed byte.
long decodeUtf8(const unsigned char* s, std::size_t n, std::size_t& len) {
    len = 1;
    unsigned char c = s[0];
    if (c < 0x80)
        return c;
    std::size_t need;
    long cp;
    long min;
    if ((c & 0xE0) == 0xC0) {
        need = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return -1;
    }
    if (n < need + 1)
        return -1;
    for (std::size_t i = 1; i <= need; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return -1;
        cp = cp << 6 | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF)
        return -1;
    len = need + 1;
    return cp;
}

} // namespace

std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8ToLatin1(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t len;
        long cp = decodeUtf8(s + i, n - i, len);
        out += (cp >= 0 && cp <= 0xFF) ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

std::uint32_t firstLatin1(const char* utf8) {
    if (!utf8 || !*utf8)
        return 0;
    std::size_t n = 0;
    while (n < 4 && utf8[n])
        ++n;
    std::size_t len;
    long cp = decodeUtf8(reinterpret_cast<const unsigned char*>(utf8), n, len);
    return (cp > 0 && cp <= 0xFF) ? static_cast<std::uint32_t>(cp) : 0;
}

} // namespace plat::sdl
