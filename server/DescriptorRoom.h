#pragma once

// How the descriptors the system lets the server hold are shared. Each
// connection held is one; beyond the table some are kept in reserve: for
// connections accepted and not yet taken or refused, for the spool's files
// (the backlogs of replies whose clients lag, and each published file being
// sent, once however many clients read it), and for the store's files and
// sockets, so that however many clients come and go the store still opens.
struct DescriptorRoom
{
    // Connections the table holds at once.
    int connections = 0;
    // Connections accepted and not yet taken by the gate; past it the rest
    // wait in the system's backlog.
    int waiting = 0;
    // Files the reply spool holds open at once, its shared ones included.
    int spoolFiles = 0;

    // Raises the soft limit on open files to the hard one, then shares
    // what it allows among `workers` with the store, and at most `wanted`
    // connections.
    static DescriptorRoom atStart(int workers, int wanted);
    // The share of `limit` descriptors.
    static DescriptorRoom of(long long limit, int workers, int wanted);
};
