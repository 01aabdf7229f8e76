/*
 * Turns a decoded picture into the work raster handed to the memories, plus a preview for stills.
 * PrepareStill keys pixels by luminance (LLEVEL, LLUMTYPE) and by alpha. PrepareAnimation stacks
 * every non-empty GIF frame as a band of one tall raster, applying disposal and transparency. In
 * both, black in the work raster marks keyed pixels, and real black is raised to (1,1,1) where it
 * could be mistaken for a key. The work image is published under m_work.mutex, which
 * CapacityProblem also takes to read the size. CapacityProblem turns that size into a capacity
 * message, and CheckCapacity passes any message to `message`.
 */
#include "core/pictures/picture_preparation.h"

#include "device/transfer/thread_frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace varnel::logos {

namespace {

// Below this alpha a pixel counts as transparent: it is keyed.
constexpr int kOpaqueAlpha = 128;

// A source as 24-bit pixels in their own colours (a partly transparent pixel
// keeps its colour, it is not darkened), and which of them are transparent.
// `transparent` stays empty when no pixel is.
QImage colourCopy(const QImage &source, std::vector<bool> &transparent)
{
    // Cleared first, so an empty vector after return means the source has no transparent pixel.
    transparent.clear();
    if (!source.hasAlphaChannel())
        return source.convertToFormat(kWorkFormat);
    // ARGB32 is unpremultiplied, so a half-transparent pixel keeps its full colour instead of
    // being darkened toward black.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), kWorkFormat);
    // A failed allocation returns a null image, which the caller treats as failure.
    if (out.isNull() || argb.isNull())
        return {};
    const std::size_t width = std::size_t(argb.width());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        std::uint8_t *dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x, dst += 3) {
            // Bytes are written blue, green, red, the same order put and get use.
            dst[0] = std::uint8_t(qBlue(src[x]));
            dst[1] = std::uint8_t(qGreen(src[x]));
            dst[2] = std::uint8_t(qRed(src[x]));
            if (qAlpha(src[x]) < kOpaqueAlpha) {
                // The mask is allocated only at the first transparent pixel, so a fully opaque
                // image that has an alpha channel leaves it empty.
                if (transparent.empty())
                    transparent.assign(width * std::size_t(argb.height()), false);
                transparent[std::size_t(y) * width + std::size_t(x)] = true;
            }
        }
    }
    return out;
}

inline void put(std::uint8_t *p, QRgb c)
{
    p[0] = std::uint8_t(qBlue(c));
    p[1] = std::uint8_t(qGreen(c));
    p[2] = std::uint8_t(qRed(c));
}

inline QRgb get(const std::uint8_t *p)
{
    return qRgb(p[2], p[1], p[0]);
}

}  // namespace

// Weights 299, 587 and 114 in thousandths, with the remainder rounded half to even. For example,
// pure green 255 gives 149685, so 149 with remainder 685 rounds up to 150. Pure red gives 76245,
// which stays 76.
int Luminance(int r, int g, int b)
{
    const int sum = 299 * r + 587 * g + 114 * b;  // thousandths
    int q = sum / 1000;
    const int rest = sum % 1000;
    if (rest > 500 || (rest == 500 && (q % 2) == 1))
        ++q;
    return q;
}

