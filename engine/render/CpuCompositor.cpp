/*
 * Draws a frame's textured and solid quads into a 32-bit pixel buffer on the CPU. For one draw,
 * prepare turns the quads into Primitives and makes sure their textures have premultiplied,
 * bordered Surfaces, binPrimitives then lists the primitives by horizontal band, and the worker
 * pool runs drawBand over the bands. That order matters: the bands read the primitive list,
 * surfaces and bins without a lock, and write only their own rows. Within a band, rows go to a
 * fast span where the texture reads are known to stay inside the border, and to genericSpan
 * otherwise. present and renderToImage wrap this with scaling and bars, or with conversion back to
 * straight colour.
 */
#include "engine/render/CpuCompositor.h"

#include "engine/render/BilinearSpan.h"
#include "engine/render/FrameScaler.h"
#include "engine/render/Image.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WorkerPool.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Height of the strip one pool task draws. The last band may be shorter: 1080 rows make (1080 +
// 15) / 16 = 68 bands, the last with 8 rows.
constexpr int BAND_ROWS = 16;
using namespace pixel;

// The first argument goes in the lowest byte, so it comes first in memory on the little-endian
// machines SSE2 runs on.
inline uint32_t pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint32_t>(b0) | (static_cast<uint32_t>(b1) << 8) | (static_cast<uint32_t>(b2) << 16) |
           (static_cast<uint32_t>(b3) << 24);
}

// x * y / 255 rounded, for x, y in 0..255.
inline int mul255(int x, int y) {
    // Divides without a division. For 128 * 128, p is 16512 and (16512 + 64) >> 8 gives 64; 255 *
    // 255 comes back as exactly 255, so full colour at full alpha loses nothing.
    int p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

inline uint32_t loadTexel(const uint32_t* p) { return *p; }

// std::llround without the library call (halves away from zero too); far values are clamped
// (the callers refuse them anyway) and NaN gives 0.
inline int64_t roundToInt64(double x) {
    // Written as a negated "less than" so that NaN, which fails every comparison, takes this
    // branch too and never reaches the cast.
    if (!(std::abs(x) < 4.0e18))
        return std::isnan(x) ? 0 : (x > 0 ? INT64_C(4000000000000000000) : -INT64_C(4000000000000000000));
    // The cast drops the fraction, so half is added away from zero first: 2.5 becomes 3.0 and -2.5
    // becomes -3.0.
    return static_cast<int64_t>(x + (x >= 0.0 ? 0.5 : -0.5));
}

// Nearest-texel span: the texel under each pixel's centre.
template <int Mode, bool Tinted>
void nearestSpan(uint32_t* dst, int count, int32_t u, int32_t v, int32_t du, int32_t dv, const uint32_t* origin,
                 int stride, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        // The right shift rounds down for negative coordinates too: -0.25 is -16384, and -16384 >>
        // 16 is -1, which lands on the border texel instead of on texel 0.
        uint32_t t = loadTexel(origin + static_cast<ptrdiff_t>(v >> 16) * stride + (u >> 16));
        if constexpr (Mode != MODE_COPY) {
            // Texels are premultiplied, so zero adds nothing to the pixel when blending. Copying
            // must still write it and has no such test.
            if (t == 0) continue;
        }
        __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t)), zero);
        // A channel times its tint is at most 255 * 255 = 65025, which still fits a 16-bit lane
        // read as unsigned.
        if constexpr (Tinted) s = div255(_mm_mullo_epi16(s, tint));
        blendPixel<Mode>(dst + i, s);
    }
}

// Turns the run-time flag into a template argument, so the choice is made once a span and not once
// a pixel.
template <int Mode>
SpanFn pickTinted(bool tinted) {
    return tinted ? &nearestSpan<Mode, true> : &nearestSpan<Mode, false>;
}

// The nearest-texel counterpart of bilinearSpan. A mode that is neither copy nor additive falls
// back to normal blending.
SpanFn nearestSpanFor(int mode, bool tinted) {
    switch (mode) {
        case MODE_COPY: return pickTinted<MODE_COPY>(tinted);
        case MODE_ADDITIVE: return pickTinted<MODE_ADDITIVE>(tinted);
        default: return pickTinted<MODE_NORMAL>(tinted);
    }
}

// Fills a run of pixels with one colour, which must already be premultiplied and in output byte
// order. Copying needs no read of the destination; the other modes widen the colour once and blend
// it onto each pixel.
void solidSpan(uint32_t* dst, int count, int mode, uint32_t color) {
    if (mode == MODE_COPY) {
        fillPixels(dst, count, color);
        return;
    }
    const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(color)), _mm_setzero_si128());
    if (mode == MODE_ADDITIVE) {
        for (int i = 0; i < count; ++i) blendPixel<MODE_ADDITIVE>(dst + i, s);
    } else {
        for (int i = 0; i < count; ++i) blendPixel<MODE_NORMAL>(dst + i, s);
    }
}

// A polygon corner after scaling to the output. Colour channels are already swapped for the output
// order here, so the planes built from them need no swap later.
struct Corner {
    double x, y;  // pixels, y down
    double u, v;  // texels
    float c[4];   // colour in output byte order, 0..255, straight
};

}  // namespace

