/*
 * Writes the GIF, JPEG, PNG and text files that artgen produces. Every writer first creates the
 * target's folder with ensureFolderFor and throws std::runtime_error on any failure, which the
 * caller turns into an error exit. The GIF writer builds its colour table from the set of colours
 * alone, and the JPEG writer uses libjpeg with fixed settings, so the same picture always gives
 * the same bytes. Text lines all end in CR LF and are stored as Latin-1 when they are pure ASCII,
 * and as GBK otherwise.
 */
#include "output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gif_lib.h>
// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace art {

void ensureFolderFor(const QString& path)
{
    // absolutePath of the file gives its containing folder; mkpath also creates missing parents
    // and succeeds when the folder already exists.
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create folder " + dir.toStdString());
}

void writeGif(const QString& path, const QImage& src)
{
    ensureFolderFor(path);
    // Converting to ARGB32 makes pixel() return plain ARGB values for any input format, so the
    // alpha tests below are reliable.
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();

    // Colour table: transparent first (when used), then the opaque colours in
    // ascending RGB order, so the table does not depend on drawing order.
    bool anyClear = false;
    // Keyed by RGB with the alpha byte stripped; std::map iterates in ascending key order, which
    // fixes each colour's slot. The values are filled in below.
    std::map<QRgb, int> index;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            const int a = qAlpha(c);
            if (a == 0)
                anyClear = true;
            else if (a != 255)
                throw std::runtime_error("half-transparent pixel in " + path.toStdString());
            else
                index.emplace(c & 0xffffff, 0);
        }
    // Slot 0 is reserved for transparency only when some pixel is fully clear. For example, a
    // clear pixel plus 5 colours gives used = 6.
    const int first = anyClear ? 1 : 0;
    const int used = first + static_cast<int>(index.size());
    if (used > 256)
        throw std::runtime_error("more than 256 colours in " + path.toStdString());
    // A GIF colour table must have a power-of-two size of at least 2, so used = 6 rounds up to 8
    // and used = 1 still gets 2.
    int tableSize = 2;
    while (tableSize < used)
        tableSize *= 2;

    // Padding slots beyond `used` stay black and are never referenced by a pixel.
    std::vector<GifColorType> colours(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    int next = first;
    for (auto& [rgb, idx] : index) {
        idx = next;
        colours[static_cast<size_t>(next)]
            = GifColorType{static_cast<GifByteType>(qRed(rgb)), static_cast<GifByteType>(qGreen(rgb)),
                           static_cast<GifByteType>(qBlue(rgb))};
        ++next;
    }
    // Keep the transparent slot's colour neutral: some viewers show it.
    if (anyClear)
        colours[0] = GifColorType{255, 255, 255};

    int err = 0;
    // false means an existing file is overwritten instead of refused.
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &err);
    if (!gif)
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + GifErrorString(err));
    // Marks the file as GIF89a, the version that carries the transparency extension written below.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
    // Frees the colour map and closes the half-written file before throwing, so every failure path
    // below releases both.
    auto fail = [&](const char* what) {
        GifFreeMapObject(map);
        EGifCloseFile(gif, &err);
        throw std::runtime_error(std::string(what) + " failed for " + path.toStdString());
    };
    if (!map)
        fail("GifMakeMapObject");
    // 8 bits of colour resolution, with background colour index 0.
    if (EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_ERROR)
        fail("EGifPutScreenDesc");
    if (anyClear) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        // Index 0 matches the slot reserved above for clear pixels.
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_ERROR)
            fail("EGifPutExtension");
    }
    // Not interlaced, and nullptr means the global colour table is used.
    if (EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        fail("EGifPutImageDesc");
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            // index.at cannot miss here: the first pass inserted every opaque colour.
            row[static_cast<size_t>(x)] = static_cast<GifPixelType>(qAlpha(c) == 0 ? 0 : index.at(c & 0xffffff));
        }
        if (EGifPutLine(gif, row.data(), w) == GIF_ERROR)
            fail("EGifPutLine");
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        throw std::runtime_error("cannot close " + path.toStdString() + ": " + GifErrorString(err));
}

void writeJpeg(const QString& path, const QImage& src)
{
    ensureFolderFor(path);
    // libjpeg directly rather than QImage::save: Qt always halves the colour
    // resolution (4:2:0), which smears the one-pixel details of the tiles.
    // Full colour resolution at a fixed quality keeps them crisp and the
    // bytes stable.
    const QImage img = src.convertToFormat(QImage::Format_RGB888);
    // Opened in binary mode so no line-end translation touches the JPEG bytes.
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + path.toStdString());
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(img.width());
    cinfo.image_height = static_cast<JDIMENSION>(img.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the input description must be set before it.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, 95, TRUE);
    // The defaults give luma 2x2 sampling; setting every component to 1x1 overrides that to full
    // colour resolution (4:4:4). This has to come after jpeg_set_defaults or it would be reset.
    for (int c = 0; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // An RGB888 scan line is 3 bytes per pixel, matching input_components. The const_cast only
        // satisfies libjpeg's non-const row type.
        JSAMPROW row = const_cast<JSAMPROW>(img.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // fclose flushes buffered data, so a failed write may only show up here.
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

void writePng(const QString& path, const QImage& img)
{
    ensureFolderFor(path);
    if (!img.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

void writeTextFile(const QString& path, const QStringList& lines)
{
    ensureFolderFor(path);
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QByteArray bytes;
    // For pure ASCII text, the Latin-1 bytes are the same as the ASCII bytes, and this path needs
    // no GBK codec.
    bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii) {
        bytes = text.toLatin1();
    } else {
        // Throws if no GBK codec is available, for example when Qt has no ICU support.
        QStringEncoder gbk("GBK");
        if (!gbk.isValid())
            throw std::runtime_error("no GBK encoder available");
        bytes = gbk.encode(text);
        // hasError is set when a character has no GBK form; in that case nothing is written.
        if (gbk.hasError())
            throw std::runtime_error("text not representable in GBK: " + path.toStdString());
    }
    QFile f(path);
    // Truncate stops a shorter text from leaving the old file's tail behind; a short write also
    // counts as failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace art
