#include "editor.h"

#include "canvas/form1.h"
#include "palettes/form2.h"
#include "splash/form3.h"

#include "common/errors.h"

#include <QLoggingCategory>

#include <utility>

namespace mapsmith {

Q_LOGGING_CATEGORY(lcStart, "mapsmith.start")

Editor::Editor()
    : m_prompts([this]() -> QWidget* { return m_form2.get(); })
    , m_model(m_prompts)
    , m_end([](int code) { common::endProgram(code); })
{
    m_model.actions().setProgramEnd([this](int code) { endProgram(code); });
}

Editor::~Editor()
{
    // The windows show the model: they go first.
    m_form2.reset();
    m_form1.reset();
    m_form3.reset();
}

void Editor::setRecoveryFolder(const QString& folder)
{
    m_model.setRecoveryFolder(folder);
    if (Recovery* recovery = m_model.recovery()) {
        recovery->onResult = [this](const std::optional<common::GameError>& failure) {
            if (!hasTools())
                return;
            // Never a box in the middle of painting: one line below the commands.
            tools().showNotice(failure ? QStringLiteral("自动恢复文件未能写入：%1").arg(failure->description())
                                       : QString());
        };
        recovery->onSetAside = [this](const QString& notice) {
            if (hasTools())
                tools().showNotice(notice);
        };
    }
}

Form3& Editor::splash()
{
    if (!m_form3)
        m_form3 = std::make_unique<Form3>([this] { showCanvas(); });
    return *m_form3;
}

Form1& Editor::canvas()
{
    if (!m_form1) {
        m_form1 = std::make_unique<Form1>(document(), editing(), [this](int built) { splash().showProgress(built); });
        m_form1->onClose = [this] { return actions().closeWindow(); };
    }
    return *m_form1;
}

Form2& Editor::tools()
{
    if (!m_form2)
        m_form2 = std::make_unique<Form2>(document(), palettes(), editing(), actions(), m_model.paletteActions());
    return *m_form2;
}

void Editor::endProgram(int code)
{
    if (m_end)
        m_end(code);
}

void Editor::start()
{
    splash().show();
}

void Editor::showCanvas()
{
    // Building the canvas is its load: the grid, with the splash's progress
    // bar following it. Then the tool window comes up, the splash goes and
    // the canvas is shown, in that order.
    Form1& form1 = canvas();
    tools().show();
    // The editing keys work whichever of the two windows is active.
    form1.addActions(tools().shortcutActions());
    splash().hide();
    form1.show();
    actions().offerRecovery();
    if (m_startMap.isEmpty())
        return;
    // Only once: the splash is hidden now and nothing shows the canvas again.
    const QString path = std::exchange(m_startMap, QString());
    if (!actions().loadStartMap(path))
        qCWarning(lcStart).noquote() << QStringLiteral("地图文件未能载入：%1").arg(path);
}

} // namespace mapsmith
