#pragma once

#include <QList>
#include <QStringList>

// The schema in numbered steps, each a list of statements. Step n brings a
// store from version n-1 to n; a step, once released, never changes.
namespace StorageMigrations {

QList<QStringList> steps(bool postgres);

} // namespace StorageMigrations
