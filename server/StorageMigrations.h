#pragma once

#include <QStringList>

// The schema in numbered steps, each a list of statements separated by
// ';'. Step n brings a store from version n-1 to n; a step, once
// released, never changes.
namespace StorageMigrations {

QStringList steps(bool postgres);

} // namespace StorageMigrations
