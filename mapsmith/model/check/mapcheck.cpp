#include "check/mapcheck.h"

#include "common/core/fields.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"
#include "common/core/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>

// How the check read the game's thing table (QT_LOGGING_RULES="common.mapcheck.debug=true").
Q_LOGGING_CATEGORY(lcMapCheck, "common.mapcheck", QtWarningMsg)

namespace common {

namespace {

constexpr int FieldsRead = 2 * MapCellCount;
constexpr int UnreachableListed = 5;

// A decimal whole number written plainly: digits only, at most `maxDigits`.
std::optional<int> plainDigits(QStringView text, int maxDigits = 5)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isBackgroundId(QStringView id)
{
    const auto value = plainDigits(id);
    return value && *value <= 32767;
}

bool isThingId(QStringView id)
{
    if (id == u"0")
        return true;
    if (!id.startsWith(u'-'))
        return false;
    const auto value = plainDigits(id.mid(1));
    return value && *value >= 1 && *value <= 32768;
}

QString quoted(const QString& id)
{
    // Ids out of a damaged file can be long or hold control characters.
    QString shown = id.left(24);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = u'?';
    }
    return QLatin1Char('"') + shown + (id.size() > 24 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

QString fieldsWord(int n)
{
    return QStringLiteral("%1 个字段").arg(n);
}

// GBK by its byte structure (code page 936): ASCII, the single byte 0x80,
// or a lead byte 0x81 to 0xFE followed by a trail byte 0x40 to 0x7E or 0x80
// to 0xFE. Checked by hand: it needs no converter, which may be missing.
bool isGbkText(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar c = uchar(text[i]);
        if (c <= 0x80)
            continue;
        if (c == 0xff || i + 1 == text.size())
            return false;
        const uchar trail = uchar(text[++i]);
        if (trail < 0x40 || trail == 0x7f || trail == 0xff)
            return false;
    }
    return true;
}

// The names of the files in a folder that end in `extension`, without it.
QSet<QString> pictureIds(const QString& folder, QStringView extension)
{
    QSet<QString> ids;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Readable);
    for (const QString& name : names) {
        if (name.endsWith(extension, Qt::CaseSensitive))
            ids.insert(name.chopped(extension.size()));
    }
    return ids;
}

// How many pictures a palette shows, from its count file; when that cannot
// be read, every picture in the folder counts.
int shownCount(const QString& folder)
{
    return paletteCount(folder).value_or(32767);
}

// The file's lines: where each begins. CR LF, a lone CR and a lone LF each
// end a line, as for the field reader; a line end at the very end starts no
// further line.
std::vector<qsizetype> lineStarts(const QByteArray& bytes)
{
    std::vector<qsizetype> starts{0};
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        if (i + 1 < size)
            starts.push_back(i + 1);
    }
    return starts;
}

