#pragma once

#include "kit/HttpTransport.h"

#include <QJsonValue>

#include <functional>

// What a screen hands the request layer: the parsed answer (an object, a list, or undefined when
// the body was not JSON) or the transport's error.
using HttpSuccess = std::function<void(const kit::HttpOperation&, const QJsonValue& response)>;
using HttpFailure = std::function<void(const kit::HttpOperation&, const kit::HttpError&)>;
