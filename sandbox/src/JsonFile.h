#pragma once

#include <QJsonDocument>
#include <QString>

namespace sandbox {

// The JSON files the sandbox reads: its demo data and the state file of an earlier version.
class JsonFile {
public:
    // False, with the reason naming the file, when it cannot be opened or is no JSON.
    static bool read(const QString& file, QJsonDocument* doc, QString* error);
};

} // namespace sandbox
