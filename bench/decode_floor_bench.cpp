// The floor: reading and decoding exactly the picture files the map screen
// reads, straight with libjpeg-turbo and giflib, nothing else.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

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
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const int stride = info.output_width * info.output_components;
    std::vector<unsigned char> pixels(std::size_t(stride) * info.output_height);
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels.data() + std::size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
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

void decodeAll(benchmark::State& state, const QString& tree)
{
    const QStringList files = bench::mapPictureFiles(tree);
    std::vector<QByteArray> paths;
    for (const QString& file : files) {
        if (QFile::exists(file))
            paths.push_back(QFile::encodeName(file));
    }
    for (auto _ : state) {
        for (const QByteArray& path : paths) {
            if (path.endsWith(".jpg"))
                benchmark::DoNotOptimize(decodeJpeg(path));
            else
                benchmark::DoNotOptimize(decodeGif(path));
        }
    }
    state.counters["files"] = double(paths.size());
}

void BM_FloorShippedMap(benchmark::State& state)
{
    decodeAll(state, bench::shippedGameTree());
}

void BM_FloorDistinctMap(benchmark::State& state)
{
    static bench::DistinctPictureTree tree;
    decodeAll(state, tree.root());
}

} // namespace

BENCHMARK(BM_FloorShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDistinctMap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
