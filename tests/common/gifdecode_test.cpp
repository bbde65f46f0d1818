// Plain GIFs decoded straight by giflib must give exactly what Qt's reader
// gives for the same bytes; everything that is not plain goes to Qt's reader.
#include "common/core/gifdecode.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"
#include "support/qtpictures.h"

#include <QDirIterator>
#include <QFile>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <vector>

using testing_support::qtReads;

namespace {

constexpr int MaxSide = 4096;

// One frame of a made-up GIF: its place on the screen, its own colour map
// (when localBits > 0) and its control block.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int localBits = 0;
    bool control = false;
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    bool interlaced = false;
    // Pixels take the indexes 0 .. indexes-1 in a pattern that puts every
    // index next to different ones; 0 means the colour map's size.
    int indexes = 0;
};

struct Gif {
    int screenWidth = 0;
    int screenHeight = 0;
    int globalBits = 0; // 0: no global colour map
    bool gif87 = false;
    bool comment = false; // a comment block before the first frame
    std::vector<Frame> frames;
};

// A colour map whose colours differ in every channel, so a wrong index or a
// swapped channel shows; seed makes a local map differ from the global one.
ColorMapObject* colourMap(int bits, int seed)
{
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < map->ColorCount; ++i) {
        map->Colors[i].Red = GifByteType(i * 37 + seed);
        map->Colors[i].Green = GifByteType(255 - i * 11 - seed);
        map->Colors[i].Blue = GifByteType(i * 101 + 7 * seed);
    }
    return map;
}

int appendBytes(GifFileType* file, const GifByteType* data, int count)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), count);
    return count;
}

// Rows in the order they are stored: the four passes when interlaced.
std::vector<int> storedRows(int height, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : passes) {
        for (int y = pass[0]; y < height; y += pass[1])
            rows.push_back(y);
    }
    return rows;
}

// Encodes the description with giflib's encoder.
QByteArray gifOf(const Gif& gif)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* file = EGifOpen(&bytes, appendBytes, &error);
    EXPECT_TRUE(file) << error;
    if (!file)
        return bytes;
    EGifSetGifVersion(file, !gif.gif87);
    ColorMapObject* global = gif.globalBits > 0 ? colourMap(gif.globalBits, 0) : nullptr;
    EXPECT_EQ(EGifPutScreenDesc(file, gif.screenWidth, gif.screenHeight, 8, 0, global), GIF_OK);
    if (gif.comment) {
        EXPECT_EQ(EGifPutComment(file, "made by a test"), GIF_OK);
    }
    int seed = 1;
    for (const Frame& frame : gif.frames) {
        if (frame.control) {
            GraphicsControlBlock control{};
            control.DisposalMode = frame.disposal;
            control.TransparentColor = frame.transparent;
            GifByteType block[4];
            const size_t length = EGifGCBToExtension(&control, block);
            EXPECT_EQ(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), block), GIF_OK);
        }
        ColorMapObject* local = frame.localBits > 0 ? colourMap(frame.localBits, seed++ * 13) : nullptr;
        const int count = local ? local->ColorCount : global ? global->ColorCount : 2;
        const int indexes = frame.indexes > 0 ? frame.indexes : count;
        EXPECT_EQ(EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local),
                  GIF_OK);
        std::vector<GifPixelType> line(size_t(frame.width));
        for (const int y : storedRows(frame.height, frame.interlaced)) {
            for (int x = 0; x < frame.width; ++x)
                line[size_t(x)] = GifPixelType((x * 3 + y * 5 + x * y) % indexes);
            EXPECT_EQ(EGifPutLine(file, line.data(), frame.width), GIF_OK);
        }
        GifFreeMapObject(local);
    }
    EXPECT_EQ(EGifCloseFile(file, &error), GIF_OK) << error;
    GifFreeMapObject(global);
    return bytes;
}

// One whole-screen frame under a global map of the given size.
Gif plain(int width, int height, int bits, bool control = false, int transparent = NO_TRANSPARENT_COLOR)
{
    Gif gif{width, height, bits, false, false, {}};
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.control = control;
    frame.transparent = transparent;
    gif.frames.push_back(frame);
    return gif;
}

