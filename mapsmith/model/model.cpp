#include "model.h"

#include "commands/mapio.h"
#include "commands/tiledformat.h"
#include "flows/recoverynotices.h"

#include "common/core/paths.h"

namespace mapsmith {

namespace {
// Every cell of a fresh map, as the canvas build shows it.
CellValue freshBackground()
{
    return CellValue{QStringLiteral("2"), common::dataPath(u"\\pic\\2.jpg")};
}
CellValue freshThing()
{
    return CellValue{QStringLiteral("0"), common::dataPath(u"\\thi\\0.gif")};
}
} // namespace

EditorModel::EditorModel(Prompts& prompts)
    : m_document(freshBackground(), freshThing())
    , m_editing(m_document, m_palettes)
    , m_actions(m_document, prompts)
    , m_paletteActions(m_palettes, prompts)
    , m_toolBox(m_document, m_editing)
{
    m_document.setPictureLookup(
        [](Layer layer, const QString& id) { return editorPicture(layer, id).value_or(QString()); });
    // Maps travel to and from the peer tile-map editor in its two formats.
    m_actions.addFormat(std::make_unique<TiledMapFormat>(common::MapFormat::Tmx));
    m_actions.addFormat(std::make_unique<TiledMapFormat>(common::MapFormat::Json));
    // What a load or a save found goes on the notices line; a notice about
    // a gesture goes when the brush or the edited layer changes.
    QObject::connect(&m_actions, &MapActions::notice, &m_notices, [this](const QString& text) { m_notices.show(text); });
    QObject::connect(&m_editing, &EditingState::brushChanged, &m_notices,
                     [this] { m_notices.withdraw(Notices::Kind::Gesture); });
    QObject::connect(&m_document, &MapDocument::layerChanged, &m_notices,
                     [this] { m_notices.withdraw(Notices::Kind::Gesture); });
}

EditorModel::~EditorModel()
{
    // A recovery write under way ends first.
    m_actions.setRecovery(nullptr);
    m_recovery.reset();
}

void EditorModel::setRecoveryFolder(const QString& folder)
{
    m_actions.setRecovery(nullptr);
    m_recovery.reset();
    if (folder.isEmpty())
        return;
    m_recovery = std::make_unique<Recovery>(folder, m_document);
    reportRecovery(*m_recovery, m_notices);
    m_actions.setRecovery(m_recovery.get());
}

} // namespace mapsmith
