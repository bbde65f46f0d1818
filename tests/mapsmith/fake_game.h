#pragma once
// A stand-in for the game in the play-test tests: a shell script named
// "wanderer" that records its arguments (one to a line) in "<script>.args"
// and its process id in "<script>.pid", then waits to be ended. Beside it
// the shipped game's "bases" tree, for the map check's rules that read it.
// The real game is started by the end-to-end test.
#include "common/core/gamefolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace mapsmith_testing {

// Waits, events running, until the condition holds (the game is another
// process); false after 10 s.
template <typename Condition>
bool waitUntil(Condition condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class FakeGame {
public:
    // `says`: what the game writes on its standard output once started (a
    // line "place X Y" as the game tells where its window was moved).
    explicit FakeGame(const QByteArray& says = {})
    {
        const QString folder = m_dir.filePath(QStringLiteral("wanderer"));
        QDir().mkpath(folder);
        m_program = folder + QStringLiteral("/wanderer");
        QFile script(m_program);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // exec: the process the editor ends is the one that waits.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n"
                     "echo $$ > \"$0.pid\"\n");
        if (!says.isEmpty())
            script.write("printf '%s\\n' '" + says + "'\n");
        script.write("exec sleep 300\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        copyTree(QStringLiteral(WANDERER_SOURCE_DATA_DIR "/wanderer/bases"), folder + QStringLiteral("/bases"));
    }

    common::GameLocation location() const { return {m_program, QFileInfo(m_program).absolutePath(), {m_program}}; }
    const QString& program() const { return m_program; }

    // The arguments of the last start (empty until the script has run).
    QStringList arguments() const
    {
        QFile file(m_program + QStringLiteral(".args"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    void forget() const
    {
        QFile::remove(m_program + QStringLiteral(".args"));
        QFile::remove(m_program + QStringLiteral(".pid"));
    }

private:
    static void copyTree(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir())
                copyTree(entry.filePath(), target);
            else
                EXPECT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
        }
    }

    QTemporaryDir m_dir;
    QString m_program;
};

// Whether a process with this id is still there (and not a zombie).
inline bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace mapsmith_testing
