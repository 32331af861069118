/*
 * Turns parameter maps into the two body forms the transport sends: a percent-escaped query string
 * and a multipart form. Both pass values through textForm. Both walk the QVariantMap in its
 * ascending key order, so the same map always encodes the same way.
 */
#include "kit/network/FormEncoding.h"

#include <QHttpMultiPart>
#include <QLocale>
#include <QNetworkRequest>

#include <cmath>

namespace kit {

namespace {

// A name inside a quoted header value: no quote, backslash or line break may end it early.
QByteArray quotedHeaderValue(const QString& text) {
    // The characters are stripped rather than escaped, so a name such as a"b becomes ab in the
    // header.
    QByteArray value = text.toUtf8();
    value.replace('"', "").replace('\\', "").replace('\r', "").replace('\n', "");
    return value;
}

} // namespace

QString HttpTransport::textForm(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers travel without a fraction, as the number 10 travels as "10".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Fractions, and numbers at or beyond 1e15, use the shortest text that reads back to the
        // same double; for example, 2.5 gives "2.5".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

QByteArray HttpTransport::percentEscape(const QString& text) {
    // Unreserved characters stay; of the query's own delimiters only "/" and "?" survive.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("/?"));
}

// Parameters {"b": 1, "a": "x y"} give "a=x%20y&b=1"; an empty map gives an empty array, which GET
// takes to mean no query at all.
QByteArray HttpTransport::queryString(const QVariantMap& parameters) {
    QByteArray out;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += percentEscape(it.key());
        out += '=';
        out += percentEscape(textForm(it.value()));
    }
    return out;
}

QHttpMultiPart* multipartForm(const QVariantMap& parameters,
                              const QList<HttpTransport::FilePart>& files) {
    // The caller takes ownership of the returned multipart; the transport parents it to the reply
    // it is posted with.
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArrayLiteral("form-data; name=\"") + quotedHeaderValue(it.key()) + '"');
        part.setBody(HttpTransport::textForm(it.value()).toUtf8());
        multiPart->append(part);
    }
    for (const HttpTransport::FilePart& file : files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArrayLiteral("form-data; name=\"") +
                           quotedHeaderValue(QString::fromUtf8(file.name)) +
                           QByteArrayLiteral("\"; filename=\"") + quotedHeaderValue(file.fileName) +
                           '"');
        // Each file part carries its own content type; the text parts carry none.
        part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
        part.setBody(file.data);
        multiPart->append(part);
    }
    return multiPart;
}

} // namespace kit
