#pragma once
// One layer of the pictures being edited, as a list for a view: each row a
// picture number with its id and name as text, its picture as the icon and
// its rules as marks (pictureMarks.h draws them). The icons are read only
// when the view asks for them, which it does for the rows it shows, and kept
// for a while: a layer of 10 000 pictures opens at once.
#include "pictures/picturesdocument.h"

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSet>

namespace mapsmith {

class PictureList : public QAbstractListModel {
public:
    enum Role {
        NumberRole = Qt::UserRole, // int: the picture number
        BlocksRole,                // bool: the figure cannot enter (a thing without a record blocks too)
        FrontRole,                 // bool: drawn in front of the figure
        WaterRole,                 // bool: a background of water
        DiffersRole,               // bool: the two trees do not agree on it
    };

    PictureList(PicturesDocument& document, PictureLayer layer, QObject* parent = nullptr);

    PictureLayer layer() const { return m_layer; }
    const PictureItem* item(int row) const;
    // The row of a picture number (-1: none).
    int rowOf(int number) const;

    // The document changed; differing: the picture numbers of this layer
    // that the differences name. Rows stay (and the view's selection with
    // them) while their number stays; pictures are read again.
    void refresh(const QSet<int>& differing);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap icon(const PictureItem& item) const;

    PicturesDocument& m_document;
    PictureLayer m_layer;
    int m_rows = 0;
    QSet<int> m_differing;
    mutable QCache<int, QPixmap> m_icons;
};

} // namespace mapsmith
