#include "splash/form3.h"

#include "splash/progress.h"

#include "common/core/errors.h"
#include "common/core/mapfile.h"
#include "common/widgets/stage.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>

#include <chrono>
#include <cmath>

using common::px;
using common::twipRect;

namespace mapsmith {

namespace {
void setBackground(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Form3::Form3(std::function<void()> onClick)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_onClick(std::move(onClick))
{
    setWindowTitle(QStringLiteral("Form3"));
    setFont(common::defaultLabelFont());
    setFixedSize(int(px(8085)), int(px(855)));
    move(int(px(9735)), int(px(7095)));

    Frame1 = new QFrame(this);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(twipRect(120, 120, 7695, 495));

    Label1 = new QLabel(Frame1);
    Label1->setGeometry(twipRect(120, 150, 375, 255));
    Label1->setAutoFillBackground(true);
    setBackground(Label1, palette().color(QPalette::Highlight));

    // Created after the bar, so it lies in front; transparent, so the bar shows through.
    Label2 = new QLabel(QStringLiteral("点击任何位置开始加载"), Frame1);
    Label2->setGeometry(twipRect(2880, 180, 1935, 255));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Form_Load();
}

void Form3::Form_Load()
{
    Label1->resize(0, Label1->height());
}

void Form3::Form_Click()
{
    if (m_onClick)
        common::guarded([this] { m_onClick(); });
}

double Form3::frameMs() const
{
    const QScreen* shownOn = screen();
    const double rate = shownOn ? shownOn->refreshRate() : 0;
    return rate > 0 ? 1000.0 / rate : 1000.0 / 60;
}

void Form3::showProgress(int n)
{
    const ProgressLook look = progressLook(n);
    if (!m_lastFrameMs)
        m_barShown = Label1->geometry();
    Label1->resize(common::pixels(look.barWidthTwips), Label1->height());
    Label2->setText(look.caption);
    if (look.barColour)
        setBackground(Label1, *look.barColour);

    // Drawn at once, each step was a round trip to the X server before the
    // next cell; nobody sees more than one state per display frame.
    const qint64 now = m_frameClock ? m_frameClock() : steadyMs();
    const bool last = n >= common::MapCellCount;
    if (!last && m_lastFrameMs && now - *m_lastFrameMs < frameMs())
        return;
    m_lastFrameMs = now;
    // Only the bar (as wide as it was when last drawn, or is now) and the
    // caption change; the rest of the frame, its border included, is on the
    // screen already. One rectangle around both: under X each rectangle of a
    // repaint is a request of its own to the server.
    Frame1->repaint(m_barShown.united(Label1->geometry()).united(Label2->geometry()));
    m_barShown = Label1->geometry();
}

void Form3::mousePressEvent(QMouseEvent* event)
{
    // Presses on the frame and the labels arrive here too: they take no mouse input.
    m_pressed = event->button() == Qt::LeftButton;
}

void Form3::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Form_Click();
}

} // namespace mapsmith
