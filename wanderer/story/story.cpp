#include "story/story.h"

#include "story/storytext.h"

#include "flow/flow.h"

#include "common/core/errors.h"
#include "common/core/paths.h"
#include "screen/presentation.h"
#include "common/core/regularfile.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>

using common::px;

namespace {
constexpr int FormWidthTwips = 12000;
constexpr int FormHeightTwips = 9000;

// Label boxes in twips: left, top, width, height.
struct Box {
    int left, top, width, height;
};
constexpr Box SkipBox{10920, 420, 735, 375};
constexpr Box PromptBox{storyfall::StartLeftTwips, storyfall::StartTopTwips, 4725, 525};
constexpr Box LineBox{4305, 3000, 4260, 525};

const QColor Black(0, 0, 0);
const QColor PressedRed(255, 0, 0);

void place(common::TextItem* label, const Box& box)
{
    label->setPos(px(box.left), px(box.top));
    label->setBox({px(box.width), px(box.height)});
}

QFont storyFont(double points)
{
    QFont font = common::fontAtPoints(QStringLiteral("宋体"), points);
    font.setWeight(QFont::Normal);
    return font;
}
} // namespace

story::story()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Form1"));
    buildWidgets();

    // 1. Full screen, at the top-left corner.
    const QSize size(int(px(FormWidthTwips)), int(px(FormHeightTwips)));
    setFixedSize(size);
    move(0, 0);

    // 2. The story; without it the screen cannot be built.
    common::passOn(剧情加载());

    // The first tick comes one interval after the load.
    Timer1->setEnabled(true);

    // Enlarged on a display that was not switched, or in a window.
    common::Presentation::instance().present(this, stage);
}

story::~story() = default;

void story::buildWidgets()
{
    const QSize size(int(px(FormWidthTwips)), int(px(FormHeightTwips)));
    stage = new common::Stage(size, this);
    // Decoded here rather than through QPixmap(path), whose cache would keep
    // the 800 x 600 picture (1.9 MB) for the rest of the run.
    stage->setBackgroundPicture(QPixmap::fromImage(QImage(QStringLiteral(":/builtin/story_bg.jpg"))));

    Label1 = new common::TextItem;
    place(Label1, LineBox);
    Label1->setFont(storyFont(26.25));
    Label1->setColor(Black);
    stage->add(Label1);

    Label2 = new common::TextItem;
    place(Label2, PromptBox);
    Label2->setFont(storyFont(26.25));
    Label2->setColor(Black);
    Label2->setText(QStringLiteral("单击此处以开始游戏"));
    // Nine characters of 35 px in a box of 315: where a face draws one the
    // full width of its em, the next one's ink would touch it ("此处").
    Label2->setInkGap(1);
    Label2->setVisible(false);
    stage->add(Label2);

    Label3 = new common::TextItem;
    place(Label3, SkipBox);
    Label3->setFont(storyFont(14.25));
    Label3->setColor(palette().color(QPalette::WindowText));
    Label3->setText(QStringLiteral("SKIP"));
    stage->add(Label3);

    Label2->onMouseDown = [this] { Label2_MouseDown(); };
    Label2->onMouseUp = [this] { Label2_MouseUp(); };
    Label2->onClick = [this] { Label2_Click(); };
    Label3->onMouseDown = [this] { Label3_MouseDown(); };
    Label3->onMouseUp = [this] { Label3_MouseUp(); };
    Label3->onClick = [this] { Label3_Click(); };

    Timer2 = new common::Timer(
        20, [this] { Timer2_Timer(); }, this);
    Timer1 = new common::Timer(
        80, [this] { Timer1_Timer(); }, this);
}

std::optional<common::GameError> story::剧情加载()
{
    const QString path = common::dataPath(u"\\story.txt");
    QFile file;
    if (!common::openRegularFile(file, path))
        return common::GameError::openFailed(path);
    const QByteArray bytes = file.read(storytext::MaxFileBytes);
    if (file.error() != QFileDevice::NoError)
        return common::GameError::fileAccess(path);
    file.close();

    for (const QByteArray& line : storytext::splitLines(bytes, storytext::MaxLines)) {
        ++LineIndex;
        StoryLines[std::size_t(LineIndex)] = storytext::lineText(line);
    }
    LineIndex = 0;
    return std::nullopt;
}

QColor story::fadeColour(int fadeTick)
{
    return QColor(55 + 4 * fadeTick, 38 + 4 * fadeTick, 218 - 4 * fadeTick);
}

void story::showLine(const QString& text)
{
    // A line too wide for the label wraps at its width and the label grows
    // downwards to hold it, so nothing is cut off or left behind on repaint.
    Label1->setText(text);
    const qreal width = px(LineBox.width);
    const QRectF needed
        = QFontMetricsF(Label1->font())
              .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    Label1->setBox({width, std::max(px(LineBox.height), std::ceil(needed.height()))});
}

void story::Timer1_Timer()
{
    ++FadeTick;
    Label1->setColor(fadeColour(FadeTick));
    if (FadeTick != FadeTicksPerLine)
        return;

    FadeTick = 0;
    // The last slot stays on show once it is reached.
    if (LineIndex < LastSlot)
        ++LineIndex;
    const QString& line = StoryLines[std::size_t(LineIndex)];
    if (!line.isEmpty())
        showLine(line);
    else
        Ending();
}

void story::Ending()
{
    Label2->setVisible(true);
    showLine(QStringLiteral("坚守下去！"));
    Label1->setColor(Black);
    Label2->setColor(Black);
    Timer1->setEnabled(false);
    if (!FallStarted) {
        Timer2->setEnabled(true);
        FallStarted = true;
    }
}

void story::placePrompt()
{
    Label2->setPos(px(Fall.Left), px(Fall.Top));
}

void story::Timer2_Timer()
{
    const bool atRest = storyfall::advance(Fall);
    placePrompt();
    if (atRest)
        Timer2->setEnabled(false);
}

void story::Label2_MouseDown()
{
    Label2->setColor(PressedRed);
}

void story::Label2_MouseUp()
{
    Label2->setColor(Black);
}

void story::Label2_Click()
{
    // The map screen comes, and this screen goes once this handler has returned.
    gameflow::request(gameflow::Request::EnterMap);
}

void story::Label3_MouseDown()
{
    Label3->setColor(PressedRed);
}

void story::Label3_MouseUp()
{
    Label3->setColor(Black);
}

void story::Label3_Click()
{
    Ending();
}
