#pragma once

// What a call to one of the server's stores came to. Every call may come
// from any worker thread. Unavailable means the store could not be reached
// (the request may be sent again later); nothing of a failed call is kept.
class StoreOutcome
{
public:
    enum Outcome { Done, NotFound, Exists, Unavailable };
};
