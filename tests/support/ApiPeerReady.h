#pragma once

namespace support {

class ApiPeer;

// Returns once the peer's accept loop runs. A peer stopped before that point never stops (its
// server ignores a stop that comes before it listens), so tests whose peer may get no request
// call this first.
void waitUntilServing(ApiPeer& peer);

} // namespace support
