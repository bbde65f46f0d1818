#include "common/core/fields.h"

#include "common/core/errors.h"
#include "common/core/numbers.h"
#include "common/core/regularfile.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace common {

namespace {
constexpr qint64 chunkBytes = 64 * 1024;

bool isBlank(int c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(int c)
{
    return c == '\r' || c == '\n';
}
} // namespace

FieldReader::FieldReader(QIODevice* device)
    : m_device(device)
{
}

FieldReader::FieldReader(QByteArray bytes)
    : m_buffer(std::move(bytes))
{
}

bool FieldReader::fill()
{
    if (!m_device || m_exhausted)
        return false;
    // Drop what has been consumed so the buffer only holds the current field.
    if (m_pos > 0) {
        m_consumed += m_pos;
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype before = m_buffer.size();
    m_buffer.resize(before + chunkBytes);
    const qint64 got = m_device->read(m_buffer.data() + before, chunkBytes);
    if (got <= 0) {
        m_buffer.resize(before);
        m_device = nullptr;
        return false;
    }
    m_buffer.resize(before + got);
    return true;
}

int FieldReader::peek()
{
    if (m_pos >= m_buffer.size() && !fill())
        return -1;
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

std::optional<QByteArray> FieldReader::next()
{
    if (m_exhausted)
        return std::nullopt;

    // Skip blanks; between lines also skip empty lines. A run of them longer
    // than any field may be is a damaged file: the input ends there, so that
    // even endless blanks are not read without end.
    qsizetype skipped = 0;
    for (int c = peek(); c != -1; c = peek()) {
        if (!isBlank(c) && (m_afterComma || !isLineEnd(c)))
            break;
        skipOne();
        if (++skipped > maxFieldBytes) {
            m_exhausted = true;
            return std::nullopt;
        }
    }
    int c = peek();
    if (c == -1) {
        m_exhausted = true;
        return std::nullopt;
    }
    m_fieldStart = offset();

    QByteArray field;
    auto tooLong = [&] {
        if (field.size() <= maxFieldBytes)
            return false;
        m_exhausted = true;
        return true;
    };

    if (c == '"') {
        skipOne();
        for (c = peek(); c != -1 && c != '"'; c = peek()) {
            field.append(static_cast<char>(c));
            skipOne();
            if (tooLong())
                return std::nullopt;
        }
        if (c == '"')
            skipOne();
        // Whatever stands between the closing quote and the separator is dropped.
        qsizetype dropped = 0;
        for (c = peek(); c != -1 && c != ',' && !isLineEnd(c); c = peek()) {
            skipOne();
            if (++dropped > maxFieldBytes) {
                m_exhausted = true;
                return std::nullopt;
            }
        }
    } else {
        for (c = peek(); c != -1 && c != ',' && !isLineEnd(c); c = peek()) {
            field.append(static_cast<char>(c));
            skipOne();
            if (tooLong())
                return std::nullopt;
        }
        while (!field.isEmpty() && isBlank(static_cast<unsigned char>(field.back())))
            field.chop(1);
    }

    // Consume the separator: a comma, or one line end (CR LF counts as one).
    m_afterComma = false;
    if (c == ',') {
        skipOne();
        m_afterComma = true;
    } else if (c == '\r') {
        skipOne();
        if (peek() == '\n')
            skipOne();
    } else if (c == '\n') {
        skipOne();
    }
    return field;
}

QString decodeText(const QByteArray& bytes)
{
    // GBK keeps ASCII as it is. Most fields (numbers, ids, file names) are
    // ASCII: they need no converter, whose making loads ICU's libraries and
    // data (2 to 3 MiB of the editor's memory, which otherwise reads no
    // Chinese text at all) and costs more than the decoding.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeText(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || decodeText(bytes) != text)
        return std::nullopt;
    return bytes;
}

FieldFile::FieldFile(const QString& path)
    : m_path(path)
    , m_file(path)
{
    if (openRegularFile(m_file, path))
        m_reader = std::make_unique<FieldReader>(&m_file);
}

std::optional<QString> FieldFile::next()
{
    if (!m_reader)
        return std::nullopt;
    auto field = m_reader->next();
    if (!field)
        return std::nullopt;
    return decodeText(*field);
}

QString FieldFile::nextOrFail()
{
    if (!m_reader)
        throw GameError::openFailed(m_path);
    auto field = next();
    if (!field)
        throw GameError::inputPastEnd(m_path);
    return *field;
}

std::int16_t FieldFile::nextWhole16OrFail()
{
    const QString text = nextOrFail();
    if (auto value = wholeNumber16(text))
        return *value;
    if (strictNumber(text))
        throw GameError(ErrOverflow, QStringLiteral("溢出：%1 中的“%2”").arg(m_path, text.left(40)));
    throw GameError::typeMismatch(m_path, text);
}

} // namespace common
