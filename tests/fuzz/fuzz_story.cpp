// The story screen's reading of "\story.txt" on any bytes, then every line it
// read put on show the way the presentation timer does it (GBK decoding, the
// line laid out and drawn in the story font). Reading handles no failure: it
// gives back nothing or its failure.
#include "flow/screens.h"
#include "story/story.h"

#include "common/core/errors.h"

#include "fuzz_app.h"
#include "fuzz_support.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace fuzz_story {

void init()
{
    fuzz_support::makeApplication();
    fuzz_support::useProgramFolder();
    fuzz_support::writeFile(QStringLiteral("\\story.txt"), "\xb5\xda\xd2\xbb\xd0\xd0\r\n");
    // Built once; each input reads the file again into a cleared screen.
    Screen<story>::get();
}

int run(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::writeFile(QStringLiteral("\\story.txt"), fuzz_support::bytes(data, size));
    story& screen = Screen<story>::get();
    screen.StoryLines.fill(QString());
    screen.LineIndex = 0;
    screen.FadeTick = 0;
    if (const auto failure = screen.剧情加载()) {
        if (failure->number() <= 0 || failure->description().isEmpty())
            FUZZ_FAIL();
        return 0;
    }
    if (screen.LineIndex != 0 || !screen.StoryLines[0].isEmpty())
        FUZZ_FAIL();

    // Each line in turn: the tick that ends a line's 25 brings the next one,
    // or the ending after the last.
    for (int line = 1; line <= story::LastSlot; ++line) {
        screen.FadeTick = story::FadeTicksPerLine - 1;
        screen.Timer1_Timer();
        if (line == 1) {
            QImage image(400, 200, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            screen.stage->scene()->render(&painter, image.rect(), screen.Label1->sceneBoundingRect());
        }
        if (screen.StoryLines[std::size_t(line)].isEmpty())
            break;
    }
    return 0;
}

} // namespace fuzz_story

FUZZ_ENTRY_POINTS(fuzz_story)
