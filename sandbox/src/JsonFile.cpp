/*
 * Reads a whole file into a QJsonDocument, and fails with a message when the file cannot be opened
 * or its text parses to a null document.
 */
#include "JsonFile.h"

#include <QFile>

namespace sandbox {

bool JsonFile::read(const QString& file, QJsonDocument* doc, QString* error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(file);
        return false;
    }
    QJsonParseError parseError;
    *doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    // A parse error leaves the document null, and parseError then says where it failed.
    if (doc->isNull()) {
        *error = QStringLiteral("%1: %2").arg(file, parseError.errorString());
        return false;
    }
    return true;
}

} // namespace sandbox
