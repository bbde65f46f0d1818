/*
 * Compares the program's picture reader with Qt's own reader on the same bytes. qtReads decodes a
 * buffered copy with auto-transform off. expectReadAsQtReads writes the bytes into a temporary
 * DataTree, which also becomes the program folder. It then expects both readers to agree on
 * whether reading succeeds and, when both succeed, on the image itself.
 */
#include "support/qtpictures.h"

#include "support/fixtures.h"

#include "common/core/pictures.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace testing_support {

QImage qtReads(const QByteArray& bytes, const char* format)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    return reader.read();
}

void expectReadAsQtReads(const QByteArray& bytes, const char* format, const std::string& name)
{
    DataTree tree;
    const QString file = QStringLiteral("p.") + QString::fromLatin1(format);
    tree.write(file, bytes);
    const QImage qt = qtReads(bytes, format);
    const auto ours = common::readImage(tree.path(file));
    EXPECT_EQ(bool(ours), !qt.isNull()) << name;
    if (ours && !qt.isNull()) {
        EXPECT_EQ(*ours, qt) << name;
    }
}

} // namespace testing_support
