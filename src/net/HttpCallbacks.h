#pragma once

#include "kit/network/HttpTransport.h"

#include <QJsonObject>
#include <QJsonValue>

#include <functional>

// What a screen hands the request layer: the parsed answer (an object, a list, or undefined when
// the body was not JSON) or the transport's error.
using HttpSuccess = std::function<void(const kit::HttpOperation&, const QJsonValue& response)>;
using HttpFailure = std::function<void(const kit::HttpOperation&, const kit::HttpError&)>;
// What a successful request that changes state leaves in what the app keeps (the credential store,
// the session, the user defaults), given the answer's envelope. It runs whatever has become of the
// screen that sent the request, so it must not touch that screen.
using HttpStored = std::function<void(const QJsonObject& answer)>;