// A convex polygon of three or four corners, ready to draw. buildPolygon fills in the geometry and
// addQuad the colour, mode and surface; after that the bands only read it. The surface is borrowed
// from the texture's device copy and has to stay alive until the draw is over.
struct CpuCompositor::Primitive {
    int edgeCount = 0;
    float edgeX0[4] = {}, edgeY0[4] = {}, edgeY1[4] = {}, edgeSlope[4] = {};  // non-horizontal edges, y0 < y1
    int rowBegin = 0, rowEnd = 0;                                             // pixel rows [rowBegin, rowEnd)
    int columnBegin = 0, columnEnd = 0;
    // An upright rectangle: every pixel of rows [rowBegin, rowEnd) x columns [columnBegin,
    // columnEnd) is inside.
    bool rectangle = false;
    // Every texel coordinate inside lies where a fast span may read without a bounds check.
    bool inBounds = false;
    // Attributes as planes a * x + b * y + c over pixel coordinates (centres at + 0.5).
    double ua = 0, ub = 0, uc = 0, va = 0, vb = 0, vc = 0;  // texels
    // Indexed by channel, then by the coefficients a, b and c of that channel's plane.
    float colour[4][3] = {};                                // gradients only: straight colour, 0..255
    bool gradient = false;
    uint8_t tint[4] = {255, 255, 255, 255};  // premultiplied, output byte order
    // False for opaque white, where multiplying by the tint would change nothing and the spans
    // leave it out.
    bool tinted = false;
    uint8_t mode = MODE_NORMAL;
    const Surface* surface = nullptr;
};

CpuCompositor::CpuCompositor(int threads)
    : pool(std::make_unique<WorkerPool>(threads)), scaler(std::make_unique<FrameScaler>()) {}

// Textures hold their device copies under this object's address, so they are told to drop them
// before that address stops being valid.
CpuCompositor::~CpuCompositor() {
    for (Texture2D* texture : uploaded) texture->forgetDeviceCopy(this);
}

int CpuCompositor::getThreadCount() const { return pool->getThreadCount(); }

// Existing surfaces hold texels in the old channel order. They are dropped here, and surfaceFor
// rebuilds each one in the new order when its texture is next drawn.
void CpuCompositor::setByteOrder(ByteOrder order) {
    if (order == byteOrder) return;
    for (Texture2D* texture : uploaded) texture->forgetDeviceCopy(this);
    uploaded.clear();
    byteOrder = order;
}

// Takes the pointer out of the set, so that neither the destructor nor setByteOrder later calls
// into a texture that is gone.
void CpuCompositor::textureDestroyed(Texture2D* texture) { uploaded.erase(texture); }

// Returns the texture's texels in drawing form, reusing the stored copy while its revision matches
// and building a new one otherwise. Null means the image is empty, and prepare then skips the
// batch. It changes shared state, so it runs in prepare, before the bands start.
const CpuCompositor::Surface* CpuCompositor::surfaceFor(Texture2D* texture) {
    Texture2D::DeviceCopy* copy = texture->findDeviceCopy(this);
    if (copy && copy->revision == texture->getRevision()) {
        auto* surface = static_cast<Surface*>(copy->copy.get());
        // Smoothing affects how texels are read, not what they hold, so it is refreshed without
        // rebuilding the surface.
        surface->smooth = texture->isSmooth();
        return surface;
    }
    const Image& image = texture->getImage();
    if (image.empty()) return nullptr;
    auto owned = std::make_unique<Surface>();
    Surface* surface = owned.get();
    // One extra texel on either side of a row. For a picture 4 wide the stride is 6 and origin is
    // index 7, which puts texel (-1, -1) at index 0.
    const int w = image.width, h = image.height, stride = w + 2;
    surface->width = w;
    surface->height = h;
    surface->stride = stride;
    surface->smooth = texture->isSmooth();
    surface->texels.assign(static_cast<size_t>(stride) * (h + 2), 0);
    surface->origin = surface->texels.data() + stride + 1;
    const bool swap = byteOrder == ByteOrder::BGRA;
    bool opaque = true;
    // The box of visible texels starts inverted, so the first texel that is not transparent sets
    // all four sides. Its right and bottom sides are exclusive.
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = image.at(0, y);
        uint32_t* out = surface->texels.data() + static_cast<size_t>(y + 1) * stride + 1;
        for (int x = 0; x < w; ++x, in += 4) {
            const int a = in[3];
            if (a != 255) opaque = false;
            // A transparent texel is stored as zero whatever its colour was. Its hidden colour
            // then cannot bleed into neighbours under linear sampling, and the spans can treat it
            // as nothing to draw.
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
            // Colour is multiplied by alpha before any filtering, so the linear samples are
            // weighted averages of premultiplied values and blend directly.
            const uint8_t r = static_cast<uint8_t>(mul255(in[0], a)), g = static_cast<uint8_t>(mul255(in[1], a)),
                          b = static_cast<uint8_t>(mul255(in[2], a));
            out[x] = swap ? pack(b, g, r, static_cast<uint8_t>(a)) : pack(r, g, b, static_cast<uint8_t>(a));
        }
        // The border repeats the edge texels, as clamping to the edge does.
        out[-1] = out[0];
        out[w] = out[w - 1];
    }
    // The top and bottom borders are copied as whole strides after the side borders are filled in,
    // which gives the four corners their values as well.
    std::memcpy(surface->texels.data(), surface->texels.data() + stride, static_cast<size_t>(stride) * 4);
    std::memcpy(surface->texels.data() + static_cast<size_t>(h + 1) * stride,
                surface->texels.data() + static_cast<size_t>(h) * stride, static_cast<size_t>(stride) * 4);
    surface->opaque = opaque;
    // Without a visible texel the box is still inverted; it is stored as empty at the origin.
    if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
    surface->visibleX0 = x0;
    surface->visibleY0 = y0;
    surface->visibleX1 = x1;
    surface->visibleY1 = y1;
    // The surface is now the only copy this target needs; a picture from a file drops its own.
    texture->setDeviceCopy(this, std::move(owned), texture->getRevision());
    uploaded.insert(texture);
    texture->releasePixels();
    return surface;
}

