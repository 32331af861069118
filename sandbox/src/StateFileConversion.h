#pragma once

#include <QJsonObject>
#include <QString>

namespace sandbox {

class SqliteDb;

// An earlier version kept everything in one JSON file of the data folder; its accounts, ids and
// merchant comments are taken over once, when the store is made, and the file left as it was.
class StateFileConversion {
public:
    // False, naming the file and what to do, when it is no JSON or not of the shape that version
    // wrote; such a file is refused rather than taken as holding nothing.
    static bool check(const QString& statePath, QString* error);
    // Throws StoreError.
    static void convert(SqliteDb& db, const QString& statePath);

private:
    static bool read(const QString& statePath, QJsonObject* state, QString* error);
};

} // namespace sandbox