// Why a table of the game cannot be read at all (nothing when it can): an
// empty thing table would make every thing block, and the check would blame
// every cell instead of the table. A background table that is not there at
// all only marks no water, as in the game.
QString tableProblem(const QString& path, bool needed)
{
    QFile file;
    if (openRegularFile(file, path) || (!needed && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
        return {};
    return QStringLiteral("游戏的表 %1 读不了（%2）：需要它的规则没有检查")
        .arg(QDir::toNativeSeparators(path), openFailureReason(path));
}

} // namespace

bool isUnreadable(const CheckFinding& finding)
{
    if (finding.severity != CheckSeverity::Error)
        return false;
    return finding.rule.startsWith(u"shape.") || finding.rule == u"ids.background" || finding.rule == u"ids.thing";
}

QString describeCell(int cell)
{
    return QStringLiteral("格子 %1（列 %2，行 %3）").arg(cell).arg(cell % MapColumns).arg(cell / MapColumns);
}

QString layerName(CheckLayer layer)
{
    switch (layer) {
    case CheckLayer::Background: return QStringLiteral("background");
    case CheckLayer::Things: return QStringLiteral("things");
    case CheckLayer::None: break;
    }
    return {};
}

MapChecker::MapChecker(const CheckSources& sources)
{
    if (!sources.editorFolder.isEmpty()) {
        const QString pic = sources.editorFolder + QStringLiteral("/pic");
        const QString thi = sources.editorFolder + QStringLiteral("/thi");
        m_hasEditor = QFileInfo(pic).isDir() || QFileInfo(thi).isDir();
        // The palettes show background pictures 1 to their count, thing
        // pictures -1 to minus their count, and thing 0 for "no thing".
        const int backgrounds = shownCount(pic);
        for (const QString& id : pictureIds(pic, u".jpg")) {
            const auto k = plainDigits(id);
            if (k && *k >= 1 && *k <= backgrounds && QString::number(*k) == id)
                m_editorBackgrounds.insert(id);
        }
        const int things = shownCount(thi);
        for (const QString& id : pictureIds(thi, u".gif")) {
            if (id == u"0") {
                m_editorThings.insert(id);
                continue;
            }
            const auto k = id.startsWith(u'-') ? plainDigits(QStringView(id).mid(1)) : std::nullopt;
            if (k && *k >= 1 && *k <= things && QString::number(-*k) == id)
                m_editorThings.insert(id);
        }
    }
    if (!sources.gameFolder.isEmpty()) {
        m_hasGame = true;
        m_gameBackgrounds = pictureIds(sources.gameFolder + QStringLiteral("/bases/pic"), u".jpg");
        m_gameThings = pictureIds(sources.gameFolder + QStringLiteral("/bases/thi"), u".gif");
        const QString things = sources.gameFolder + QStringLiteral("/bases/thi/TID.txt");
        const QString backgrounds = sources.gameFolder + QStringLiteral("/bases/pic/PID.txt");
        m_thingTableProblem = tableProblem(things, true);
        m_backgroundTableProblem = tableProblem(backgrounds, false);
        readThingTable(things, m_things, lcMapCheck);
        readBackgroundTable(backgrounds, m_backgrounds, lcMapCheck);
    }
}

std::vector<CheckFinding> MapChecker::check(const QByteArray& bytes, qint64 linesBeyond) const
{
    std::vector<CheckFinding> findings;
    const std::vector<qsizetype> starts = lineStarts(bytes);
    const int lineCount = bytes.isEmpty() ? 0 : int(starts.size());
    const auto lineOf = [&starts](qsizetype offset) {
        return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
    };
    const auto lineBytes = [&](int line) {
        const qsizetype begin = starts[std::size_t(line - 1)];
        qsizetype end = line < int(starts.size()) ? starts[std::size_t(line)] : bytes.size();
        while (end > begin && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r'))
            --end;
        return QByteArrayView(bytes).sliced(begin, end - begin);
    };
    const auto add = [&findings](CheckSeverity severity, const char* rule, int line, int cell, const QString& text,
                                 CheckLayer layer = CheckLayer::None) {
        findings.push_back({severity, QString::fromLatin1(rule), std::max(line, 1), cell, text, layer});
    };

    // The fields exactly as the game reads them, with the line each begins on.
    FieldReader reader(bytes);
    std::array<QString, FieldsRead> fields;
    std::array<int, FieldsRead> fieldLine{};
    int fieldCount = 0;
    std::optional<int> unreadLine; // where the first field that is never read begins
    int unreadOnLastLine = 0;      // fields never read that stand on the line of the last cell
    qsizetype endOfCells = 0;      // where reading had got after the last cell's thing id
    while (auto field = reader.next()) {
        if (fieldCount == FieldsRead) {
            const int line = lineOf(reader.fieldStart());
            if (!unreadLine)
                unreadLine = line;
            if (line != fieldLine[FieldsRead - 1])
                break;
            ++unreadOnLastLine;
            continue;
        }
        fields[std::size_t(fieldCount)] = QString::fromLatin1(*field);
        fieldLine[std::size_t(fieldCount)] = lineOf(reader.fieldStart());
        if (++fieldCount == FieldsRead)
            endOfCells = reader.offset();
    }
    const int lastReadLine = fieldCount > 0 ? fieldLine[std::size_t(fieldCount - 1)] : 0;
    if (fieldCount == FieldsRead && !unreadLine) {
        // No further field, yet more than blanks may follow: a run the reader
        // gives up on (a field longer than it reads) is never read either.
        for (qsizetype i = endOfCells; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                unreadLine = lineOf(i);
                break;
            }
        }
        // Lines counted beyond the kept bytes are content too.
        if (!unreadLine && linesBeyond > 0)
            unreadLine = lineCount + 1;
    }

    // An empty file, or one without a single field, is one finding: every
    // other rule would only repeat it cell by cell.
    if (fieldCount == 0) {
        add(CheckSeverity::Error, "shape.cell-count", 1, -1,
            QStringLiteral("文件里没有一个格子（应有 450 个）：游戏读到的是一张全空的地图"));
        return findings;
    }

    // Where each field stands on its line: a cell is in line when its
    // background is the first field of a line and its thing the second of the
    // same line. The others were paired across lines by the reader.
    std::vector<int> fieldsOnLine(std::size_t(lineCount) + 2, 0);
    std::array<int, FieldsRead> placeOnLine{};
    for (int f = 0; f < fieldCount; ++f) {
        const std::size_t line = std::size_t(fieldLine[std::size_t(f)]);
        placeOnLine[std::size_t(f)] = fieldsOnLine[line]++;
    }
    fieldsOnLine[std::size_t(lastReadLine)] += unreadOnLastLine;
    const int cells = (fieldCount + 1) / 2;
    std::array<bool, MapCellCount> shifted{};
    bool anyShifted = false;
    for (int k = 0; k < cells; ++k) {
        const std::size_t bg = std::size_t(2 * k);
        bool inLine = placeOnLine[bg] == 0;
        if (2 * k + 1 < fieldCount)
            inLine = inLine && fieldLine[bg + 1] == fieldLine[bg] && placeOnLine[bg + 1] == 1;
        shifted[std::size_t(k)] = !inLine;
        anyShifted = anyShifted || !inLine;
    }

    // Shape, line by line: quotes, encoding, empty lines and field counts.
    struct Cascade {
        std::size_t finding; // the shape.fields finding that starts it
        int firstCell;
        QString shift; // "1 个字段"
    };
    std::vector<Cascade> cascades;
    int fieldsSoFar = 0;
    int linesWithFields = 0;
    for (int line = 1; line <= lineCount; ++line) {
        const QByteArrayView text = lineBytes(line);
        if (text.count('"') % 2 != 0)
            add(CheckSeverity::Error, "shape.quotes", line, -1,
                QStringLiteral("引号不成对：带引号的字段一直延续到下一个引号，越过了行尾"));
        if (!isGbkText(text))
            add(CheckSeverity::Warning, "shape.encoding", line, -1, QStringLiteral("有不是 GBK 文本的字节"));
        if (line > lastReadLine)
            continue;
        const int n = fieldsOnLine[std::size_t(line)];
        if (n == 0) {
            if (text.trimmed().isEmpty())
                add(CheckSeverity::Warning, "shape.empty-line", line, -1,
                    QStringLiteral("空行：读取时跳过它，所以它后面的行与格子的编号不再对应"));
            continue;
        }
        ++linesWithFields;
        const int shiftBefore = fieldsSoFar - 2 * (linesWithFields - 1);
        fieldsSoFar += n;
        if (n == 2)
            continue;
        const int expected = 2 * linesWithFields;
        const int shiftAfter = fieldsSoFar - expected;
        QString text2 = QStringLiteral("这一行有 %1，应为 2 个").arg(fieldsWord(n));
        if (line == lastReadLine) {
            // Nothing after it is read as a cell: the findings on the cell
            // count and the unread content say the rest.
        } else if (shiftAfter == shiftBefore)
            text2 += QStringLiteral("；后面的格子仍像之前一样错位");
        else if (shiftAfter == 0)
            text2 += QStringLiteral("；读取时字段跨行配对，这一行让后面的格子重新对齐");
        else {
            const int firstWrong = std::min({fieldsSoFar, expected, FieldsRead - 1}) / 2;
            cascades.push_back({findings.size(), firstWrong, fieldsWord(std::abs(shiftAfter))});
        }
        add(CheckSeverity::Error, "shape.fields", line, -1, text2);
    }
    // Each shift counts the cells it moves, up to where the next one starts.
    for (std::size_t c = 0; c < cascades.size(); ++c) {
        const int end = c + 1 < cascades.size() ? cascades[c + 1].firstCell : cells;
        int moved = 0;
        for (int k = cascades[c].firstCell; k < end; ++k)
            moved += shifted[std::size_t(k)] ? 1 : 0;
        findings[cascades[c].finding].cell = cascades[c].firstCell;
        findings[cascades[c].finding].text
            += QStringLiteral("；读取时字段跨行配对，所以从%1起的 %2 个格子都错开了 %3（这些格子的逐格发现不再一一列出）")
                   .arg(describeCell(cascades[c].firstCell))
                   .arg(moved)
                   .arg(cascades[c].shift);
    }

    // Too few cells, or more than are ever read.
    if (fieldCount < FieldsRead) {
        const int whole = fieldCount / 2;
        QString text = fieldCount % 2 == 0
                         ? QStringLiteral("文件在 %1 个格子后就结束了，应有 450 个：从%2起的格子都得到空的编号")
                               .arg(whole)
                               .arg(describeCell(whole))
                         : QStringLiteral("文件在 %1 个格子和一个背景编号后就结束了，应有 450 个：%2的物体编号为空，"
                                          "它后面的格子编号都为空")
                               .arg(whole)
                               .arg(describeCell(whole));
        add(CheckSeverity::Error, "shape.cell-count", std::max(lineCount, 1), whole, text);
    }
    if (unreadLine) {
        const bool wholeLines = *unreadLine > lastReadLine;
        const qint64 allLines = lineCount + linesBeyond;
        const QString text = wholeLines && allLines > MapCellCount
                               ? QStringLiteral("文件多于 450 个格子：第 %1 到 %2 行永远不会被读取")
                                     .arg(*unreadLine)
                                     .arg(allLines)
                               : QStringLiteral("最后一个格子后面的内容永远不会被读取");
        add(CheckSeverity::Warning, "shape.unread", *unreadLine, -1, text);
    }

    // A game table that cannot be read is one finding; the rules that need
    // it are left out rather than blaming every cell.
    for (const QString* problem : {&m_thingTableProblem, &m_backgroundTableProblem}) {
        if (m_hasGame && !problem->isEmpty())
            add(CheckSeverity::Error, "game.table", 1, -1, *problem);
    }
    const bool thingsKnown = m_hasGame && m_thingTableProblem.isEmpty();
    const bool backgroundsKnown = m_hasGame && m_backgroundTableProblem.isEmpty();

    // Ids, cell by cell, on the lines they were read from. A shifted cell's
    // ids belong to other cells: its line's finding speaks for it.
    const auto idFinding = [&](CheckSeverity severity, const char* rule, int line, int k, CheckLayer layer,
                               const QString& what) {
        add(severity, rule, line, k, QStringLiteral("%1：%2").arg(describeCell(k), what), layer);
    };
    for (int k = 0; k < cells; ++k) {
        if (shifted[std::size_t(k)])
            continue;
        const QString& background = fields[std::size_t(2 * k)];
        const int backgroundLine = fieldLine[std::size_t(2 * k)];
        constexpr CheckLayer Bg = CheckLayer::Background;
        if (!isBackgroundId(background)) {
            idFinding(CheckSeverity::Error, "ids.background", backgroundLine, k, Bg,
                      QStringLiteral("背景编号 %1 不是非负整数").arg(quoted(background)));
        } else {
            if (m_hasEditor && !m_editorBackgrounds.contains(background))
                idFinding(CheckSeverity::Warning, "ids.editor-picture", backgroundLine, k, Bg,
                          QStringLiteral("背景编号 %1 在编辑器的调色板里没有图片").arg(quoted(background)));
            if (m_hasGame && !m_gameBackgrounds.contains(background))
                idFinding(CheckSeverity::Error, "ids.game-picture", backgroundLine, k, Bg,
                          QStringLiteral("背景编号 %1 在游戏的数据目录里没有图片").arg(quoted(background)));
        }
        if (2 * k + 1 >= fieldCount)
            break;
        const QString& thing = fields[std::size_t(2 * k + 1)];
        const int thingLine = fieldLine[std::size_t(2 * k + 1)];
        constexpr CheckLayer Th = CheckLayer::Things;
        if (!isThingId(thing)) {
            idFinding(CheckSeverity::Error, "ids.thing", thingLine, k, Th,
                      QStringLiteral("物体编号 %1 不是 \"0\" 也不是负整数").arg(quoted(thing)));
            continue;
        }
        if (m_hasEditor && !m_editorThings.contains(thing))
            idFinding(CheckSeverity::Warning, "ids.editor-picture", thingLine, k, Th,
                      QStringLiteral("物体编号 %1 在编辑器的调色板里没有图片").arg(quoted(thing)));
        if (m_hasGame && !m_gameThings.contains(thing))
            idFinding(CheckSeverity::Error, "ids.game-picture", thingLine, k, Th,
                      QStringLiteral("物体编号 %1 在游戏的数据目录里没有图片").arg(quoted(thing)));
        if (thingsKnown && !thingRecordForTag(m_things, thing))
            idFinding(CheckSeverity::Error, "ids.thing-record", thingLine, k, Th,
                      QStringLiteral("物体 %1 在游戏的物体表里没有记录：人物永远走不进这个格子").arg(quoted(thing)));
    }

    // Play, with the walking figure's own rule for which cell it may enter.
    // A shifted map would be judged by ids that belong to other cells.
    if (thingsKnown && !anyShifted) {
        std::array<bool, MapCellCount> open{};
        for (int k = 0; k < MapCellCount; ++k)
            open[std::size_t(k)]
                = canEnterThing(m_things, 2 * k + 1 < fieldCount ? fields[std::size_t(2 * k + 1)] : QString());
        const auto neighbours = [](int k, auto each) {
            const int column = k % MapColumns;
            if (column > 0)
                each(k - 1);
            if (column < MapColumns - 1)
                each(k + 1);
            if (k >= MapColumns)
                each(k - MapColumns);
            if (k + MapColumns < MapCellCount)
                each(k + MapColumns);
        };
        const int startLine = fieldLine[0];
        bool walledIn = true;
        neighbours(0, [&](int n) { walledIn = walledIn && !open[std::size_t(n)]; });
        if (walledIn) {
            add(CheckSeverity::Error, "play.start-blocked", startLine, 0,
                QStringLiteral("%1：人物的起点格子四面都被堵住了").arg(describeCell(0)), CheckLayer::Things);
        } else {
            std::array<bool, MapCellCount> reached{};
            std::deque<int> queue{0};
            reached[0] = true;
            while (!queue.empty()) {
                const int k = queue.front();
                queue.pop_front();
                neighbours(k, [&](int n) {
                    if (!reached[std::size_t(n)] && open[std::size_t(n)]) {
                        reached[std::size_t(n)] = true;
                        queue.push_back(n);
                    }
                });
            }
            std::vector<int> never;
            for (int k = 1; k < MapCellCount; ++k) {
                if (open[std::size_t(k)] && !reached[std::size_t(k)])
                    never.push_back(k);
            }
            if (!never.empty()) {
                QStringList listed;
                for (std::size_t i = 0; i < never.size() && i < std::size_t(UnreachableListed); ++i)
                    listed << describeCell(never[i]);
                QString text = QStringLiteral("%1 个可以走进的格子从起点永远走不到：%2")
                                   .arg(never.size())
                                   .arg(listed.join(QStringLiteral("，")));
                if (never.size() > std::size_t(UnreachableListed))
                    text += QStringLiteral("，另有 %1 个").arg(never.size() - std::size_t(UnreachableListed));
                const int first = never.front();
                const int line
                    = 2 * first + 1 < fieldCount ? fieldLine[std::size_t(2 * first + 1)] : std::max(lineCount, 1);
                add(CheckSeverity::Warning, "play.unreachable", line, first, text, CheckLayer::Things);
            }
        }
    }

    // Water the figure walks on: one finding per 4-connected area of water
    // backgrounds whose thing lets the figure in.
    if (thingsKnown && backgroundsKnown && !anyShifted) {
        const auto thingOf = [&](int k) { return 2 * k + 1 < fieldCount ? fields[std::size_t(2 * k + 1)] : QString(); };
        std::array<bool, MapCellCount> openWater{};
        for (int k = 0; k < MapCellCount && 2 * k < fieldCount; ++k) {
            const BackgroundInfo* record = backgroundRecordForId(m_backgrounds, fields[std::size_t(2 * k)]);
            openWater[std::size_t(k)] = record && record->Flag && canEnterThing(m_things, thingOf(k));
        }
        const auto water = waterBlockerRecord(m_things);
        const QString blocker = water ? QStringLiteral("挡路的物体，例如“水面”（物体 -%1）").arg(*water)
                                      : QStringLiteral("挡路的物体");
        std::array<bool, MapCellCount> seen{};
        for (int first = 0; first < MapCellCount; ++first) {
            if (!openWater[std::size_t(first)] || seen[std::size_t(first)])
                continue;
            std::vector<int> area;
            std::deque<int> queue{first};
            seen[std::size_t(first)] = true;
            while (!queue.empty()) {
                const int k = queue.front();
                queue.pop_front();
                area.push_back(k);
                const int column = k % MapColumns;
                for (const int n :
                     {column > 0 ? k - 1 : -1, column < MapColumns - 1 ? k + 1 : -1, k - MapColumns, k + MapColumns}) {
                    if (n >= 0 && n < MapCellCount && openWater[std::size_t(n)] && !seen[std::size_t(n)]) {
                        seen[std::size_t(n)] = true;
                        queue.push_back(n);
                    }
                }
            }
            add(CheckSeverity::Warning, "play.open-water", fieldLine[std::size_t(2 * first)], first,
                QStringLiteral("%1：%2 个水面格子人物可以走上去（背景从不挡路）：在上面放%3")
                    .arg(describeCell(first))
                    .arg(area.size())
                    .arg(blocker),
                CheckLayer::Background);
            std::sort(area.begin(), area.end());
            findings.back().area = std::move(area);
            if (water)
                findings.back().cover = QString::number(-*water);
        }
    }

    std::stable_sort(findings.begin(), findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    return findings;
}

} // namespace common
