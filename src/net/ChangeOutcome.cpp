/*
 * Sorts a failed change: only refused connections and failure statuses count as known outcomes.
 */
#include "net/ChangeOutcome.h"

#include "kit/network/HttpTransport.h"

bool ChangeOutcome::isUnknown(const kit::HttpError& error) {
    return error.code != kit::HttpError::CannotConnectToHost &&
           error.code != kit::HttpError::BadServerResponse;
}
