#include "engine/render/Image.h"

#include "engine/io/FileUtils.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// Pictures are large and short-lived: decoded, copied to the device and dropped (Texture2D).
// glibc raises its mmap threshold to the size of each large block freed, so that later pictures
// come from the heap, where the freed ones stay resident between scenes and the process grows
// with every sheet that was ever loaded. A fixed threshold keeps every block from 1 MiB up
// mapped on its own and returned to the system when freed.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
}

// Atomic, so one thread may change the limit while another is loading.
std::atomic<int> maxSide{Image::DEFAULT_MAX_SIDE};

// Each byte is widened to unsigned before the shift; as a plain int, a first byte of 0x80 or more
// shifted by 24 would reach the sign bit.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
unsigned bigEndian16(const uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }
unsigned littleEndian16(const uint8_t* p) { return unsigned{p[0]} | (unsigned{p[1]} << 8); }
int32_t littleEndian32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

// JPEG: the first start-of-frame marker carries the size; markers before it are skipped.
bool jpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const unsigned length = bigEndian16(data + at + 2);
        if (length < 2) return false;
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > size) return false;
            height = static_cast<int>(bigEndian16(data + at + 5));
            width = static_cast<int>(bigEndian16(data + at + 7));
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// What a load reports: the reason goes to the caller when asked for.
bool refuse(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// Passes only a known header whose sides are both from 1 to the limit; with a limit of 8192, a
// side of 8192 passes and 8193 is refused.
bool checkHeader(const uint8_t* data, size_t size, std::string* error) {
    int width = 0, height = 0;
    if (!Image::readHeaderSize(data, size, width, height))
        return refuse(error, "not a PNG, JPEG, GIF or BMP picture, or its header is cut short");
    const int limit = Image::getMaxSide();
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        return refuse(error, std::to_string(width) + " x " + std::to_string(height) +
                                 " is outside the largest picture allowed (" + std::to_string(limit) +
                                 " on a side); not decoded");
    }
    return true;
}

// Takes ownership of `loaded` and frees it whether or not the conversion works. A null surface,
// the decoder's sign of failure, gives false and leaves `out` as it was.
bool takeSurface(SDL_Surface* loaded, Image& out) {
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while `pixels` has
    // no padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&out.pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// An SDL stream that appends everything written to a byte vector.
struct VectorStream {
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        // SDL passes an item size and an item count: the vector grows by their product, but the
        // result is the number of items.
        out->insert(out->end(), bytes, bytes + size * count);
        return count;
    }
    static Sint64 size(SDL_RWops* rw) {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
    }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        // Encoders only ask where they are; appending streams cannot move.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size(rw);
        return -1;
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int close(SDL_RWops* rw) {
        // Frees only the stream object; the vector belongs to encodePng and outlives it.
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

// Zero or a negative side brings back the default limit.
void Image::setMaxSide(int side) { maxSide = side > 0 ? side : DEFAULT_MAX_SIDE; }

int Image::getMaxSide() { return maxSide; }

// Recognises the format by its leading bytes, not by a file name. Each branch checks the size
// before it touches the data, so a short buffer falls through to false.
bool Image::readHeaderSize(const uint8_t* data, size_t size, int& width, int& height) {
    static constexpr uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR has to be the first chunk: its type is at 12, the width at 16 and the height at 20,
    // which makes 24 bytes.
    if (size >= 24 && std::memcmp(data, png, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        const uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
        // Sizes beyond int count as too large, not as negative.
        width = w > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(w);
        height = h > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(h);
        return true;
    }
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) return jpegSize(data, size, width, height);
    if (size >= 10 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
        width = static_cast<int>(littleEndian16(data + 6));
        height = static_cast<int>(littleEndian16(data + 8));
        return true;
    }
    if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
        const int32_t w = littleEndian32(data + 18), h = littleEndian32(data + 22);
        // A negative height means rows from the top down; the size is the same.
        width = w;
        // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; it
        // counts as the largest int instead.
        height = h == INT32_MIN ? 0x7FFFFFFF : (h < 0 ? -h : h);
        return true;
    }
    return false;
}

bool Image::loadFile(const std::string& path, std::string* error) {
    keepLargeBlocksMapped();
    *this = Image();
    // The header decides before the decoder sees the file; 256 KiB reaches a JPEG's frame
    // header past the largest metadata segments.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return refuse(error, std::string("cannot open: ") + std::strerror(errno));
    std::vector<uint8_t> header(256 * 1024);
    header.resize(std::fread(header.data(), 1, header.size(), file.get()));
    file.reset();
    if (!checkHeader(header.data(), header.size(), error)) return false;
    if (!takeSurface(IMG_Load(path.c_str()), *this))
        return refuse(error, std::string("cannot decode: ") + IMG_GetError());
    return true;
}

bool Image::loadBytes(const uint8_t* data, size_t size, std::string* error) {
    keepLargeBlocksMapped();
    *this = Image();
    if (!data || size == 0) return refuse(error, "no bytes");
    if (size > static_cast<size_t>(INT32_MAX)) return refuse(error, "too many bytes");
    if (!checkHeader(data, size, error)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return refuse(error, SDL_GetError());
    if (!takeSurface(IMG_Load_RW(rw, 1), *this)) return refuse(error, std::string("cannot decode: ") + IMG_GetError());
    return true;
}

void Image::bleedEdges() {
    if (empty()) return;
    // One pass from a copy: each transparent pixel next to a visible one takes their mean colour.
    const std::vector<uint8_t> source = pixels;
    auto src = [&](int x, int y) { return &source[(static_cast<size_t>(y) * width + x) * 4]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only fully transparent pixels are changed; even a faintly visible one keeps its
            // colour.
            if (src(x, y)[3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const uint8_t* p = src(nx, ny);
                    // Transparent neighbours do not count, nor does the pixel itself, so colour
                    // spreads exactly one pixel outward.
                    if (p[3] == 0) continue;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            }
            if (n == 0) continue;
            uint8_t* d = at(x, y);
            // The mean is rounded down: two neighbours with red 100 and 201 give 301 / 2 = 150.
            // Alpha stays 0, so the pixel remains invisible.
            d[0] = static_cast<uint8_t>(r / n);
            d[1] = static_cast<uint8_t>(g / n);
            d[2] = static_cast<uint8_t>(b / n);
        }
    }
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return out;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        rw->write = VectorStream::write;
        rw->read = VectorStream::read;
        rw->seek = VectorStream::seek;
        rw->size = VectorStream::size;
        rw->close = VectorStream::close;
        if (IMG_SavePNG_RW(surface, rw, 1) != 0) out.clear();
    }
    SDL_FreeSurface(surface);
    return out;
}

bool Image::savePng(const std::string& path) const {
    std::vector<uint8_t> png = encodePng();
    // A failed encoding stops here, before anything at `path` is touched.
    if (png.empty()) return false;
    return FileUtils::getInstance()->writeDataToFile(png, path);
}

}  // namespace engine
