/*
 * Ties a Recovery's two hooks to the notices line.
 */
#include "flows/recoverynotices.h"

#include "flows/notices.h"
#include "recovery/recovery.h"

namespace mapsmith {

void reportRecovery(Recovery& recovery, Notices& notices)
{
    // Captures notices by reference: it must outlive the hooks set on recovery.
    recovery.onResult = [&notices](const std::optional<common::GameError>& failure) {
        // A good write withdraws only a RecoveryTrouble notice still shown.
        if (failure)
            notices.show(QStringLiteral("自动恢复文件未能写入：") + failure->description(), Notices::Kind::RecoveryTrouble);
        else
            notices.withdraw(Notices::Kind::RecoveryTrouble);
    };
    recovery.onSetAside = [&notices](const QString& text) { notices.show(text); };
}

} // namespace mapsmith