namespace {

// Plane a * x + b * y + c through three (x, y, value) points; false when they are collinear.
bool plane(const Corner& p0, const Corner& p1, const Corner& p2, double v0, double v1, double v2, double& a, double& b,
           double& c) {
    // Cramer's rule on the two edges leaving p0; det is twice the signed area, so it vanishes for
    // corners on one line. Corners (0,0), (10,0), (0,10) with values 0, 5, 0 give det = 100, a = 5
    // * 10 / 100 = 0.5, b = 0 and c = 0.
    const double dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    const double det = dx1 * dy2 - dx2 * dy1;
    if (std::abs(det) < 1e-12) return false;
    a = ((v1 - v0) * dy2 - (v2 - v0) * dy1) / det;
    b = ((v2 - v0) * dx1 - (v1 - v0) * dx2) / det;
    c = v0 - a * p0.x - b * p0.y;
    return true;
}

bool sameColour(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// Builds the primitive of a convex polygon (3 or 4 corners in order; attributes are planes
// through the first three).
static bool buildPolygon(CpuCompositor::Primitive& p, const Corner* corners, int n, const int clip[4], int height);

// Adds one primitive for a parallelogram of one colour and up to two triangles for any other quad.
// clip holds left, top, right and bottom in output pixels, the last two exclusive. Pieces that
// buildPolygon refuses are left out.
void CpuCompositor::addQuad(const Quad& q, const Surface* surface, uint8_t blend, const int clip[4]) {
    const Vertex* in[4] = {&q.bl, &q.br, &q.tr, &q.tl};  // around the quad
    const bool uniform =
        sameColour(q.bl.color, q.br.color) && sameColour(q.bl.color, q.tl.color) && sameColour(q.bl.color, q.tr.color);
    if (uniform && q.bl.color.a == 0) return;  // adds nothing, covers nothing
    const bool swap = byteOrder == ByteOrder::BGRA;
    const float texW = surface ? static_cast<float>(surface->width) : 1.0f;
    const float texH = surface ? static_cast<float>(surface->height) : 1.0f;
    Corner c[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = *in[i];
        c[i].x = static_cast<double>(v.position.x * scaleX);
        // The frame's y runs up and the output's runs down. With 960 rows and a scale of 2, y =
        // 100 lands at 960 - 200 = 760.
        c[i].y = static_cast<double>(outputHeight - v.position.y * scaleY);
        c[i].u = static_cast<double>(v.texCoord.x) * texW;
        c[i].v = static_cast<double>(v.texCoord.y) * texH;
        c[i].c[0] = swap ? v.color.b : v.color.r;
        c[i].c[1] = v.color.g;
        c[i].c[2] = swap ? v.color.r : v.color.b;
        c[i].c[3] = v.color.a;
    }
    Primitive base;
    base.surface = surface;
    base.gradient = !uniform;
    // One colour for the whole quad is premultiplied once here: red 255 at alpha 128 becomes 128.
    // A gradient keeps the default tint, because genericSpan works out its own for each pixel.
    if (uniform) {
        const int a = q.bl.color.a;
        base.tint[0] = static_cast<uint8_t>(mul255(static_cast<int>(c[0].c[0]), a));
        base.tint[1] = static_cast<uint8_t>(mul255(static_cast<int>(c[0].c[1]), a));
        base.tint[2] = static_cast<uint8_t>(mul255(static_cast<int>(c[0].c[2]), a));
        base.tint[3] = static_cast<uint8_t>(a);
        base.tinted = !(a == 255 && q.bl.color.r == 255 && q.bl.color.g == 255 && q.bl.color.b == 255);
    }
    const bool opaqueSource = surface ? surface->opaque : true;
    // Copying is allowed only where nothing of the destination can show through: one colour, full
    // alpha and a picture with no translucent texel. Additive quads keep their mode even when
    // opaque, since they still need the pixel below.
    base.mode = blend == static_cast<uint8_t>(BlendMode::Additive)
                    ? MODE_ADDITIVE
                    : (uniform && q.bl.color.a == 255 && opaqueSource ? MODE_COPY : MODE_NORMAL);

    // bl, br, tr, tl: a parallelogram when tr = br + tl - bl in position and texture.
    const bool parallelogram = uniform && std::abs(c[2].x - (c[1].x + c[3].x - c[0].x)) < 1e-3 &&
                               std::abs(c[2].y - (c[1].y + c[3].y - c[0].y)) < 1e-3 &&
                               std::abs(c[2].u - (c[1].u + c[3].u - c[0].u)) < 1e-3 &&
                               std::abs(c[2].v - (c[1].v + c[3].v - c[0].v)) < 1e-3;
    if (parallelogram) {
        // Trim to the picture's visible texels (and the one around them that linear sampling
        // reaches) where the quad's texture rectangle is upright in the picture.
        const double su = c[1].u - c[0].u, sv = c[1].v - c[0].v, tu = c[3].u - c[0].u, tv = c[3].v - c[0].v;
        // Needs u to change only along the bottom edge and v only along the left edge; a rotated
        // or skewed texture mapping is left untrimmed. The nonzero tests also guard the divisions
        // below.
        if (surface && std::abs(sv) < 1e-9 && std::abs(tu) < 1e-9 && su != 0.0 && tv != 0.0) {
            // Half a texel outside the visible box a linear sample has no weight left on a visible
            // texel. With u from 0 to 40 and visible columns 10 to 20, the kept part runs from 9.5
            // / 40 = 0.2375 to 20.5 / 40 = 0.5125 of the edge.
            const double lo_u = (surface->visibleX0 - 0.5), hi_u = (surface->visibleX1 + 0.5);
            const double lo_v = (surface->visibleY0 - 0.5), hi_v = (surface->visibleY1 + 0.5);
            double s0 = (lo_u - c[0].u) / su, s1 = (hi_u - c[0].u) / su;
            double t0 = (lo_v - c[0].v) / tv, t1 = (hi_v - c[0].v) / tv;
            // A mirrored picture has a negative su or tv, which brings the two limits out in
            // reverse order.
            if (s0 > s1) std::swap(s0, s1);
            if (t0 > t1) std::swap(t0, t1);
            s0 = std::max(s0, 0.0);
            s1 = std::min(s1, 1.0);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (s1 <= s0 || t1 <= t0) return;  // only transparent texels
            if (s0 > 0.0 || s1 < 1.0 || t0 > 0.0 || t1 < 1.0) {
                const Corner o = c[0];
                const double ex = c[1].x - o.x, ey = c[1].y - o.y, fx = c[3].x - o.x, fy = c[3].y - o.y;
                // The corner at fraction s along the bottom edge and t along the left one.
                // Position and texture coordinates move together, so the trimmed quad shows the
                // same texels in the same places. The colour is taken from the first corner, which
                // is enough for a quad of one colour.
                auto at = [&](double s, double t) {
                    Corner k = o;
                    k.x = o.x + s * ex + t * fx;
                    k.y = o.y + s * ey + t * fy;
                    k.u = o.u + s * su;
                    k.v = o.v + t * tv;
                    return k;
                };
                c[0] = at(s0, t0);
                c[1] = at(s1, t0);
                c[2] = at(s1, t1);
                c[3] = at(s0, t1);
            }
        }
        Primitive p = base;
        if (buildPolygon(p, c, 4, clip, static_cast<int>(outputHeight))) primitives.push_back(p);
        return;
    }
    // As the two triangles OpenGL draws: bl, br, tl and tl, br, tr.
    const Corner first[3] = {c[0], c[1], c[3]};
    const Corner second[3] = {c[3], c[1], c[2]};
    for (const Corner* tri : {first, second}) {
        Primitive p = base;
        if (buildPolygon(p, tri, 3, clip, static_cast<int>(outputHeight))) primitives.push_back(p);
    }
}

// Fills in planes, edges, bounds and flags, and returns false when there is nothing to draw: a
// corner that is not finite, corners on one line, or no pixel centre inside the clip. The surface
// and gradient fields must be set beforehand, because they decide what is computed.
static bool buildPolygon(CpuCompositor::Primitive& p, const Corner* k, int n, const int clip[4], int height) {
    // Corners far off screen (or not numbers at all) must not reach the integer conversions.
    constexpr double FAR = 1 << 22;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(k[i].x) || !std::isfinite(k[i].y) || !std::isfinite(k[i].u) || !std::isfinite(k[i].v))
            return false;
    }
    // Attribute planes through the first three corners (a parallelogram's fourth agrees).
    if (!plane(k[0], k[1], k[2], k[0].u, k[1].u, k[2].u, p.ua, p.ub, p.uc)) return false;
    // Whether a plane exists depends on the positions alone, so once the one for u has succeeded
    // this one and the colour planes cannot fail.
    plane(k[0], k[1], k[2], k[0].v, k[1].v, k[2].v, p.va, p.vb, p.vc);
    if (p.gradient) {
        for (int ch = 0; ch < 4; ++ch) {
            double a = 0, b = 0, c = 0;
            plane(k[0], k[1], k[2], k[0].c[ch], k[1].c[ch], k[2].c[ch], a, b, c);
            p.colour[ch][0] = static_cast<float>(a);
            p.colour[ch][1] = static_cast<float>(b);
            p.colour[ch][2] = static_cast<float>(c);
        }
    }
    double minY = k[0].y, maxY = k[0].y, minX = k[0].x, maxX = k[0].x;
    p.edgeCount = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& a = k[i];
        const Corner& b = k[(i + 1) % n];
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        // A horizontal edge would divide by zero in the slope. It can be dropped, because its two
        // ends are also ends of the neighbouring edges.
        if (a.y == b.y) continue;
        // Each edge is kept top to bottom, so an edge two triangles share gives both the same x.
        const Corner& top = a.y < b.y ? a : b;
        const Corner& bottom = a.y < b.y ? b : a;
        const int e = p.edgeCount++;
        p.edgeX0[e] = static_cast<float>(top.x);
        p.edgeY0[e] = static_cast<float>(top.y);
        p.edgeY1[e] = static_cast<float>(bottom.y);
        p.edgeSlope[e] = static_cast<float>((bottom.x - top.x) / (bottom.y - top.y));
    }
    if (p.edgeCount < 2) return false;
    // Only a first guess for four corners; the loop further down withdraws it when a corner is not
    // on the bounding box.
    p.rectangle = n == 4;
    if (const CpuCompositor::Surface* s = p.surface; s && !p.gradient) {
        // Points inside take coordinates between the corners'; the margin covers the rounding
        // of steps along a span.
        const double shift = s->smooth ? 0.5 : 0.0, margin = 0.05;
        // The limits follow from the one-texel border. For a smooth picture 64 wide, shifted
        // coordinates may run from -0.95 to just under 63.95, so the left texel read is at most 63
        // and its right neighbour is border texel 64. Nearest sampling has no right neighbour and
        // may itself reach the border.
        const double hiU = (s->smooth ? s->width - 1 : s->width) + 1 - margin;
        const double hiV = (s->smooth ? s->height - 1 : s->height) + 1 - margin;
        p.inBounds = true;
        for (int i = 0; i < n; ++i) {
            const double u = k[i].u - shift, v = k[i].v - shift;
            if (!(u >= -1 + margin && u < hiU && v >= -1 + margin && v < hiV)) p.inBounds = false;
        }
        // Rows and columns are found in float: a pixel centre may lie a hair outside, which
        // the margin covers while a pixel spans at most a few texels.
        const double steepest = std::max({std::abs(p.ua), std::abs(p.ub), std::abs(p.va), std::abs(p.vb)});
        // The size limit also keeps 16.16 coordinates within 32 bits: 16001 * 65536 is about 1.05
        // billion, below 2^30.
        if (s->width > 16000 || s->height > 16000 || !(steepest <= 8.0)) p.inBounds = false;
    }
    // An upright rectangle has each corner on a vertical and a horizontal side of its bounding
    // box. The comparison is exact, so a quad turned even slightly is drawn edge by edge.
    for (int i = 0; i < n; ++i) {
        if ((k[i].x != minX && k[i].x != maxX) || (k[i].y != minY && k[i].y != maxY)) p.rectangle = false;
    }
    // Corners may be finite and still too large for an int, so the bounds are limited to about
    // four million before the casts.
    minY = std::clamp(minY, -FAR, FAR);
    maxY = std::clamp(maxY, -FAR, FAR);
    minX = std::clamp(minX, -FAR, FAR);
    maxX = std::clamp(maxX, -FAR, FAR);
    // A row belongs to the polygon when its centre is at or below the top and above the bottom.
    // With an edge at 10.5 the polygon below starts at row ceil(10.0) = 10 and the one above ends
    // before row 10, so quads that touch neither overlap nor leave a gap. Columns follow the same
    // rule.
    p.rowBegin = std::max({clip[1], 0, static_cast<int>(std::ceil(minY - 0.5))});
    p.rowEnd = std::min({clip[3], height, static_cast<int>(std::ceil(maxY - 0.5))});
    p.columnBegin = std::max(clip[0], static_cast<int>(std::ceil(minX - 0.5)));
    p.columnEnd = std::min(clip[2], static_cast<int>(std::ceil(maxX - 0.5)));
    // binPrimitives relies on this: it uses rowEnd - 1 as the last row, so an empty range must not
    // get through.
    return p.rowBegin < p.rowEnd && p.columnBegin < p.columnEnd;
}

