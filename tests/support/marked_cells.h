#pragma once
// 450 two-layer map cells without a stage, each holding a small marker
// picture (5 x 5) to begin with, so that a cell that keeps its picture can be
// told from one that got a new one.
#include "common/core/mapfile.h"
#include "common/widgets/stage.h"

#include <QPixmap>

#include <memory>
#include <vector>

namespace testing_support {

struct MarkedCells {
    static constexpr int MarkerHeight = 5;

    std::vector<std::unique_ptr<common::Sprite>> owned;
    std::vector<common::Sprite*> ImageI;  // backgrounds
    std::vector<common::Sprite*> ImageII; // things

    MarkedCells()
    {
        QPixmap marker(5, MarkerHeight);
        marker.fill(Qt::red);
        for (int k = 0; k < 2 * common::MapCellCount; ++k) {
            owned.push_back(std::make_unique<common::Sprite>());
            owned.back()->setPicture(marker);
            (k % 2 ? ImageII : ImageI).push_back(owned.back().get());
        }
    }
};

} // namespace testing_support
