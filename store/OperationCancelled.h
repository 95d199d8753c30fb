#pragma once

// Whether the thread running a store operation has been asked to stop; long
// reads check it between rows and give up with -1.
bool operationCancelled();
