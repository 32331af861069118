#pragma once

#include "RequestFramer.h"

namespace sandbox {

class DemoStore;
class HttpServer;

// POST /upload, a multipart form of "token" (from "user/getQiniuToken"), an optional "key" and
// "file", answered {"key", "hash"} as the cloud store the app was made for answers, or
// {"error": reason} with the status that store gives. The file part is written to a temporary
// file of the data folder as it is read from the request, and moved into place when the upload
// is taken: it is held in memory once, in the request, whose bytes the connection loop counts.
class UploadApi {
public:
    static constexpr size_t mostBodyBytes = 8 * 1024 * 1024;

    // What the connection loop needs to know of the path's bodies.
    static RequestFramer::PathRule pathRule();
    static void install(HttpServer& http, DemoStore& store);
};

} // namespace sandbox
