/*
 * Builds the temporary program folders and the failure and log recorders that tests share. A
 * DataTree copies a shipped data tree into a QTemporaryDir and makes that folder the program
 * folder while it lives. Its write and copy helpers make any missing parent folders first.
 * FatalRecorder and LogCapture each install a process-wide handler in their constructor and undo
 * it in their destructor. LogCapture sends messages through a single global pointer, guarded by a
 * mutex because messages may come from other threads.
 */
#include "support/fixtures.h"

#include "common/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <mutex>

namespace testing_support {

QString sourceDataDir()
{
    return QStringLiteral(WANDERER_SOURCE_DATA_DIR);
}

namespace {
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Only files are listed, so an empty shipped folder is not recreated; each file's parent
    // folders are made as it is copied.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
        // Whatever permissions the shipped file had, the copy gets owner write, so tests can
        // overwrite or delete it.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ReadOther);
    }
}

QString normalise(QString relative)
{
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For example, "\maps\a.map" becomes "maps/a.map", so the result is joined below the root with
    // a single slash.
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return relative;
}
} // namespace

DataTree::DataTree(const QString& shippedTree)
{
    EXPECT_TRUE(m_dir.isValid());
    if (!shippedTree.isEmpty())
        copyTree(sourceDataDir() + QLatin1Char('/') + shippedTree, m_dir.path());
    // From here on, code under test resolves program paths inside this temporary tree.
    common::setProgramFolder(m_dir.path());
}

DataTree::~DataTree()
{
    // Give back any permission a test took away, so the folder can be removed.
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // Owner execute is set too, because folders must be enterable for their contents to be
        // removed.
        QFile(entry).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Afterwards the program folder setting is empty, not whatever was set before construction.
    common::setProgramFolder(QString());
}

QString DataTree::path(const QString& relative) const
{
    return m_dir.path() + QLatin1Char('/') + normalise(relative);
}

void DataTree::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    // On failure the assertion returns from this method, naming the path, and nothing is written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    file.write(bytes);
}

void DataTree::remove(const QString& relative) const
{
    QFile::remove(path(relative));
}

void DataTree::copyFromShipped(const QString& fromRelative, const QString& toRelative) const
{
    const QString target = path(toRelative);
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite, so any existing target is removed first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(sourceDataDir() + QLatin1Char('/') + normalise(fromRelative), target));
}

void DataTree::writePicture(const QString& relative, int width, int height, unsigned rgb) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    if (target.endsWith(QLatin1String(".gif"))) {
        // Qt writes no GIF; a PNG under a .gif name is read by its content.
        ASSERT_TRUE(image.save(target, "PNG"));
    } else {
        ASSERT_TRUE(image.save(target));
    }
}

FatalRecorder::FatalRecorder()
{
    // Each failure is kept instead of passed on. The lambda captures this, so the destructor puts
    // the previous handler back before m_failures is destroyed.
    m_previous = common::setFatalHandler([this](const common::GameError& error) { m_failures.push_back(error); });
}

FatalRecorder::~FatalRecorder()
{
    common::setFatalHandler(m_previous);
}

namespace {
LogCapture* s_capture = nullptr;
// Picture decoders may warn from the threads that read pictures ahead.
std::mutex s_captureMutex;
}

LogCapture::LogCapture(const QString& rule)
{
    // If a second capture is made, it becomes the only target, and destroying either capture
    // clears the target.
    s_capture = this;
    m_previous = qInstallMessageHandler(handler);
    QLoggingCategory::setFilterRules(rule);
}

LogCapture::~LogCapture()
{
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(m_previous);
    s_capture = nullptr;
}

bool LogCapture::has(std::initializer_list<QString> texts) const
{
    std::lock_guard lock(s_captureMutex);
    for (const QString& message : m_messages) {
        bool all = true;
        // For example, "wanderer.tiletables: loaded 3" matches {"tiletables", "loaded"} but not
        // {"loaded", "missing"}; an empty list matches any message.
        for (const QString& text : texts)
            all = all && message.contains(text);
        if (all)
            return true;
    }
    return false;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    std::lock_guard lock(s_captureMutex);
    // The previous handler is not called, so captured messages are not printed, and messages
    // logged while no capture exists are dropped.
    if (s_capture)
        s_capture->m_messages.append(QString::fromLatin1(context.category ? context.category : "")
                                     + QStringLiteral(": ") + message);
}

void processEvents()
{
    // Deferred deletes are sent before and after the loop turn, so objects scheduled for deletion
    // before the turn, or during it, are both deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testing_support
