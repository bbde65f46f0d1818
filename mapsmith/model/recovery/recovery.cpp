/*
 * Ties one editor's recovery to its document: undo-stack signals drive the writer, and the
 * folder's locks decide which recovery files this editor keeps.
 */
#include "recovery/recovery.h"

#include "document/mapdocument.h"

namespace mapsmith {

// m_folder is declared before m_writer, so own() is valid when the writer is built; the snapshot
// runs on the calling thread each time a write starts, and claimOwn returns at once while the lock
// is held.
Recovery::Recovery(const QString& folder, MapDocument& document, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_folder(folder)
    , m_writer(m_folder.own(), [this] {
        // The lock first: no other editor may take the file for one left behind.
        m_folder.claimOwn();
        return RecoveryData{m_document.fileName(), m_document.ids()};
    })
{
    m_writer.onResult = [this](const std::optional<common::GameError>& failure) {
        if (onResult)
            onResult(failure);
    };
    m_writer.onSetAside = [this](const QString& notice) {
        if (onSetAside)
            onSetAside(notice);
    };
    QUndoStack& undo = m_document.undoStack();
    connect(&undo, &QUndoStack::indexChanged, this, [this] { documentChanged(); });
    connect(&undo, &QUndoStack::cleanChanged, this, [this] { documentChanged(); });
}

Recovery::~Recovery() = default;

void Recovery::documentChanged()
{
    // Back at the saved state there is nothing to recover.
    if (m_document.isModified())
        m_writer.changed();
    else
        m_writer.discard();
}

void Recovery::adopt(const RecoveryFile& file)
{
    m_folder.releaseAllBut(file);
    m_restored = file;
}

void Recovery::forget()
{
    m_writer.discard();
    if (m_restored) {
        // The file goes while its lock is still held, so no other editor can take it in between.
        m_restored->remove();
        m_folder.release(*m_restored);
        m_restored.reset();
    }
}

} // namespace mapsmith
