#pragma once

// What the store needs of the web client to send the feedback and error
// reports kept in the journal while the service could not be reached. The
// client lives in a library built after the store, so the program plugs it
// in (SqliteClass::setOutboxSender).
class OfflineOutboxSender
{
public:
    virtual ~OfflineOutboxSender() = default;

    // Starts sending the kept rows, one request at a time, and returns at
    // once; a row leaves the journal only when the service accepted it.
    // A call while a run is under way does nothing.
    virtual void sendOutbox() = 0;
};