bool TPicturePreparation::PrepareStill(const QImage &source)
{
    // kMaxSide matches the 16-bit size limit the loader enforces.
    if (source.isNull() || source.width() > kMaxSide || source.height() > kMaxSide)
        return false;
    std::vector<bool> transparent;
    QImage work = colourCopy(source, transparent);
    if (work.isNull())
        return false;
    QImage preview = work.copy();
    const bool alphaKeyed = !transparent.empty();
    const QRgb keyColour = qRgb(LumaKeyColor.red(), LumaKeyColor.green(), LumaKeyColor.blue());
    if (LLEVEL > 0 || alphaKeyed) {
        const std::size_t width = std::size_t(work.width());
        for (int y = 0; y < work.height(); ++y) {
            std::uint8_t *w = work.scanLine(y);
            std::uint8_t *p = preview.scanLine(y);
            for (int x = 0; x < work.width(); ++x, w += 3, p += 3) {
                // Keyed from the preview's own copy, so both rasters key the same pixels.
                const int lum = Luminance(p[2], p[1], p[0]);
                // LLUMTYPE 0 keys dark pixels and any other value keys bright ones. With LLEVEL
                // 16, luminance 10 is keyed in the first mode, and luminance 245 (255 − 245 = 10)
                // in the second.
                const bool lumaKeyed = LLEVEL > 0 && (LLUMTYPE == 0 ? lum < LLEVEL : 255 - lum < LLEVEL);
                const bool keyed = lumaKeyed || (alphaKeyed && transparent[std::size_t(y) * width + std::size_t(x)]);
                if (keyed) {
                    // A keyed pixel becomes black in the work raster and shows the key colour in
                    // the preview.
                    w[0] = w[1] = w[2] = 0;
                    put(p, keyColour);
                } else if (alphaKeyed && w[0] == 0 && w[1] == 0 && w[2] == 0) {
                    // Black is reserved for the transparent pixels, as in an animation.
                    w[0] = w[1] = w[2] = 1;
                }
            }
        }
    }
    {
        // The work image is swapped under the lock, so a concurrent CapacityProblem sees either
        // the old size or the new one.
        std::lock_guard lock(m_work.mutex);
        m_work.image = std::move(work);
    }
    m_preview = std::move(preview);
    // A still is one frame, which CapacityProblem uses as the frame count.
    m_frameCount = 1;
    m_alphaKeyed = alphaKeyed;
    return true;
}

std::optional<TPicturePreparation::AnimationResult> TPicturePreparation::PrepareAnimation(const Animation &gif, std::string *error)
{
    auto fail = [&](const char *why) -> std::optional<AnimationResult> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    std::vector<const GifFrame *> frames;
    for (const GifFrame &f : gif.frames)
        if (!f.empty())
            frames.push_back(&f);
    // Frames with no pixels are skipped entirely, so `n` counts drawn frames and can be smaller
    // than the GIF's frame count.
    const int n = int(frames.size());
    if (n == 0)
        return fail(kTextInvalidPicture);
    // Bands hold every frame at its offset.
    int W = 0, H = 0;
    // The band size is the bounding box of all frame rectangles taken from the origin, so every
    // frame fits at its own offset.
    for (const GifFrame *f : frames) {
        W = std::max(W, f->left + f->width);
        H = std::max(H, f->top + f->height);
    }
    if (W < 1 || H < 1 || W > kMaxSide || H > kMaxSide)
        return fail(kTextInvalidPicture);
    // Checked in 64 bits before the raster is created. For example, 200 × 100 over 50 frames needs
    // 3,000,000 bytes.
    if (std::int64_t(W) * H * n * 3 >= kLargestMemoryBytes)
        return fail(kTextExceedAnimated);  // never allocated

    QImage work(W, H * n, kWorkFormat);
    if (work.isNull())
        return fail(kTextInvalidPicture);
    // The fill leaves every area no frame draws on black, that is keyed.
    work.fill(Qt::black);  // areas no frame covers

    AnimationResult result;
    result.frameCount = n;
    // The delay is given in hundredths of a second, so 7 becomes 70 ms; the result is capped at
    // 65535. Only the first frame's delay is used.
    result.delayMs = std::min(frames.front()->delay * 10, 65535);
    for (const GifFrame *f : frames)
        if (f->transparentIndex >= 0)
            result.keyed = true;

    const std::ptrdiff_t stride = work.bytesPerLine();
    for (int i = 0; i < n; ++i) {
        const GifFrame &f = *frames[std::size_t(i)];
        const int d = f.disposal;
        const int band = i * H;
        const bool hasT = f.transparentIndex >= 0;
        const QRgb T = hasT ? f.palette[std::size_t(f.transparentIndex)] : 0;
        auto colourOf = [&](std::uint8_t index) -> QRgb {
            return index < f.palette.size() ? f.palette[index] : qRgb(0, 0, 0);
        };
        // The portion of the frame inside its band (frames are clipped to it).
        const int cols = std::min(f.width, W - f.left);
        const int rows = std::min(f.height, H - f.top);

        // The first frame, and any frame whose disposal is not 0 or 1, draws its rectangle from
        // scratch: background colour for disposal 2, its own colours otherwise. The rest of its
        // band stays black.
        if (i == 0 || (d != 0 && d != 1)) {
            for (int r = 0; r < rows; ++r) {
                std::uint8_t *q = work.scanLine(band + f.top + r) + std::ptrdiff_t(f.left) * 3;
                const std::uint8_t *src = f.indices.data() + std::size_t(r) * std::size_t(f.width);
                for (int c = 0; c < cols; ++c, q += 3)
                    put(q, d == 2 ? gif.background : colourOf(src[c]));
            }
        } else {
            // A later frame with disposal 0 or 1 starts as a copy of the whole previous band, then
            // the overlay below paints its opaque pixels on top.
            std::memcpy(work.scanLine(band), work.scanLine(band - H), std::size_t(stride) * std::size_t(H));
        }
        for (int r = 0; r < rows; ++r) {
            std::uint8_t *q = work.scanLine(band + f.top + r) + std::ptrdiff_t(f.left) * 3;
            const std::uint8_t *src = f.indices.data() + std::size_t(r) * std::size_t(f.width);
            for (int c = 0; c < cols; ++c, q += 3) {
                const bool transparent = hasT && src[c] == f.transparentIndex;
                const QRgb P = colourOf(src[c]);
                // Under disposal 2, a transparent pixel whose palette colour is the transparent
                // colour is forced to black, that is keyed.
                if (transparent && P == T && d == 2) {
                    put(q, qRgb(0, 0, 0));
                } else if (!transparent) {
                    // Black is reserved for transparency.
                    put(q, (P & 0xFFFFFF) == 0 ? qRgb(1, 1, 1) : P);
                }
                // A transparent pixel that shows the transparent colour, inherited or drawn, is
                // keyed to black.
                if (transparent && result.keyed && (get(q) & 0xFFFFFF) == (T & 0xFFFFFF))
                    put(q, qRgb(0, 0, 0));
            }
        }
    }
    {
        std::lock_guard lock(m_work.mutex);
        m_work.image = std::move(work);
    }
    // An animation has no preview raster; only PrepareStill produces one.
    m_preview = QImage();
    m_frameCount = n;
    m_alphaKeyed = false;
    // The capacity outcome only posts a message through `message`; the result is returned whatever
    // it says.
    CheckCapacity(MemoryKind::AnimatedLogo);  // messages only
    return result;
}

