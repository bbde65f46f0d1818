// The editor's count files ("\pic\块数量.txt", "\thi\块数量.txt") on any
// bytes: the palette build reads each with mapsmith::readPictureCount, which
// returns a 16-bit count or throws common::GameError naming the file.
#include "palettes/counts.h"

#include "common/core/errors.h"

#include "fuzz_support.h"

#include <cstdlib>

namespace fuzz_count_file {

void init()
{
    fuzz_support::useProgramFolder();
}

int run(const std::uint8_t* data, std::size_t size)
{
    const QString relative = QStringLiteral("\\pic\\块数量.txt");
    fuzz_support::writeFile(relative, fuzz_support::bytes(data, size));
    const QString path = common::dataPath(relative);
    try {
        (void)mapsmith::readPictureCount(path);
    } catch (const common::GameError& error) {
        if (error.number() <= 0 || !error.description().contains(path))
            FUZZ_FAIL();
    }
    return 0;
}

} // namespace fuzz_count_file

FUZZ_ENTRY_POINTS(fuzz_count_file)
