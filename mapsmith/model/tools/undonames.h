#pragma once
// The names the tools' steps carry in the undo history ("历史").
#include <QString>

namespace mapsmith::UndoNames {

inline const QString Rectangle = QStringLiteral("矩形");
inline const QString Stamp = QStringLiteral("印章");
inline const QString Erase = QStringLiteral("擦除");
inline const QString Cut = QStringLiteral("剪切");
inline const QString Delete = QStringLiteral("删除");

} // namespace mapsmith::UndoNames
