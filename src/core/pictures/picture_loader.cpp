/*
 * Turns picture file bytes into either a still QImage or a decoded GIF Animation, choosing the
 * decoder from the file name's lower-case extension. LoadPictureFile reads the file and hands the
 * bytes to LoadPictureBytes. That function dispatches to DecodeGif (giflib), DecodeJpeg (libjpeg),
 * DecodeWithQt for other Qt formats, and DecodeBmp for everything else, including unknown
 * extensions. Each decoder checks the picture's dimensions against kMaxSide and
 * kLargestMemoryBytes before it allocates pixels where the header allows, and leaves `out`
 * untouched on failure. Every failure fills the error string with "Invalid picture" or a size
 * message.
 */
#include "core/pictures/picture_loader.h"

#include "device/transfer/thread_frame.h"  // kLargestMemoryBytes

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>

namespace varnel::logos {

namespace {

constexpr const char *kTextTooLargeStill = "Picture exceed frame size";

// A still larger than the largest memory is refused before it is decoded.
bool stillSizeAcceptable(std::int64_t w, std::int64_t h, std::string &error)
{
    // An impossible size gives the generic message. Only a size that is valid but over capacity
    // gets the specific one.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        error = kTextInvalidPicture;
        return false;
    }
    // The product is computed in 64 bits, so even 65535 × 65535 × 3, about 1.3e10, does not
    // overflow.
    if (w * h * 3 >= kLargestMemoryBytes) {
        error = kTextTooLargeStill;
        return false;
    }
    return true;
}

// --- JPEG -------------------------------------------------------------------

struct JpegError {
    // The library gets a pointer to `mgr`, the first member, so jpegErrorExit can cast
    // `cinfo->err` back to the whole struct to find `jump`.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr cinfo)
{
    // Replaces libjpeg's default error exit so that a fatal decode error returns to the setjmp in
    // decodeJpegInto instead of ending the process.
    std::longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

// Discards libjpeg's messages instead of printing them.
void jpegSilence(j_common_ptr, int) {}

// Only plain data lives across the setjmp; the rows go straight into `out`.
bool decodeJpegInto(const unsigned char *data, unsigned long size, QImage *out, int *status)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    // A fatal libjpeg error lands here through longjmp. The struct is destroyed and the call fails
    // with `status` left at its prior value, so the caller reports "Invalid picture".
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The header's size is checked before jpeg_start_decompress allocates anything for the pixel
    // rows.
    const std::int64_t w = cinfo.image_width, h = cinfo.image_height;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A status of 2 tells DecodeJpeg to report the over-capacity message instead of "Invalid
    // picture".
    if (w * h * 3 >= kLargestMemoryBytes) {
        *status = 2;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Output in JCS_RGB must give 3 components at the header's size, or the rows would not fit the
    // RGB888 image rows they are written into.
    if (cinfo.output_components != 3 || cinfo.output_width != JDIMENSION(w) || cinfo.output_height != JDIMENSION(h)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    *out = QImage(int(w), int(h), QImage::Format_RGB888);
    if (out->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each row is decoded straight into the QImage scan line. RGB888 stores bytes in the same
        // R, G, B order libjpeg writes.
        JSAMPROW row = out->scanLine(int(cinfo.output_scanline));
        // A call that returns no row leaves output_scanline short of the height, which the
        // truncation test below catches.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
    }
    // A truncated file decodes the missing rows as grey with a warning; refuse it.
    const bool truncated = cinfo.output_scanline < cinfo.output_height || err.mgr.num_warnings > 0;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return !truncated;
}

// --- GIF --------------------------------------------------------------------

struct GifSource {
    // Points into the caller's byte array, which must stay alive until DGifCloseFile. `pos` is the
    // read offset.
    const QByteArray *bytes;
    qsizetype pos = 0;
};

// The giflib input callback copies at most `len` bytes from the current offset and returns 0 once
// the array is used up.
int gifRead(GifFileType *gif, GifByteType *buf, int len)
{
    auto *src = static_cast<GifSource *>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(len, src->bytes->size() - src->pos);
    if (n <= 0)
        return 0;
    std::memcpy(buf, src->bytes->constData() + src->pos, std::size_t(n));
    src->pos += n;
    return int(n);
}

// A missing or empty colour map gives an empty vector, so later palette lookups see no entries.
std::vector<QRgb> paletteOf(const ColorMapObject *map)
{
    std::vector<QRgb> out;
    if (!map || !map->Colors || map->ColorCount <= 0)
        return out;
    out.reserve(std::size_t(map->ColorCount));
    for (int i = 0; i < map->ColorCount; ++i)
        out.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return out;
}

bool readGif(GifFileType *gif, Animation &out, std::string &error)
{
    // The background is set only when its index falls inside the global palette; otherwise the
    // default black stays.
    out.screenWidth = gif->SWidth;
    out.screenHeight = gif->SHeight;
    const std::vector<QRgb> global = paletteOf(gif->SColorMap);
    if (gif->SBackGroundColor >= 0 && std::size_t(gif->SBackGroundColor) < global.size())
        out.background = global[std::size_t(gif->SBackGroundColor)];

    // Holds the graphic control extension read since the last image. It applies to the next image
    // only and is reset after it.
    GraphicsControlBlock pending{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::int64_t pixels = 0;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return false;
            // The block must carry at least the 4 bytes of a graphic control extension before
            // DGifExtensionToGCB parses it.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                DGifExtensionToGCB(ext[0], ext + 1, &pending);
            // Every sub-block of the extension must be drained before the next record type can be
            // read.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return false;
            }
            continue;
        }
        // Any record other than an extension, image or terminator fails the whole file.
        if (type != IMAGE_DESC_RECORD_TYPE)
            return false;
        if (int(out.frames.size()) >= kMaxGifFrames)
            return false;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return false;
        GifFrame f;
        const GifImageDesc &d = gif->Image;
        f.left = d.Left;
        f.top = d.Top;
        f.width = d.Width;
        f.height = d.Height;
        // Checks that every frame fits the 16-bit coordinate range, including its offset. For
        // example, left 65000 with width 600 is refused.
        if (f.width < 0 || f.height < 0 || f.width > kMaxSide || f.height > kMaxSide || f.left + f.width > kMaxSide ||
            f.top + f.height > kMaxSide)
            return false;
        const std::int64_t area = std::int64_t(f.width) * f.height;
        // `pixels` accumulates over all frames, so many small frames can still exceed
        // kMaxGifPixels even when each one passes the per-frame check. Only these two limits set a
        // message; other failures leave `error` empty.
        pixels += area;
        if (area * 3 >= kLargestMemoryBytes || pixels > kMaxGifPixels) {
            error = "Picture exceed animated logo size";
            return false;
        }
        // A frame without its own colour table copies the global one.
        f.palette = d.ColorMap ? paletteOf(d.ColorMap) : global;
        f.disposal = pending.DisposalMode;
        f.delay = pending.DelayTime;
        // A transparent index outside the palette is dropped, so transparentIndex stays -1.
        if (pending.TransparentColor >= 0 && std::size_t(pending.TransparentColor) < f.palette.size())
            f.transparentIndex = pending.TransparentColor;
        pending = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        if (area > 0) {
            f.indices.resize(std::size_t(area));
            // Interlaced frames arrive in four passes.
            std::vector<int> order;
            order.reserve(std::size_t(f.height));
            if (d.Interlace) {
                // Rows are read in interlace pass order: 0, 8, 16…, then 4, 12…, then 2, 6…, then
                // the odd rows. For a height of 5 the order is 0, 4, 2, 1, 3.
                static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int p = 0; p < 4; ++p)
                    for (int y = start[p]; y < f.height; y += step[p])
                        order.push_back(y);
            } else {
                for (int y = 0; y < f.height; ++y)
                    order.push_back(y);
            }
            for (int y : order)
                if (DGifGetLine(gif, f.indices.data() + std::size_t(y) * std::size_t(f.width), f.width) == GIF_ERROR)
                    return false;
        } else {
            // A frame without pixels still carries its (empty) data blocks.
            GifByteType *code = nullptr;
            int codeSize = 0;
            // The LZW data still has to be consumed block by block, or the next record type would
            // be read from the middle of it.
            if (DGifGetCode(gif, &codeSize, &code) == GIF_ERROR)
                return false;
            while (code)
                if (DGifGetCodeNext(gif, &code) == GIF_ERROR)
                    return false;
        }
        out.frames.push_back(std::move(f));
    }
    // A file with a terminator but no image fails.
    return !out.frames.empty();
}

// Qt's reader accepts a bitmap whose pixel rows stop short; an uncompressed one
// must hold all of them.
bool bmpRowsComplete(const QByteArray &bytes)
{
    // Little-endian reads with no bounds check of their own. The size tests below guard every
    // offset they use.
    auto u16 = [&](int at) { return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8; };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    // 26 bytes cover the 12-byte core header. The 40-byte form needs 34, which is checked below.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::int64_t offset = u32(10);
    const std::uint32_t header = u32(14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bpp = 0, compression = 0;
    if (header == 12) {
        // The core header stores width and height as signed 16-bit values; the longer headers use
        // 32 bits at the same offset.
        width = std::int16_t(u16(18));
        height = std::int16_t(u16(20));
        bpp = u16(24);
    } else if (header >= 40 && bytes.size() >= 34) {
        width = std::int32_t(u32(18));
        height = std::int32_t(u32(22));
        bpp = u16(28);
        compression = u32(30);
    } else {
        return false;
    }
    // Compression 0, 3 and 6 are the uncompressed layouts (plain and bit fields), whose row size
    // is known in advance.
    if (compression != 0 && compression != 3 && compression != 6)
        return true;  // run-length coded: the reader checks it
    // Rows are padded to 4 bytes. For example, width 10 at 24 bpp gives (240 + 31) / 32 = 8 words,
    // which is 32 bytes. A negative height (top-down rows) is taken by its absolute value.
    const std::int64_t stride = ((std::abs(width) * bpp + 31) / 32) * 4;
    return bytes.size() >= offset + stride * std::abs(height);
}

std::string lowerSuffix(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower().toStdString();
}

// Formats this file decodes itself, or that are bitmaps by another name.
bool ownDecoder(const QByteArray &suffix)
{
    // "bmp" and "dib" are here so qtReads never routes them to DecodeWithQt; they fall through to
    // DecodeBmp instead.
    return suffix == "gif" || suffix == "jpg" || suffix == "jpeg" || suffix == "bmp" || suffix == "dib";
}

// A still format Qt has a reader for, by its lower-case suffix.
bool qtReads(const QByteArray &suffix)
{
    // An empty suffix is rejected first, so a file without an extension goes to the BMP decoder.
    return !suffix.isEmpty() && !ownDecoder(suffix) && QImageReader::supportedImageFormats().contains(suffix);
}

}  // namespace

bool DecodeJpeg(const QByteArray &bytes, QImage &out, std::string &error)
{
    int status = 0;
    QImage img;
    if (bytes.isEmpty() ||
        !decodeJpegInto(reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()), &img, &status)) {
        // Only decodeJpegInto's over-capacity path sets status 2; every other failure, including
        // empty input, is "Invalid picture".
        error = status == 2 ? kTextTooLargeStill : kTextInvalidPicture;
        return false;
    }
    out = std::move(img);
    return true;
}

