// The field reader of map files and tables on any bytes: reading from memory
// and from a device that hands out the bytes in small, uneven pieces must give
// the same fields, every field stays within the size limit, reading ends, and
// decoding any field as text is safe.
#include "common/core/fields.h"

#include "fuzz_support.h"

#include <QIODevice>

#include <cstdlib>
#include <vector>

namespace fuzz_field_reader {

namespace {

// A device that gives out at most a few bytes per read, the sizes taken from
// the input itself, so that fields and line ends straddle every possible
// boundary between two reads.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray data, QByteArray pieces)
        : m_data(std::move(data))
        , m_pieces(std::move(pieces))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        if (m_pos >= m_data.size())
            return 0;
        qint64 piece = 1;
        if (!m_pieces.isEmpty())
            piece = 1 + static_cast<unsigned char>(m_pieces[m_turn++ % m_pieces.size()]) % 7;
        const qint64 n = std::min({max, piece, qint64(m_data.size() - m_pos)});
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    QByteArray m_pieces;
    qsizetype m_pos = 0;
    qsizetype m_turn = 0;
};

std::vector<QByteArray> readAll(common::FieldReader& reader, qsizetype inputSize)
{
    std::vector<QByteArray> fields;
    while (auto field = reader.next()) {
        if (field->size() > common::FieldReader::maxFieldBytes)
            FUZZ_FAIL();
        fields.push_back(*field);
        // Every field consumes at least its separator or its text, so there
        // can never be more fields than bytes plus one.
        if (qsizetype(fields.size()) > inputSize + 1)
            FUZZ_FAIL();
    }
    // Once at its end the reader stays there.
    if (reader.next())
        FUZZ_FAIL();
    return fields;
}

} // namespace

int run(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz_support::bytes(data, size);

    common::FieldReader fromMemory(input);
    const std::vector<QByteArray> expected = readAll(fromMemory, input.size());

    // The piece sizes come from the input's own bytes, reversed.
    QByteArray pieces = input.right(16);
    std::reverse(pieces.begin(), pieces.end());
    TrickleDevice device(input, pieces);
    common::FieldReader fromDevice(&device);
    const std::vector<QByteArray> got = readAll(fromDevice, input.size());
    if (got != expected)
        FUZZ_FAIL();

    for (const QByteArray& field : expected)
        (void)common::decodeText(field);
    return 0;
}

void init()
{
}

} // namespace fuzz_field_reader

FUZZ_ENTRY_POINTS(fuzz_field_reader)
