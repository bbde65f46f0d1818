/*
 * Reads each listed picture file and decodes it directly with libjpeg and giflib, as a lowest-cost
 * baseline to time other loaders against. decodeFloor keeps only the files that exist, once and
 * outside the timed loop. On each pass it picks JPEG or GIF by the ".jpg" suffix, then either lets
 * the libraries read the file themselves or reads it whole with readFile and decodes from memory.
 * In MemoryDistinct mode a set rebuilt on every pass skips files whose suffix and bytes match one
 * already decoded in that pass.
 */
#include "floor.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gif_lib.h>
#include <jpeglib.h>

namespace bench {

namespace {

// The whole file, read with one open, one read and one close.
std::vector<unsigned char> readFile(const char* path)
{
    // A file that cannot be opened yields an empty vector, so the memory decoders get no bytes.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info { };
    std::vector<unsigned char> bytes;
    // The size comes from fstat and is read with one call. The resize trims to what actually
    // arrived, and a failed read (-1) leaves the vector empty.
    if (::fstat(fd, &info) == 0) {
        bytes.resize(std::size_t(info.st_size));
        const ssize_t got = ::read(fd, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? std::size_t(got) : 0);
    }
    ::close(fd);
    return bytes;
}

std::vector<unsigned char> decodeJpegPixels(jpeg_decompress_struct& info)
{
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // Bytes per output row: for example, a 32-pixel-wide RGB image has 3 components, giving 96
    // bytes. The buffer holds output_height such rows back to back.
    const int stride = info.output_width * info.output_components;
    std::vector<unsigned char> pixels(std::size_t(stride) * info.output_height);
    // Each call fills one scanline and advances output_scanline, so the row pointer is recomputed
    // from it every time.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels.data() + std::size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return pixels;
}

std::vector<unsigned char> decodeJpegBytes(const std::vector<unsigned char>& bytes)
{
    // Empty input, from an unreadable or empty file, returns no pixels without starting libjpeg.
    if (bytes.empty())
        return {};
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    std::vector<unsigned char> pixels = decodeJpegPixels(info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// Read cursor handed to giflib through UserData. The bytes must outlive the GIF handle, and at
// never passes the vector's size.
struct MemorySource {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

// Copies up to wanted bytes from the cursor. Near the end it returns fewer: with 10 left and 16
// wanted it copies 10, and the next call returns 0.
int readFromMemory(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t left = source->bytes->size() - source->at;
    const std::size_t n = std::min(left, std::size_t(wanted));
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return int(n);
}

// Decodes every frame of an opened GIF and closes it; its width, or 0.
int slurpAndClose(GifFileType* gif)
{
    if (!gif)
        return 0;
    const int ok = DGifSlurp(gif);
    // The width is read before DGifCloseFile releases the handle.
    const int width = gif->SWidth;
    int error = 0;
    DGifCloseFile(gif, &error);
    return ok == GIF_OK ? width : 0;
}

int decodeGifBytes(const std::vector<unsigned char>& bytes)
{
    // The source lives on this stack frame, which outlasts the handle because slurpAndClose closes
    // it before returning.
    MemorySource source{&bytes, 0};
    int error = 0;
    return slurpAndClose(DGifOpen(&source, readFromMemory, &error));
}

std::vector<unsigned char> decodeJpeg(const QByteArray& path)
{
    std::FILE* file = std::fopen(path.constData(), "rb");
    if (!file)
        return {};
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    std::vector<unsigned char> pixels = decodeJpegPixels(info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixels;
}

int decodeGif(const QByteArray& path)
{
    int error = 0;
    return slurpAndClose(DGifOpenFileName(path.constData(), &error));
}

} // namespace

void decodeFloor(benchmark::State& state, const QStringList& files, FloorSource source)
{
    std::vector<QByteArray> paths;
    for (const QString& file : files) {
        if (QFile::exists(file))
            paths.push_back(QFile::encodeName(file));
    }
    std::size_t decoded = 0;
    for (auto _ : state) {
        // Rebuilt on every iteration, so duplicates are only recognised within one pass.
        std::unordered_set<std::string> seen; // suffix letter, then the bytes
        decoded = 0;
        for (const QByteArray& path : paths) {
            // A case-sensitive suffix test: every other path, ".JPG" included, goes to the GIF
            // decoder.
            const bool jpeg = path.endsWith(".jpg");
            if (source == FloorSource::Stdio) {
                if (jpeg)
                    benchmark::DoNotOptimize(decodeJpeg(path));
                else
                    benchmark::DoNotOptimize(decodeGif(path));
                // The Stdio mode never deduplicates, so each existing file counts.
                ++decoded;
                continue;
            }
            std::vector<unsigned char> bytes = readFile(path.constData());
            if (source == FloorSource::MemoryDistinct) {
                // For example, 'j' followed by the file's bytes. Identical bytes under a ".gif"
                // name give a different key.
                std::string key(1, jpeg ? 'j' : 'g');
                key.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                // A duplicate has already been read, and that read is timed, but it is neither
                // decoded nor counted.
                if (!seen.insert(std::move(key)).second)
                    continue;
            }
            if (jpeg)
                benchmark::DoNotOptimize(decodeJpegBytes(bytes));
            else
                benchmark::DoNotOptimize(decodeGifBytes(bytes));
            ++decoded;
        }
    }
    // decoded holds the count from the last pass only. files counts the paths that existed.
    state.counters["decoded"] = double(decoded);
    state.counters["files"] = double(paths.size());
}

} // namespace bench
