#pragma once
// Small data trees for tests: a temporary program folder, filled with the
// shipped data or with exactly the files a test needs.
#include "common/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

namespace common {
// A failure in a test's message: its number and description.
inline void PrintTo(const GameError& error, std::ostream* out)
{
    *out << error.what();
}
} // namespace common

namespace testing_support {

// The repository's data folder (data/wanderer, data/mapsmith, data/builtin).
QString sourceDataDir();

class DataTree {
public:
    // An empty program folder; with a subfolder name of data/ ("wanderer",
    // "mapsmith"), a copy of that shipped tree. It becomes the program folder.
    explicit DataTree(const QString& shippedTree = QString());
    ~DataTree();

    QString root() const { return m_dir.path(); }
    // Path below the program folder, relative path with backslashes or slashes.
    QString path(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    void remove(const QString& relative) const;
    // Copies a file of the shipped trees (relative to data/) into this tree.
    void copyFromShipped(const QString& fromRelative, const QString& toRelative) const;
    // A solid-colour picture file (jpg, gif or png by the extension).
    void writePicture(const QString& relative, int width = 32, int height = 32, unsigned rgb = 0x336633) const;

private:
    QTemporaryDir m_dir;
};

// Records unhandled failures instead of failing the test, while it lives.
class FatalRecorder {
public:
    FatalRecorder();
    ~FatalRecorder();
    const std::vector<common::GameError>& failures() const { return m_failures; }

private:
    std::vector<common::GameError> m_failures;
    common::FatalHandler m_previous;
};

// Collects the messages logged under the categories matching a filter rule
// such as "wanderer.tiletables.debug=true", while it lives.
class LogCapture {
public:
    explicit LogCapture(const QString& rule);
    ~LogCapture();
    const QStringList& messages() const { return m_messages; }
    // True when a message contains every one of the texts.
    bool has(std::initializer_list<QString> texts) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

// Lets posted events and deferred deletes run.
void processEvents();

} // namespace testing_support
