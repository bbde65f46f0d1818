/*
 * Holds the notice shown and its kind; every change, a take-back included, goes through show and
 * emits changed.
 */
#include "flows/notices.h"

namespace mapsmith {

Notices::Notices(QObject* parent)
    : QObject(parent)
{
}

void Notices::show(const QString& text, Kind kind)
{
    m_text = text;
    m_kind = kind;
    emit changed(m_text);
}

void Notices::showGesture(const QString& text)
{
    if (text.isEmpty())
        withdraw(Kind::Gesture);
    else
        show(text, Kind::Gesture);
}

void Notices::withdraw(Kind kind)
{
    // Nothing shown: no second changed.
    if (m_kind == kind && !m_text.isEmpty())
        show(QString());
}

} // namespace mapsmith
