#pragma once
// The peer tile-map editor (the Debian package tiled) run as a black box
// under an Xvfb of its own: `tiled --export-map FORMAT IN OUT`.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace mapsmith_testing {

struct PeerEditor {
    QString tiled = QStandardPaths::findExecutable(QStringLiteral("tiled"));
    QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));

    bool installed() const { return !tiled.isEmpty() && !xvfbRun.isEmpty(); }

    // Its messages, or none (with a failure added) when it failed. `home` is
    // a folder of the test's own: no settings of the user's are read or written.
    std::optional<QString> exportMap(const char* format, const QString& in, const QString& out,
                                     const QString& home) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                                tiled, QStringLiteral("--export-map"), QLatin1String(format), in, out});
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tiled failed: " << process.readAll().toStdString();
            return std::nullopt;
        }
        return QString::fromLocal8Bit(process.readAll());
    }
};

} // namespace mapsmith_testing
