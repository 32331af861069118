#pragma once

#include "kit/network/HttpTransport.h"

class QHttpMultiPart;

namespace kit {

// A multipart form: each parameter a text part (in ascending key order), then the files.
QHttpMultiPart* multipartForm(const QVariantMap& parameters,
                              const QList<HttpTransport::FilePart>& files);

} // namespace kit