// Rebuilds the primitive list in batch order, which is the drawing order the later steps preserve.
// It has to finish before binPrimitives, which stores indices into this list.
void CpuCompositor::prepare(const Renderer& frame, int width, int height) {
    const Size& view = frame.getViewSize();
    // A view without a size cannot be divided by, so its coordinates are taken as pixels.
    scaleX = view.width > 0.0f ? static_cast<float>(width) / view.width : 1.0f;
    scaleY = view.height > 0.0f ? static_cast<float>(height) / view.height : 1.0f;
    outputHeight = static_cast<float>(height);
    primitives.clear();
    const std::vector<Quad>& quads = frame.getQuads();
    for (const Batch& batch : frame.getBatches()) {
        if (batch.count == 0) continue;
        int clip[4] = {0, 0, width, height};
        if (batch.clipped) {
            const Rect& r = batch.clip;
            clip[0] = std::max(0, static_cast<int>(std::lround(r.getMinX() * scaleX)));
            clip[2] = std::min(width, static_cast<int>(std::lround(r.getMaxX() * scaleX)));
            // The flip of y swaps the ends: the clip's upper edge, getMaxY, gives the first row,
            // and getMinY the exclusive last one.
            clip[1] = std::max(0, static_cast<int>(std::lround(outputHeight - r.getMaxY() * scaleY)));
            clip[3] = std::min(height, static_cast<int>(std::lround(outputHeight - r.getMinY() * scaleY)));
            if (clip[2] <= clip[0] || clip[3] <= clip[1]) continue;
        }
        const Surface* surface = nullptr;
        if (batch.texture) {
            surface = surfaceFor(batch.texture);
            // A null surface means a solid quad to addQuad, so a textured batch without an image
            // must be skipped here or it would be drawn as plain colour.
            if (!surface) continue;
        }
        const uint8_t blend = static_cast<uint8_t>(batch.blend);
        for (uint32_t i = 0; i < batch.count; ++i) addQuad(quads[batch.first + i], surface, blend, clip);
    }
}