bool DecodeBmp(const QByteArray &bytes, QImage &out, std::string &error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);  // a JPEG named .bmp is not a bitmap
    // This reads only the header. The size is validated, and the row count checked, before read()
    // allocates the pixels.
    const QSize size = reader.size();
    if (!size.isValid()) {
        error = kTextInvalidPicture;
        return false;
    }
    if (!stillSizeAcceptable(size.width(), size.height(), error))
        return false;
    if (!bmpRowsComplete(bytes)) {
        error = kTextInvalidPicture;
        return false;
    }
    QImage img;
    // The decoded size must equal the header size checked above, so the capacity check cannot be
    // bypassed.
    if (!reader.read(&img) || img.isNull() || img.size() != size) {
        error = kTextInvalidPicture;
        return false;
    }
    out = std::move(img);
    return true;
}

bool DecodeWithQt(const QByteArray &bytes, const QByteArray &format, QImage &out, std::string &error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);  // a BMP named .png is not a PNG
    // The size from the header when the format tells it; the reader's own
    // allocation limit guards the others.
    const QSize size = reader.size();
    if (size.isValid() && !stillSizeAcceptable(size.width(), size.height(), error))
        return false;
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        error = kTextInvalidPicture;
        return false;
    }
    if (!stillSizeAcceptable(img.width(), img.height(), error))
        return false;
    out = std::move(img);
    return true;
}

