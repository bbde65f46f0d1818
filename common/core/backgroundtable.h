#pragma once
// The background table "PID.txt": for each background picture a name and a
// flag. The game stores the flag and never reads it; the shipped table marks
// water with it (river, banks), which the figure walks on all the same, since
// backgrounds never block. The editor and the map check read it to warn
// about water without a blocking thing on it.
#include "common/core/tablefile.h"

#include <QString>

#include <vector>

namespace common {

struct BackgroundInfo {
    QString Text;
    bool Flag = false; // true: the picture shows water
};

// Record n describes background picture n.
using BackgroundTable = std::vector<BackgroundInfo>;

// Reads the table from path into `table` with the tables' skipping rules.
void readBackgroundTable(const QString& path, BackgroundTable& table, LogCategory category);

// The record a background id selects: the id read as a plain whole number,
// or none (no such record, no number).
const BackgroundInfo* backgroundRecordForId(const BackgroundTable& table, QStringView id);

} // namespace common
