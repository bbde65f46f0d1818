// Plain JPEGs decoded straight by libjpeg must give exactly what Qt's reader
// gives for the same bytes; everything that is not plain goes to Qt's reader.
#include "common/core/jpegdecode.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"
#include "support/qtpictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDirIterator>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

using testing_support::qtReads;

namespace {

constexpr int MaxSide = 4096;

// A picture with detail in every channel, so that colour conversion,
// upsampling and the inverse DCT all show in the pixels.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * x + y * 7) & 0xff, (y * 53 ^ x * 3) & 0xff));
    }
    return image;
}

QByteArray jpegOf(const QImage& image, int quality, bool progressive = false, bool optimized = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(optimized);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

TEST(PlainJpeg, EveryShippedJpegDecodesAsQtDecodesIt)
{
    int seen = 0;
    QDirIterator files(testing_support::sourceDataDir(), {QStringLiteral("*.jpg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        const auto direct = common::decodePlainJpeg(bytes, MaxSide);
        ASSERT_TRUE(direct) << "a shipped picture is plain: " << path.toStdString();
        const QImage qt = qtReads(bytes, "jpg");
        EXPECT_EQ(direct->format(), qt.format()) << path.toStdString();
        EXPECT_EQ(*direct, qt) << path.toStdString();
        EXPECT_EQ(*common::readImage(path), qt) << path.toStdString();
        ++seen;
    }
    EXPECT_GT(seen, 0) << "the shipped trees hold JPEG pictures";
}

TEST(PlainJpeg, MadeUpJpegsOfEveryKindDecodeAsQtDecodesThem)
{
    struct Case {
        const char* name;
        QSize size;
        int quality;
        bool progressive;
        bool optimized;
    };
    const Case cases[] = {
        {"one pixel", {1, 1}, 90, false, false},
        {"odd size, partial blocks", {33, 17}, 75, false, false},
        {"wide", {200, 50}, 50, false, true},
        {"low quality", {32, 32}, 5, false, false},
        {"best quality", {32, 32}, 100, false, false},
        {"progressive", {64, 40}, 80, true, false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = jpegOf(pattern(c.size.width(), c.size.height()), c.quality, c.progressive, c.optimized);
        const auto direct = common::decodePlainJpeg(bytes, MaxSide);
        ASSERT_TRUE(direct) << c.name;
        EXPECT_EQ(*direct, qtReads(bytes, "jpg")) << c.name;
    }
}

TEST(PlainJpeg, WhatIsNotPlainIsLeftToQtAndReadsAsBefore)
{
    const QByteArray good = jpegOf(pattern(40, 24), 85);

    QImage grey = pattern(40, 24).convertToFormat(QImage::Format_Grayscale8);
    QImage profiled = pattern(40, 24);
    profiled.setColorSpace(QColorSpace::SRgb); // written as an ICC profile block
    QByteArray truncated = good.left(good.size() * 2 / 3);
    QByteArray damaged = good;
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i)
        damaged[i] = char(0xff);
    QByteArray noEnd = good;
    noEnd.chop(2); // every line there, the end marker missing

    struct Case {
        const char* name;
        QByteArray bytes;
        int maxSide;
    };
    const Case cases[] = {
        {"grey", jpegOf(grey, 85), MaxSide},
        {"colour profile", jpegOf(profiled, 85), MaxSide},
        {"truncated", truncated, MaxSide},
        {"damaged in the middle", damaged, MaxSide},
        {"end marker missing", noEnd, MaxSide},
        {"header only", good.left(20), MaxSide},
        {"not a JPEG", QByteArray("GIF89a but not really"), MaxSide},
        {"empty", QByteArray(), MaxSide},
        {"larger than allowed", good, 39},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(common::decodePlainJpeg(c.bytes, c.maxSide)) << c.name;
        // Through the program's reader it reads as Qt's reader reads it:
        // a picture where Qt gives one (damaged data shows what could be
        // decoded), nothing where Qt gives nothing.
        if (c.maxSide != MaxSide)
            continue;
        testing_support::expectReadAsQtReads(c.bytes, "jpg", c.name);
    }
    // The plain bytes themselves are taken.
    EXPECT_TRUE(common::decodePlainJpeg(good, MaxSide));
}

} // namespace