QStringList AcceptedPictureSuffixes()
{
    // The four own-decoder suffixes always appear, even when Qt has no plug-in for them. "dib" is
    // not listed.
    QStringList out{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"), QStringLiteral("jpg")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        // Duplicates that differ only in case collapse here, since suffixes are lower-cased first.
        if (qtReads(suffix.toLatin1()) && !out.contains(suffix))
            out << suffix;
    }
    out.sort();
    return out;
}

bool DecodeGif(const QByteArray &bytes, Animation &out, std::string &error)
{
    // `src` and `bytes` outlive the giflib handle, which is closed before this function returns.
    GifSource src{&bytes};
    int err = 0;
    GifFileType *gif = DGifOpen(&src, gifRead, &err);
    if (!gif) {
        error = kTextInvalidPicture;
        return false;
    }
    Animation anim;
    std::string why;
    const bool ok = readGif(gif, anim, why);
    // The handle is closed whether or not reading succeeded.
    DGifCloseFile(gif, &err);
    if (!ok) {
        // An empty `why` means a structural failure, so it becomes "Invalid picture"; otherwise
        // the size message passes through.
        error = why.empty() ? kTextInvalidPicture : why;
        return false;
    }
    out = std::move(anim);
    return true;
}

LoadedPicture LoadPictureBytes(const QByteArray &bytes, const QString &fileName)
{
    LoadedPicture p;
    const std::string ext = lowerSuffix(fileName);
    if (ext == "gif") {
        p.kind = SourceKind::Animation;
        // Only GIF sets the kind to Animation; every other path fills `still` and leaves the kind
        // as Still.
        p.ok = DecodeGif(bytes, p.animation, p.error);
    } else if (ext == "jpg" || ext == "jpeg") {
        p.ok = DecodeJpeg(bytes, p.still, p.error);
    } else if (qtReads(QByteArray::fromStdString(ext))) {
        p.ok = DecodeWithQt(bytes, QByteArray::fromStdString(ext), p.still, p.error);
    } else {
        p.ok = DecodeBmp(bytes, p.still, p.error);
    }
    return p;
}

LoadedPicture LoadPictureFile(const QString &path)
{
    QFile file(path);
    // Larger than any picture the memories hold, by far: not read at all.
    constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        LoadedPicture p;
        p.error = kTextInvalidPicture;
        return p;
    }
    return LoadPictureBytes(file.readAll(), path);
}

bool SaveBmp(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "bmp");
    // The image is converted to RGB888 first, so the file is always 24-bit whatever the source
    // format.
    return writer.write(image.convertToFormat(QImage::Format_RGB888));
}

}  // namespace varnel::logos
