// varnel-picture given files no camera or editor wrote: truncated or garbled
// BMP, JPEG and GIF files, and a BMP header claiming 100 000 x 100 000 pixels.
// Each is refused with a message naming the file, a usage exit status (2), no
// crash and no giant allocation (the program runs under a memory limit, or
// under AddressSanitizer, which aborts on one).
#include "core/pictures/picture_fixtures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Chooses whether the child gets an address-space limit below; under AddressSanitizer no limit is
// set, since the sanitizer already aborts on a giant allocation and its shadow memory needs far
// more than 1 GiB of address space.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Produces reproducible noise from a linear congruential generator, so a seed always gives the
// same bytes and a failing case can be rerun exactly; each case uses its own seed so the files
// differ.
QByteArray garbled(qsizetype size, quint32 seed)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        // The quint32 arithmetic wraps modulo 2^32, which is the generator's modulus.
        seed = seed * 1664525u + 1013904223u;
        // Keeps the top byte of the state, because the low bits of such a generator repeat with
        // short periods.
        b[i] = char(seed >> 24);
    }
    return b;
}

QImage sample()
{
    // A 64 x 48 gradient; x * 4 reaches 252 and y * 5 reaches 235, so every channel stays within
    // 0..255.
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return img;
}

QByteArray hugeBmpHeader()
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, where the width sits at
    // offset 18 and the height at 22.
    QByteArray b = varnel::logos::test::makeBmp(sample()).left(54);
    // Writes `v` little-endian, the byte order of BMP header fields.
    auto put32 = [&b](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(18, 100000);
    put32(22, 100000);
    // The 4096 bytes after the header are far short of the 10^10 pixels it claims, so a decoder
    // that trusted the header would have to allocate tens of gigabytes.
    return b + garbled(4096, 3);
}

QByteArray smallGif()
{
    using varnel::logos::test::GifFrameSpec;
    GifFrameSpec f;
    f.width = 16;
    f.height = 8;
    // All 128 pixels use palette index 1, the red entry.
    f.indices.assign(16 * 8, 1);
    return varnel::logos::test::makeGif(16, 8, {qRgb(0, 0, 0), qRgb(255, 0, 0)}, 0, {f});
}

struct Case {
    const char *name;
    const char *fileName;
    QByteArray bytes;
    const char *target;
};

}  // namespace

TEST(HostileFilesTest, EveryBadFileIsRefusedCleanly)
{
    const QByteArray bmp = varnel::logos::test::makeBmp(sample());
    const QByteArray jpeg = varnel::logos::test::makeJpeg(sample());
    const QByteArray gif = smallGif();
    // The garbled cases start with their format's signature ("BM", the JPEG start marker,
    // "GIF89a") so that the file reaches the decoder instead of being rejected on its first bytes.
    const Case cases[] = {
        {"truncated BMP", "cut.bmp", bmp.left(bmp.size() / 2), "--logo"},
        {"BMP header only", "header.bmp", bmp.left(54), "--logo"},
        {"BMP claiming 100000 x 100000", "huge.bmp", hugeBmpHeader(), "--frame"},
        {"garbled BMP", "noise.bmp", "BM" + garbled(20000, 1), "--logo"},
        {"truncated JPEG", "cut.jpg", jpeg.left(jpeg.size() / 3), "--logo"},
        {"garbled JPEG", "noise.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + garbled(20000, 2), "--logo"},
        {"truncated GIF", "cut.gif", gif.left(gif.size() / 2), "--animated"},
        {"garbled GIF", "noise.gif", "GIF89a" + garbled(20000, 4), "--animated"},
        {"empty file", "empty.bmp", QByteArray(), "--logo"},
    };
    // Removed with its files when the test ends.
    QTemporaryDir dir;
    for (const Case &c : cases) {
        // Names the case in any failure message inside the loop.
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();

        QProcess tool;
        if (!kSanitized) {
            // A giant allocation fails instead of succeeding lazily.
            tool.setChildProcessModifier([] {
                // 1 << 30 is 1 GiB, used as both the soft and the hard limit so the child cannot
                // raise it; a 100000 x 100000 picture at 4 bytes per pixel would need about 40 GB.
                const rlimit limit{1LL << 30, 1LL << 30};
                ::setrlimit(RLIMIT_AS, &limit);
            });
        }
        // When "no device" appears in the message, the tool got past the picture to the
        // connection, so the picture has to be refused before then.
        QStringList args{QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--wait"),
                         QStringLiteral("1"), QStringLiteral("send"), path, QString::fromLatin1(c.target)};
        // Every target except --animated takes a trailing number.
        if (args.last() != QLatin1String("--animated"))
            args << QStringLiteral("1");  // the memory number
        tool.start(QStringLiteral(VARNEL_PICTURE_PATH), args);
        // The 30 s bound makes a hang fail the case instead of blocking the run.
        ASSERT_TRUE(tool.waitForFinished(30000));
        // A segfault or a sanitizer abort gives CrashExit.
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << "crashed";
        EXPECT_EQ(tool.exitCode(), 2);
        const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
        // The refusal must name the very path written above.
        EXPECT_TRUE(message.contains(path)) << qPrintable(message);
        EXPECT_FALSE(message.contains(QLatin1String("no device"))) << "the picture was not refused";
    }
}
