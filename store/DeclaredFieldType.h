#pragma once

#include <QString>
#include <QVariant>

// The field type the driver reports for a column's declared type: whole
// numbers, real numbers, blobs; anything else is text.
QVariant::Type declaredFieldType(const QString& declared);
