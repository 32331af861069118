#pragma once

#include <QString>

namespace sandbox {

// The store file is checked when the sandbox starts, before anything writes to it: a damaged
// file, one another program made, or one of a format this sandbox does not know is refused, and
// left as it was, instead of failing the requests that reach its damage one by one or having
// tables written into it.
class StoreCheck {
public:
    // False, with what is wrong and what to do, naming the file. A missing or empty file, or one
    // without tables, passes as `fresh`: the store is still to be made.
    static bool check(const QString& path, bool* fresh, QString* error);
};

} // namespace sandbox
