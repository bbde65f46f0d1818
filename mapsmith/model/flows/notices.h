#pragma once
// The one line of notices under the tool window's buttons, as a model: the
// text shown now and what kind of notice it is. Everything that tells the
// map maker something in passing (a load's findings, a play-test, a recovery
// write that failed, a gesture's count) says it here; the tool window only
// shows the text.
#include <QObject>
#include <QString>

namespace mapsmith {

class Notices : public QObject {
    Q_OBJECT
public:
    // Some notices are taken back by what they were about, and only while
    // they are still the one shown.
    enum class Kind {
        Plain,
        // About the last gesture on the canvas: it goes when the brush or the
        // edited layer changes.
        Gesture,
        // A recovery write failed: the next good write takes it back.
        RecoveryTrouble,
    };

    explicit Notices(QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    Kind kind() const { return m_kind; }

    // Shows the text (empty: none), whatever was shown before.
    void show(const QString& text, Kind kind = Kind::Plain);
    // A notice about a gesture; an empty text takes back only a gesture's.
    void showGesture(const QString& text);
    // Takes the notice back if the one shown is of this kind.
    void withdraw(Kind kind);

signals:
    void changed(const QString& text);

private:
    QString m_text;
    Kind m_kind = Kind::Plain;
};

} // namespace mapsmith