namespace {

// Everything per pixel, in plain code: colour gradients, and texture coordinates that leave the
// picture (clamped to its edge). Same arithmetic as the fast spans.
void genericSpan(const CpuCompositor::Primitive& p, uint32_t* dst, int x0, int count, double yc) {
    const CpuCompositor::Surface* s = p.surface;
    for (int i = 0; i < count; ++i) {
        // Attributes are evaluated afresh at each pixel centre and not stepped, so no rounding
        // error builds up along the span.
        const double xc = x0 + i + 0.5;
        int tint[4] = {p.tint[0], p.tint[1], p.tint[2], p.tint[3]};
        if (p.gradient) {
            int straight[4];
            for (int ch = 0; ch < 4; ++ch) {
                const float v = p.colour[ch][0] * static_cast<float>(xc) + p.colour[ch][1] * static_cast<float>(yc) +
                                p.colour[ch][2];
                // Rounding, or a pixel centre slightly outside the polygon, can take the plane a
                // little beyond the colour range.
                straight[ch] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            }
            // The gradient is interpolated in straight colour and premultiplied per pixel, with
            // the alpha of that same pixel.
            for (int ch = 0; ch < 3; ++ch) tint[ch] = mul255(straight[ch], straight[3]);
            tint[3] = straight[3];
        }
        int texel[4] = {255, 255, 255, 255};
        if (s) {
            // Clamped first: far outside the picture every coordinate samples its edge.
            const double u = std::clamp(p.ua * xc + p.ub * yc + p.uc, -4.0, s->width + 4.0);
            const double v = std::clamp(p.va * xc + p.vb * yc + p.vc, -4.0, s->height + 4.0);
            const uint8_t* t00;
            if (s->smooth) {
                const auto fu = static_cast<int64_t>(std::llround((u - 0.5) * 65536.0));
                const auto fv = static_cast<int64_t>(std::llround((v - 0.5) * 65536.0));
                // From -1 to width - 1, both the texel and its right neighbour exist in the
                // bordered surface. At either limit the two are equal, since the border repeats
                // the edge, so the fraction left over from an unclamped coordinate has no effect.
                const int x = static_cast<int>(std::clamp<int64_t>(fu >> 16, -1, s->width - 1));
                const int y = static_cast<int>(std::clamp<int64_t>(fv >> 16, -1, s->height - 1));
                const int wx = static_cast<int>((fu >> 9) & 127), wy = static_cast<int>((fv >> 9) & 127);
                const auto* row0 =
                    reinterpret_cast<const uint8_t*>(s->origin + static_cast<ptrdiff_t>(y) * s->stride + x);
                const uint8_t* row1 = row0 + static_cast<ptrdiff_t>(s->stride) * 4;
                for (int ch = 0; ch < 4; ++ch) {
                    // A 7-bit weight runs from 0 to 127 out of 128: between 100 and 200 a weight
                    // of 64 gives 100 + (100 * 64 >> 7) = 150.
                    const int top = row0[ch] + (((row0[4 + ch] - row0[ch]) * wx) >> 7);
                    const int bottom = row1[ch] + (((row1[4 + ch] - row1[ch]) * wx) >> 7);
                    texel[ch] = top + (((bottom - top) * wy) >> 7);
                }
            } else {
                const int x = std::clamp(static_cast<int>(std::floor(u)), 0, s->width - 1);
                const int y = std::clamp(static_cast<int>(std::floor(v)), 0, s->height - 1);
                t00 = reinterpret_cast<const uint8_t*>(s->origin + static_cast<ptrdiff_t>(y) * s->stride + x);
                for (int ch = 0; ch < 4; ++ch) texel[ch] = t00[ch];
            }
        }
        int src[4];
        // A solid primitive has no texel to multiply, so its tint is the source colour as it
        // stands.
        for (int ch = 0; ch < 4; ++ch) src[ch] = s ? mul255(texel[ch], tint[ch]) : tint[ch];
        auto* d = reinterpret_cast<uint8_t*>(dst + i);
        if (p.mode == MODE_ADDITIVE) {
            // Only the three colour channels are added to; the destination keeps its alpha.
            for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(std::min(255, d[ch] + src[ch]));
        } else if (p.mode == MODE_COPY && !p.gradient) {
            for (int ch = 0; ch < 4; ++ch) d[ch] = static_cast<uint8_t>(std::min(255, src[ch]));
        } else {
            // The source is premultiplied, so it is added whole and only the destination is scaled
            // by what the source's alpha leaves uncovered.
            for (int ch = 0; ch < 4; ++ch)
                d[ch] = static_cast<uint8_t>(std::min(255, src[ch] + mul255(d[ch], 255 - src[3])));
        }
    }
}

}  // namespace

