#include "playtest/playtest.h"

#include "document/mapdocument.h"
#include "game/gamenotfound.h"

#include "common/core/errors.h"

#include <QDir>
#include <QFileInfo>

#include <set>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#endif

namespace mapsmith {

namespace {

// The editor ends at once (common::endProgram) without running destructors:
// the games of every play-test still running are ended by an exit hook.
std::set<PlayTest*>& livePlayTests()
{
    static std::set<PlayTest*> live;
    return live;
}

void enroll(PlayTest* playTest)
{
    static const bool hooked = [] {
        common::addExitHook([] {
            for (PlayTest* each : std::set<PlayTest*>(livePlayTests()))
                each->finish();
        });
        return true;
    }();
    (void)hooked;
    livePlayTests().insert(playTest);
}

// How long the game is given to end when asked before it is killed; it has
// nothing to save.
constexpr int EndWaitMs = 1000;
constexpr int StartWaitMs = 5000;

} // namespace

PlayTest::PlayTest(const MapDocument& document, GameFinder findGame, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_findGame(std::move(findGame))
    , m_rewrite(new common::Timer(
          RewriteDelayMs, [this] { rewrite_Timer(); }, this))
{
    connect(&m_document, &MapDocument::cellsChanged, this, [this] { changed(); });
    enroll(this);
}

PlayTest::~PlayTest()
{
    livePlayTests().erase(this);
    stop();
}

void PlayTest::finish()
{
    stop();
    m_file.remove();
}

bool PlayTest::running() const
{
    return m_game && m_game->state() != QProcess::NotRunning;
}

qint64 PlayTest::processId() const
{
    return running() ? m_game->processId() : 0;
}

std::optional<common::GameError> PlayTest::start(int cell, std::optional<QPoint> place)
{
    stop();
    const common::GameLocation game = m_findGame();
    if (game.program.isEmpty())
        return common::GameError(
            common::ErrFileNotFound,
            QStringLiteral("没有找到游戏 wanderer，找过：\n%1").arg(searchedPlaces(game).join(QLatin1Char('\n'))));
    m_file.name(m_document.fileName());
    if (auto failure = m_file.write(m_document.ids()))
        return failure;

    m_program = game.program;
    auto process = std::make_unique<QProcess>();
    process->setProgram(game.program);
    QStringList arguments{QStringLiteral("--map"), m_file.path(), QStringLiteral("--cell"), QString::number(cell)};
    if (place)
        arguments << QStringLiteral("--place") << QStringLiteral("%1,%2").arg(place->x()).arg(place->y());
    // A game folder of the map maker's own is played with the game's program.
    if (!game.folder.isEmpty() && QDir(game.folder) != QFileInfo(game.program).absoluteDir())
        arguments << QStringLiteral("--data") << game.folder;
    process->setArguments(arguments);
    // What the game says goes where the editor's own output goes, but for
    // the places of its window, which are read here.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#if defined(Q_OS_LINUX)
    // An editor that is killed or crashes takes its play-test along.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process->start();
    if (!process->waitForStarted(StartWaitMs)) {
        const QString reason = process->errorString();
        return common::GameError(common::ErrFileNotFound,
                                 QStringLiteral("游戏 %1 未能启动：%2").arg(QDir::toNativeSeparators(game.program), reason));
    }
    QProcess* started = process.get();
    connect(started, &QProcess::readyReadStandardOutput, this, [this, started] {
        while (started->canReadLine())
            gameSaid(started->readLine());
    });
    connect(started, &QProcess::finished, this, [this, started] {
        if (m_game.get() != started)
            return;
        m_rewrite->setEnabled(false);
        if (onEnded)
            onEnded();
    });
    m_game = std::move(process);
    m_troubled = false;
    return std::nullopt;
}

void PlayTest::gameSaid(const QByteArray& line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    bool xOk = false;
    bool yOk = false;
    if (words.size() == 3 && words[0] == "place") {
        const QPoint at(words[1].toInt(&xOk), words[2].toInt(&yOk));
        if (xOk && yOk) {
            if (onPlaced)
                onPlaced(at);
            return;
        }
    }
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

void PlayTest::stop()
{
    m_rewrite->setEnabled(false);
    if (!m_game)
        return;
    // Taken first: the finished signal of a game ended here is no news.
    const std::unique_ptr<QProcess> game = std::move(m_game);
    game->disconnect(this);
    if (game->state() == QProcess::NotRunning)
        return;
    game->terminate();
    if (!game->waitForFinished(EndWaitMs)) {
        game->kill();
        game->waitForFinished(EndWaitMs);
    }
}

void PlayTest::changed()
{
    if (running())
        m_rewrite->setEnabled(true); // a pending rewrite keeps its countdown
}

void PlayTest::rewrite_Timer()
{
    m_rewrite->setEnabled(false);
    if (!running())
        return;
    const auto failure = m_file.write(m_document.ids());
    if (failure || m_troubled) {
        m_troubled = failure.has_value();
        if (onTrouble)
            onTrouble(failure ? failure->description() : QString());
    }
}

} // namespace mapsmith