TEST(PlainGif, EveryShippedGifDecodesAsQtDecodesIt)
{
    int seen = 0;
    int transparent = 0;
    QDirIterator files(testing_support::sourceDataDir(), {QStringLiteral("*.gif")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        const auto direct = common::decodePlainGif(bytes, MaxSide);
        ASSERT_TRUE(direct) << "a shipped picture is plain: " << path.toStdString();
        const QImage qt = qtReads(bytes, "gif");
        ASSERT_FALSE(qt.isNull()) << path.toStdString();
        EXPECT_EQ(direct->format(), qt.format()) << path.toStdString();
        EXPECT_EQ(*direct, qt) << path.toStdString();
        EXPECT_EQ(*common::readImage(path), qt) << path.toStdString();
        transparent += qt.format() == QImage::Format_ARGB32;
        ++seen;
    }
    EXPECT_GT(seen, 0) << "the shipped trees hold GIF pictures";
    EXPECT_GT(transparent, 0) << "some shipped GIFs have a transparent index";
}

TEST(PlainGif, MadeUpGifsOfEveryKindDecodeAsQtDecodesThem)
{
    Gif local = plain(9, 7, 0);
    local.frames[0].localBits = 3;
    Gif bothMaps = plain(9, 7, 4, true, 2);
    bothMaps.frames[0].localBits = 2; // the frame's own map wins
    Gif interlaced = plain(13, 19, 4, true, 5);
    interlaced.frames[0].interlaced = true;
    Gif interlacedFive = plain(5, 5, 3); // each pass holds one row or two
    interlacedFive.frames[0].interlaced = true;
    Gif old = plain(6, 4, 2);
    old.gif87 = true;
    Gif disposeToBackground = plain(8, 8, 4, true, 0);
    disposeToBackground.frames[0].disposal = DISPOSE_BACKGROUND;
    Gif unusedTransparent = plain(8, 8, 4, true, 15);
    unusedTransparent.frames[0].indexes = 4; // pixels never take index 15

    struct Case {
        const char* name;
        Gif gif;
        QImage::Format format;
    };
    const Case cases[] = {
        {"no control block", plain(32, 32, 4), QImage::Format_RGB32},
        {"control block without transparency", plain(32, 32, 4, true), QImage::Format_RGB32},
        {"transparent index 0", plain(32, 32, 4, true, 0), QImage::Format_ARGB32},
        {"transparent index in the middle", plain(32, 32, 5, true, 17), QImage::Format_ARGB32},
        {"transparent last index of a full map", plain(20, 20, 8, true, 255), QImage::Format_ARGB32},
        {"two colours", plain(10, 10, 1, true, 1), QImage::Format_ARGB32},
        {"local colour map only", local, QImage::Format_RGB32},
        {"local map over the global one", bothMaps, QImage::Format_ARGB32},
        {"interlaced", interlaced, QImage::Format_ARGB32},
        {"interlaced, five rows", interlacedFive, QImage::Format_RGB32},
        {"one pixel", plain(1, 1, 1), QImage::Format_RGB32},
        {"one transparent pixel", plain(1, 1, 1, true, 0), QImage::Format_ARGB32},
        {"odd size", plain(33, 17, 4, true, 3), QImage::Format_ARGB32},
        {"wide", plain(300, 2, 8), QImage::Format_RGB32},
        {"large enough to fill the code table", plain(200, 150, 8, true, 7), QImage::Format_ARGB32},
        {"GIF87a", old, QImage::Format_RGB32},
        {"disposal to background", disposeToBackground, QImage::Format_ARGB32},
        {"transparent index no pixel uses", unusedTransparent, QImage::Format_ARGB32},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = gifOf(c.gif);
        const auto direct = common::decodePlainGif(bytes, MaxSide);
        ASSERT_TRUE(direct) << c.name;
        const QImage qt = qtReads(bytes, "gif");
        EXPECT_EQ(qt.format(), c.format) << c.name;
        EXPECT_EQ(direct->format(), qt.format()) << c.name;
        EXPECT_EQ(*direct, qt) << c.name;
    }
}

TEST(PlainGif, WhatIsNotPlainIsLeftToQtAndReadsAsBefore)
{
    const QByteArray good = gifOf(plain(24, 16, 4, true, 3));

    Gif offset = plain(24, 16, 4, true, 3);
    offset.frames[0].left = 4;
    offset.frames[0].width = 20;
    Gif smaller = plain(24, 16, 4);
    smaller.frames[0].height = 10;
    Gif animated = plain(24, 16, 4, true, 3);
    animated.frames.push_back(animated.frames[0]);
    animated.frames[1].left = 2;
    animated.frames[1].width = 8;
    Gif twoWhole = plain(24, 16, 4);
    twoWhole.frames.push_back(twoWhole.frames[0]);
    twoWhole.frames[1].localBits = 2;
    Gif commented = plain(24, 16, 4);
    commented.comment = true;
    // giflib's encoder insists on a colour map: write one, then take it out
    // of the header (its flag and size bits) and the bytes.
    QByteArray noMap = gifOf(plain(24, 16, 4));
    noMap[10] = char(uchar(noMap[10]) & 0x70);
    noMap.remove(13, 3 * 16);
    Gif outsideMap = plain(24, 16, 1);
    outsideMap.frames[0].indexes = 4; // a two-colour map, pixels up to 3
    Gif transparentOutside = plain(24, 16, 1, true, 3);
    Gif interlacedThree = plain(24, 3, 4);
    interlacedThree.frames[0].interlaced = true;
    Gif interlacedFour = plain(24, 4, 4, true, 3);
    interlacedFour.frames[0].interlaced = true;

    QByteArray truncated = good.left(good.size() * 2 / 3);
    QByteArray noTrailer = good;
    noTrailer.chop(1); // the whole frame there, the end marker missing
    QByteArray damaged = good;
    // The frame's data starts after the header (13), the global map (48),
    // the control block (8) and the frame's descriptor (10) and its code
    // size byte and first block length; codes of all ones name table
    // entries that do not exist yet.
    for (qsizetype i = 13 + 48 + 8 + 10 + 2 + 2; i < 13 + 48 + 8 + 10 + 2 + 12; ++i)
        damaged[i] = char(0xff);

    struct Case {
        const char* name;
        QByteArray bytes;
        int maxSide;
    };
    const Case cases[] = {
        {"frame beside the screen's edge", gifOf(offset), MaxSide},
        {"frame shorter than the screen", gifOf(smaller), MaxSide},
        {"animated", gifOf(animated), MaxSide},
        {"two whole frames", gifOf(twoWhole), MaxSide},
        {"comment block", gifOf(commented), MaxSide},
        {"no colour map", noMap, MaxSide},
        {"interlaced, three rows", gifOf(interlacedThree), MaxSide},
        {"interlaced, four rows", gifOf(interlacedFour), MaxSide},
        {"pixels outside the colour map", gifOf(outsideMap), MaxSide},
        {"transparent index outside the colour map", gifOf(transparentOutside), MaxSide},
        {"truncated", truncated, MaxSide},
        {"end marker missing", noTrailer, MaxSide},
        {"damaged data", damaged, MaxSide},
        {"header only", good.left(13), MaxSide},
        {"not a GIF", QByteArray("\xff\xd8\xff but not really a JPEG either"), MaxSide},
        {"signature only", QByteArray("GIF89a"), MaxSide},
        {"empty", QByteArray(), MaxSide},
        {"zero-sized screen", gifOf(plain(0, 0, 2)), MaxSide},
        {"wider than allowed", good, 23},
        {"taller than allowed", good, 15},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(common::decodePlainGif(c.bytes, c.maxSide)) << c.name;
        // Through the program's reader it reads as Qt's reader reads it:
        // a picture where Qt gives one (a cut-short frame shows what could
        // be decoded), nothing where Qt gives nothing.
        if (c.maxSide != MaxSide)
            continue;
        testing_support::expectReadAsQtReads(c.bytes, "gif", c.name);
    }
    // The plain bytes themselves are taken, right up to the allowed size.
    EXPECT_TRUE(common::decodePlainGif(good, MaxSide));
    EXPECT_TRUE(common::decodePlainGif(good, 24));
}

// Damage anywhere: every cut and every changed byte of a small interlaced
// GIF with transparency is either declined or decoded exactly as Qt's
// reader decodes it (and, under the sanitizers, read without a fault).
TEST(PlainGif, CutOrChangedAnywhereIsDeclinedOrDecodedAsQtDoes)
{
    Gif gif = plain(12, 9, 3, true, 2);
    gif.frames[0].interlaced = true;
    const QByteArray good = gifOf(gif);
    int taken = 0;
    int declined = 0;
    const auto check = [&](const QByteArray& bytes, const std::string& what) {
        const auto direct = common::decodePlainGif(bytes, MaxSide);
        if (!direct) {
            ++declined;
            return;
        }
        ++taken;
        const QImage qt = qtReads(bytes, "gif");
        EXPECT_EQ(direct->format(), qt.format()) << what;
        EXPECT_EQ(*direct, qt) << what;
    };
    for (qsizetype length = 0; length < good.size(); ++length)
        check(good.left(length), "cut at " + std::to_string(length));
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (const uchar flip : {uchar(0x01), uchar(0x10), uchar(0x80), uchar(0xff)}) {
            QByteArray changed = good;
            changed[at] = char(uchar(changed[at]) ^ flip);
            check(changed, "byte " + std::to_string(at) + " xor " + std::to_string(flip));
        }
    }
    // Some changes leave a plain picture (a colour, say), most cuts do not.
    EXPECT_GT(taken, 0);
    EXPECT_GT(declined, 0);
}

} // namespace