// Sorts the primitives into bands by counting: one pass counts, a running sum turns counts into
// starts, and a second pass writes the indices. A primitive is listed in each band it touches, and
// a band's list stays in drawing order because the indices are visited in ascending order.
void CpuCompositor::binPrimitives(int width, int height) {
    const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
    binStart.assign(static_cast<size_t>(bands) + 1, 0);
    // Zero means the band must be cleared first. Any other value is one plus the place, within the
    // band's list, of the last primitive that hides everything before it.
    binFirst.assign(static_cast<size_t>(bands), 0);
    for (const Primitive& p : primitives) {
        for (int b = p.rowBegin / BAND_ROWS, last = (p.rowEnd - 1) / BAND_ROWS; b <= last; ++b) ++binStart[b + 1];
    }
    // Counts were stored one slot ahead, so this sum leaves each band's start in its own slot:
    // counts 2, 0, 3 become starts 0, 2, 2 and the total 5.
    for (int b = 0; b < bands; ++b) binStart[b + 1] += binStart[b];
    binItems.resize(binStart[bands]);
    std::vector<uint32_t>& cursor = binCursor;
    // The write positions advance in a copy, because drawBand still needs the starts.
    cursor.assign(binStart.begin(), binStart.end() - 1);
    for (uint32_t i = 0; i < primitives.size(); ++i) {
        const Primitive& p = primitives[i];
        // Only an untrimmed, full-width rectangle in copy mode can replace a band. Slanted shapes,
        // or those that blend, leave some of what lies below visible.
        const bool opaque =
            p.rectangle && p.mode == MODE_COPY && !p.gradient && p.columnBegin <= 0 && p.columnEnd >= width;
        for (int b = p.rowBegin / BAND_ROWS, last = (p.rowEnd - 1) / BAND_ROWS; b <= last; ++b) {
            // An opaque rectangle over the whole band hides the clear and all drawn before it.
            if (opaque && p.rowBegin <= b * BAND_ROWS && p.rowEnd >= std::min(height, (b + 1) * BAND_ROWS))
                binFirst[b] = cursor[b] - binStart[b] + 1;
            binItems[cursor[b]++] = i;
        }
    }
}

