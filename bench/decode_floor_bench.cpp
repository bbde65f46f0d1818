// The floor: reading and decoding exactly the picture files the map screen
// reads, straight with libjpeg-turbo and giflib, nothing else. Two ways: the
// libraries' own file readers (stdio), and each file read with one open, one
// read and one close and decoded from memory, the cheaper of the two and so
// the floor the table compares with. Beside them the same files through the
// layers above: Qt's image readers, QPixmap(path), and the programs' own
// picture reader.
#include "bench_support.h"

#include "common/pictures.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// The whole file, read with one open, one read and one close.
std::vector<unsigned char> readFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    std::vector<unsigned char> bytes;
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
    const int stride = info.output_width * info.output_components;
    std::vector<unsigned char> pixels(std::size_t(stride) * info.output_height);
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels.data() + std::size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return pixels;
}

std::vector<unsigned char> decodeJpegFromMemory(const QByteArray& path)
{
    const std::vector<unsigned char> bytes = readFile(path.constData());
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

struct MemorySource {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t left = source->bytes->size() - source->at;
    const std::size_t n = std::min(left, std::size_t(wanted));
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return int(n);
}

int decodeGifFromMemory(const QByteArray& path)
{
    const std::vector<unsigned char> bytes = readFile(path.constData());
    MemorySource source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromMemory, &error);
    if (!gif)
        return 0;
    const int ok = DGifSlurp(gif);
    const int width = gif->SWidth;
    DGifCloseFile(gif, &error);
    return ok == GIF_OK ? width : 0;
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
    GifFileType* gif = DGifOpenFileName(path.constData(), &error);
    if (!gif)
        return 0;
    const int ok = DGifSlurp(gif);
    const int width = gif->SWidth;
    DGifCloseFile(gif, &error);
    return ok == GIF_OK ? width : 0;
}

enum class Source { Stdio, Memory };

void decodeFiles(benchmark::State& state, const QStringList& files, Source source = Source::Memory)
{
    std::vector<QByteArray> paths;
    for (const QString& file : files) {
        if (QFile::exists(file))
            paths.push_back(QFile::encodeName(file));
    }
    for (auto _ : state) {
        for (const QByteArray& path : paths) {
            const bool jpeg = path.endsWith(".jpg");
            if (source == Source::Stdio && jpeg)
                benchmark::DoNotOptimize(decodeJpeg(path));
            else if (source == Source::Stdio)
                benchmark::DoNotOptimize(decodeGif(path));
            else if (jpeg)
                benchmark::DoNotOptimize(decodeJpegFromMemory(path));
            else
                benchmark::DoNotOptimize(decodeGifFromMemory(path));
        }
    }
    state.counters["files"] = double(paths.size());
}

// The same files through one of the layers above the decoders.
template <class Read>
void readAll(benchmark::State& state, const QString& tree, Read read)
{
    QStringList paths;
    for (const QString& file : bench::mapPictureFiles(tree)) {
        if (QFile::exists(file))
            paths << file;
    }
    for (auto _ : state) {
        for (const QString& path : paths)
            read(path);
    }
    state.counters["files"] = double(paths.size());
}

void qtReader(const QString& path)
{
    QImage image = QImageReader(path).read();
    benchmark::DoNotOptimize(image.constBits());
}

void pixmapFromPath(const QString& path)
{
    QPixmap pixmap(path);
    benchmark::DoNotOptimize(pixmap.cacheKey());
    // QPixmap(path) keeps what it read in QPixmapCache; the programs never
    // do, so every round here starts without it.
    QPixmapCache::clear();
}

void programReader(const QString& path)
{
    auto picture = common::readPicture(path);
    benchmark::DoNotOptimize(picture);
}

void BM_FloorShippedMap(benchmark::State& state)
{
    decodeFiles(state, bench::mapPictureFiles(bench::shippedGameTree()));
}

void BM_FloorStdioShippedMap(benchmark::State& state)
{
    decodeFiles(state, bench::mapPictureFiles(bench::shippedGameTree()), Source::Stdio);
}

void BM_FloorDistinctMap(benchmark::State& state)
{
    static bench::DistinctPictureTree tree;
    decodeFiles(state, bench::mapPictureFiles(tree.root()));
}

void BM_FloorCanvas(benchmark::State& state)
{
    decodeFiles(state, bench::canvasPictureFiles(bench::shippedEditorTree()));
}

void BM_QtReaderShippedMap(benchmark::State& state)
{
    readAll(state, bench::shippedGameTree(), qtReader);
}

void BM_PixmapFromPathShippedMap(benchmark::State& state)
{
    readAll(state, bench::shippedGameTree(), pixmapFromPath);
}

void BM_ReadPictureShippedMap(benchmark::State& state)
{
    readAll(state, bench::shippedGameTree(), programReader);
}

void BM_ReadPictureDistinctMap(benchmark::State& state)
{
    static bench::DistinctPictureTree tree;
    readAll(state, tree.root(), programReader);
}

} // namespace

BENCHMARK(BM_FloorShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStdioShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDistinctMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtReaderShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmapFromPathShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPictureShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPictureDistinctMap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
