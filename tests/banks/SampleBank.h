#pragma once

#include <QString>

// The sample bank (tools/sample-bank), built once per test process with the
// test key of TempProgramFolder and copied into program folders as needed.
namespace SampleBank {

// Copies MedicalDB.db into `<programFolder>/data`. False when the bank
// could not be built or copied.
bool installInto(const QString& programFolder);

// The built bank file, or an empty text when it could not be built.
QString builtFile();

} // namespace SampleBank
