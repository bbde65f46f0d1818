#pragma once
// Field-based reading of the game's text tables and map files.
//
// A file is one sequence of fields. Fields are separated by a comma or a line
// end (CR LF, or a lone CR or LF); blanks before a field are skipped. A field
// that begins with a double quote runs to the next double quote, commas and
// all; anything between that closing quote and the next separator is
// dropped. Any other field runs to the next comma or line end, with trailing
// blanks removed. Empty lines between fields are skipped, but a comma followed
// by a line end gives an empty field.
//
// Whatever the bytes, reading stays bounded: input is read in chunks, and a
// field (or a run of blanks and empty lines) longer than maxFieldBytes ends
// the input there (a damaged file).
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;

namespace common {

class FieldReader {
public:
    static constexpr qsizetype maxFieldBytes = 1 << 20;

    // Reads from a device that stays owned by the caller.
    explicit FieldReader(QIODevice* device);
    // Reads from bytes in memory.
    explicit FieldReader(QByteArray bytes);

    // The next field, or nothing once the input has no more fields.
    std::optional<QByteArray> next();

    // Byte offsets into the input: where the field next() gave last began
    // (its opening quote, if any), and how far reading has got.
    qsizetype fieldStart() const { return m_fieldStart; }
    qsizetype offset() const { return m_consumed + m_pos; }

private:
    bool fill(); // append the next chunk; false at the end of input
    int peek();  // next byte or -1 at the end of input
    void skipOne() { ++m_pos; }

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_consumed = 0; // bytes dropped from the front of m_buffer
    qsizetype m_fieldStart = 0;
    bool m_afterComma = false;
    bool m_exhausted = false;
};

// Decodes text from the game's files (GBK, the code page of its Chinese texts).
QString decodeText(const QByteArray& bytes);
// Encodes text for the game's files; none when a character has no GBK form.
std::optional<QByteArray> encodeText(const QString& text);

// A text file opened for reading by fields, with the fields decoded to text.
class FieldFile {
public:
    explicit FieldFile(const QString& path);
    FieldFile(const FieldFile&) = delete;
    FieldFile& operator=(const FieldFile&) = delete;

    const QString& path() const { return m_path; }
    bool isOpen() const { return m_reader != nullptr; }

    // The next field, or nothing when the file is not open or has no more.
    std::optional<QString> next();
    // The same for callers that let failures pass: throws GameError
    // ("file not found"/"access" when it could not be opened, "input past end").
    QString nextOrFail();
    // The next field as a 16-bit whole number (read strictly, rounded half
    // to even), or GameError: type mismatch for a text that is no number,
    // overflow for a number beyond the range, as nextOrFail otherwise.
    std::int16_t nextWhole16OrFail();

private:
    QString m_path;
    QFile m_file;
    std::unique_ptr<FieldReader> m_reader;
};

} // namespace common
