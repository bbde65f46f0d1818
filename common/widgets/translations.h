#pragma once
// Qt's own texts (file dialogs, message box buttons) in Simplified Chinese,
// like the programs' own texts.
namespace common {

// Installs Qt's Chinese translations into the running application; call it
// right after the QApplication is made. Without the translation files (the
// Debian package qt6-translations-l10n) Qt's texts stay English.
void loadQtTranslations();

} // namespace common