std::string TPicturePreparation::CapacityProblem(MemoryKind kind) const
{
    std::int64_t w = 0, h = 0;
    {
        std::lock_guard lock(m_work.mutex);
        w = m_work.image.width();
        h = m_work.image.height();
    }
    // An empty work image gives no problem; CheckCapacity rejects that case separately.
    if (w < 1 || h < 1)
        return {};
    if (kind == MemoryKind::AnimatedLogo) {
        const std::int64_t n = m_frameCount;
        // The frame count passed on is capped at 65535. For example, width 384 with a frame height
        // of 100 gives 100 units, so 7281 / 100 = 72 frames fit; 80 frames would exceed capacity.
        const std::int64_t fh = FrameHeightOf(int(h), int(std::min<std::int64_t>(n, 65535)));
        const std::int64_t units = (w * fh + 383) / 384;
        const std::int64_t capacity = 7281 / units;
        if (capacity < n)
            return kTextExceedAnimated;
        // Even when the frames fit, 256 or more of them gives the frame-count message.
        if (n >= 256)
            return kTextExceedFrames;
        return {};
    }
    // For example, 640 × 480 × 3 = 921600 bytes divides to 14, plus 1 gives 15 blocks. That
    // exceeds 12 for a still logo but fits the 95 allowed for a frame.
    const std::int64_t blocks = w * h * 3 / 65536 + 1;
    if (kind == MemoryKind::StillLogo && blocks > 12)
        return kTextExceedLogo;
    if (kind == MemoryKind::Frame && blocks > 95)
        return kTextExceedFrame;
    return {};
}

bool TPicturePreparation::CheckCapacity(MemoryKind kind)
{
    {
        std::lock_guard lock(m_work.mutex);
        // An empty work image returns false without posting any message.
        if (m_work.image.width() < 1 || m_work.image.height() < 1)
            return false;
    }
    const std::string problem = CapacityProblem(kind);
    if (!problem.empty()) {
        // Only a failed check posts a message; success is silent.
        message(problem);
        return false;
    }
    return true;
}

}  // namespace varnel::logos