// Draws one band from its list, touching no row outside it, so different bands can run at the same
// time. A primitive crossing several bands is drawn in parts; each part works from absolute pixel
// coordinates, which makes the parts meet without a seam.
void CpuCompositor::drawBand(int band, uint8_t* pixels, int width, int height, int pitch, uint32_t clear) {
    const int rowBegin = band * BAND_ROWS, rowEnd = std::min(height, rowBegin + BAND_ROWS);
    uint32_t first = binStart[band];
    const uint32_t end = binStart[band + 1];
    if (binFirst[band] > 0) {
        // Starts at the covering rectangle itself; the clear is skipped because that rectangle
        // writes every pixel of the band.
        first += binFirst[band] - 1;
    } else {
        for (int y = rowBegin; y < rowEnd; ++y)
            fillPixels(reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch), width, clear);
    }
    for (uint32_t item = first; item < end; ++item) {
        const Primitive& p = primitives[binItems[item]];
        // The next primitive's first lines, read while this one draws (each is 200 bytes, and
        // the band's list jumps through them).
        if (item + 1 < end) {
            const auto* next = reinterpret_cast<const char*>(&primitives[binItems[item + 1]]);
            _mm_prefetch(next, _MM_HINT_T0);
            _mm_prefetch(next + 64, _MM_HINT_T0);
            _mm_prefetch(next + 128, _MM_HINT_T0);
        }
        const int r0 = std::max(p.rowBegin, rowBegin), r1 = std::min(p.rowEnd, rowEnd);
        const Surface* s = p.surface;
        const bool generic = p.gradient;
        SpanFn fn = nullptr;
        __m128i tint = _mm_setr_epi16(p.tint[0], p.tint[1], p.tint[2], p.tint[3], 0, 0, 0, 0);
        // Stays null for solid and gradient primitives, which leave the row loop before a span
        // function is called.
        if (s && !generic) fn = s->smooth ? bilinearSpan(p.mode, p.tinted) : nearestSpanFor(p.mode, p.tinted);
        const uint32_t solid = pack(p.tint[0], p.tint[1], p.tint[2], p.tint[3]);
        // Steps along a row, the same for every row of the primitive.
        const auto stepU = static_cast<int32_t>(roundToInt64(p.ua * 65536.0));
        const auto stepV = static_cast<int32_t>(roundToInt64(p.va * 65536.0));
        // An upright rectangle's rows all start and end in the same columns: every row centre
        // lies between its top and bottom, so both upright edges reach every row.
        int xs = 0, xe = 0;
        // Where u does not change down the rows, it is worked out once for the first span.
        const bool uAlongRows = p.ub == 0.0;
        double uRow = 0.0;
        int uRowColumn = INT_MIN;
        for (int y = r0; y < r1; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            if (y == r0 || !p.rectangle) {
                // Starts inverted, so a row that no edge reaches ends up with xe at or below xs
                // and is skipped.
                float left = 1e30f, right = -1e30f;
                for (int e = 0; e < p.edgeCount; ++e) {
                    // Both ends count as part of the edge. A row centre exactly on a corner then
                    // meets both edges there and gives an empty span, not one that is open on a
                    // side.
                    if (yc < p.edgeY0[e] || yc > p.edgeY1[e]) continue;
                    const float x = p.edgeX0[e] + (yc - p.edgeY0[e]) * p.edgeSlope[e];
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                left = std::clamp(left, -4.0e6f, 4.0e6f);
                right = std::clamp(right, -4.0e6f, 4.0e6f);
                // The same centre rule as for the rows in buildPolygon, so two triangles sharing
                // an edge do not draw a pixel twice.
                xs = std::max(p.columnBegin, static_cast<int>(std::ceil(left - 0.5f)));
                xe = std::min(p.columnEnd, static_cast<int>(std::ceil(right - 0.5f)));
            }
            if (xe <= xs) continue;
            auto* dst = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch) + xs;
            const int count = xe - xs;
            if (!s && !generic) {
                solidSpan(dst, count, p.mode, solid);
                continue;
            }
            if (generic) {
                genericSpan(p, dst, xs, count, yc);
                continue;
            }
            const double x0 = xs + 0.5;
            // The stored value holds for one start column only. It is worked out again when the
            // span begins elsewhere, or on each row when u also changes with y.
            if (!uAlongRows || uRowColumn != xs) {
                uRow = p.ua * x0 + p.ub * yc + p.uc;
                uRowColumn = xs;
            }
            double u = uRow, v = p.va * x0 + p.vb * yc + p.vc;
            bool linear = s->smooth;
            int32_t du = stepU;
            int32_t dv = stepV;
            // Texel centres lie at half coordinates. Taking half off makes the whole part name the
            // left or upper texel of the pair and the fraction the weight of the other.
            if (linear) {
                u -= 0.5;
                v -= 0.5;
            }
            // Texel coordinates a span may reach without a bounds check: the border covers one
            // texel beyond each edge, and linear sampling reads one to the right and below.
            const int64_t hiU = linear ? s->width - 1 : s->width, hiV = linear ? s->height - 1 : s->height;
            int64_t u0, v0;
            if (p.inBounds) {
                u0 = roundToInt64(u * 65536.0);
                v0 = roundToInt64(v * 65536.0);
            } else {
                const double uEnd = u + p.ua * (count - 1), vEnd = v + p.va * (count - 1);
                // 16384 * 65536 is 2^30, so coordinates within this limit fit a 32-bit 16.16
                // value. The negated test sends NaN to genericSpan as well.
                if (!(std::max(std::abs(u), std::abs(uEnd)) < 16384.0 &&
                      std::max(std::abs(v), std::abs(vEnd)) < 16384.0)) {
                    genericSpan(p, dst, xs, count, yc);
                    continue;
                }
                u0 = roundToInt64(u * 65536.0);
                v0 = roundToInt64(v * 65536.0);
                // The far end is found again in fixed point, as the span will step it, because the
                // rounding of the step grows with the count. A coordinate changes evenly along the
                // row, so checking its two ends covers the pixels between.
                const int64_t u1 = u0 + static_cast<int64_t>(du) * (count - 1);
                const int64_t v1 = v0 + static_cast<int64_t>(dv) * (count - 1);
                if (std::min(u0, u1) < -65536 || (std::max(u0, u1) >> 16) > hiU || std::min(v0, v1) < -65536 ||
                    (std::max(v0, v1) >> 16) > hiV || std::max(std::abs(u0), std::abs(u1)) > (int64_t{1} << 30) ||
                    std::max(std::abs(v0), std::abs(v1)) > (int64_t{1} << 30)) {
                    genericSpan(p, dst, xs, count, yc);
                    continue;
                }
            }
            auto fu = static_cast<int32_t>(u0);
            auto fv = static_cast<int32_t>(v0);
            SpanFn run = fn;
            if (linear && std::abs(du - 65536) <= 1 && std::abs(dv) <= 1 &&
                std::abs(((fu + 32768) & 0xFFFF) - 32768) <= 64 && std::abs(((fv + 32768) & 0xFFFF) - 32768) <= 64) {
                // One texel a pixel, on texel centres: the linear sample is the texel itself.
                fu = ((fu + 32768) & ~0xFFFF) + 32768;
                fv = ((fv + 32768) & ~0xFFFF) + 32768;
                du = 65536;
                dv = 0;
                linear = false;
                run = nearestSpanFor(p.mode, p.tinted);
            }
            // Opaque, untinted and one texel a pixel means the row is already stored as it should
            // appear, so it is copied in one go.
            if (!linear && p.mode == MODE_COPY && !p.tinted && du == 65536 && dv == 0) {
                std::memcpy(dst, s->origin + static_cast<ptrdiff_t>(fv >> 16) * s->stride + (fu >> 16),
                            static_cast<size_t>(count) * 4);
                continue;
            }
            run(dst, count, fu, fv, du, dv, s->origin, s->stride, tint);
        }
    }
}

