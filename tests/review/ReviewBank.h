#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The review tests' bank: the store tests' bank of user state (UserStateBank)
// written into the program folder and opened in the store, with extra
// statements run after its rows.
namespace ReviewBank {

bool open(const QString& programFolder, const QStringList& extra = QStringList());

// Statements that add `count` answered questions (ids from 5000) to group
// 1002, each wrong, a favourite and with a note, answered at `time`.
QString manyAnswered(int count, const QString& time = QStringLiteral("2024-06-01 00:00:00:000"));

int count(const QString& sql, const QVariantList& values = QVariantList());

} // namespace ReviewBank
