#pragma once

namespace kit {
struct HttpError;
}

// What a failed change leaves known. The API has no request identifier, so a change whose answer
// was lost cannot be asked about; where a screen can read what the change would have done, it
// reads that before the customer sends the change again.
class ChangeOutcome {
public:
    // True when the server may have carried the change out: the request may have reached it and
    // no answer was read (the connection dropped, the time ran out, the answer could not be read).
    // False when it never got there or answered with a failure status.
    static bool isUnknown(const kit::HttpError& error);
};