// Draws a whole frame, replacing the buffer's contents. pitch is in bytes and may exceed width *
// 4; bytes beyond the row's pixels are not touched. A null buffer or an empty size draws nothing.
void CpuCompositor::draw(const Renderer& frame, uint8_t* pixels, int width, int height, int pitch,
                         const Color4B& clear) {
    if (!pixels || width <= 0 || height <= 0) return;
    prepare(frame, width, height);
    binPrimitives(width, height);
    const uint32_t clearPixel = packColour(clear);
    // Must agree with the band count in binPrimitives, since drawBand uses the number to index the
    // bins.
    const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
    pool->run(bands, [&](int band) { drawBand(band, pixels, width, height, pitch, clearPixel); });
}

// Uses the same channel order as the surfaces, so clear and bar pixels can be written next to
// texels without conversion.
uint32_t CpuCompositor::packColour(const Color4B& c) const {
    return byteOrder == ByteOrder::BGRA ? pack(c.b, c.g, c.r, c.a) : pack(c.r, c.g, c.b, c.a);
}

// Shows a frame inside a viewport of a larger output and fills the rest with the bar colour. When
// the viewport has the view's own size the frame is drawn straight into the output; otherwise it
// goes through designFrame and the scaler.
void CpuCompositor::present(const Renderer& frame, uint8_t* pixels, int width, int height, int pitch,
                            const Color4B& clear, const Rect& viewport, const Color4B& bars) {
    if (!pixels || width <= 0 || height <= 0) return;
    const Size& view = frame.getViewSize();
    // At least one pixel each way, so a view without a size still gives a frame that can be drawn
    // and scaled.
    const int designW = std::max(1, static_cast<int>(std::lround(view.width)));
    const int designH = std::max(1, static_cast<int>(std::lround(view.height)));
    const int x0 = std::clamp(static_cast<int>(std::lround(viewport.origin.x)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(viewport.origin.y)), 0, height);
    // The far sides are clamped from x0 and y0 up, so a viewport outside the output gives a width
    // or height of zero and not a negative one.
    const int x1 = std::clamp(static_cast<int>(std::lround(viewport.origin.x + viewport.size.width)), x0, width);
    const int y1 = std::clamp(static_cast<int>(std::lround(viewport.origin.y + viewport.size.height)), y0, height);
    const int w = x1 - x0, h = y1 - y0;
    const uint32_t barPixel = packColour(bars);
    if (w == designW && h == designH) {
        // Design size on screen: drawn in place, bars around it.
        if (w < width || h < height) {
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
                if (y < y0 || y >= y1) {
                    fillPixels(row, width, barPixel);
                } else {
                    // Only the strips left and right of the viewport are filled, because draw
                    // writes every pixel between them.
                    fillPixels(row, x0, barPixel);
                    fillPixels(row + x1, width - x1, barPixel);
                }
            }
        }
        // The viewport is passed as a smaller buffer starting at its first pixel, with the full
        // output's pitch so that rows still step correctly.
        draw(frame, pixels + static_cast<ptrdiff_t>(y0) * pitch + static_cast<ptrdiff_t>(x0) * 4, w, h, pitch, clear);
        return;
    }
    // Composed once at design size, then scaled once.
    designFrame.resize(static_cast<size_t>(designW) * designH);
    draw(frame, reinterpret_cast<uint8_t*>(designFrame.data()), designW, designH, designW * 4, clear);
    // The scaler receives the whole output along with the viewport and the bar colour, since no
    // bars are painted on this path before it runs.
    FrameScaler::Target target{pixels, width, height, pitch, x0, y0, w, h, barPixel};
    scaler->scale(designFrame.data(), designW, designH, designW * 4, target, *pool);
}

// Draws into a new image and turns the result back into straight colour with red first. An empty
// size returns false and leaves out as it was.
bool CpuCompositor::renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) {
    if (width <= 0 || height <= 0) return false;
    out = Image(width, height);
    draw(frame, out.pixels.data(), width, height, width * 4, clear);
    const bool swap = byteOrder == ByteOrder::BGRA;
    for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        uint8_t* p = &out.pixels[i];
        if (swap) std::swap(p[0], p[2]);
        const unsigned a = p[3];
        // At alpha 0 there is nothing to divide by, and at 255 straight and premultiplied colour
        // are the same.
        if (a == 0 || a == 255) continue;
        // Undoes the premultiplication with rounding: 64 at alpha 128 gives (64 * 255 + 64) / 128
        // = 128. The limit is needed because additive drawing raises colour without alpha, so a
        // channel can exceed its alpha.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
    }
    return true;
}

}  // namespace engine
