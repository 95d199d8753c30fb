#pragma once

#include <QString>

// The machine value that the record requests carry: the machine id joined
// to an identity of this installation's journal of one subject.
//
// The record server keys a record by account, subject, machine value and
// journal serial. Every program folder on one computer has the same machine
// id, and a fresh bank numbers its journal from 1 again: with the bare
// machine id a reinstall, a second folder or a fresh download of the bank
// would send serials the server already holds from another journal, and
// replace those records. So each journal gets an identity of its own:
//
// - kept in Config.ini ([Sync]), which nothing replaces: not the updater
//   (it never installs a package's Config.ini), not a data repair or a
//   subject update (they replace the bank, keep its journal and its
//   synchronisation times);
// - bound to the folder it was made in: a copied folder, whose bank's
//   journal then goes on in two places, gets identities of its own;
// - given up when the bank's journal is no longer the one it spoke for:
//   the bank keeps the serial of the last row sent, this file too; a bank
//   that says less (a fresh download, a restored backup) numbers its new
//   rows over serials already sent, so it gets a new identity.
//
// A new identity costs nothing on the server: the rows sent under an
// earlier one stay there and come to every installation, this one
// included (the server only leaves out the requester's own value).
class SyncInstallation
{
public:
    // "<machine id>.<identity>" for `subject`, whose bank says the last row
    // it sent was `sentSerial` (0: none). Makes and keeps the identity when
    // there is none, or when it no longer fits (see above). Empty when the
    // subject is empty.
    static QString machineValue(const QString& machineId, const QString& subject, qlonglong sentSerial);
    // After the server accepted an upload: the subject's journal has been
    // sent up to `sentSerial` under its identity.
    static void sent(const QString& subject, qlonglong sentSerial);
};
