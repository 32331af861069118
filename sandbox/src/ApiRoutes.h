#pragma once

#include "ApiAnswer.h"
#include "ApiRequest.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace sandbox {

class DemoStore;
struct DemoUser;

// The API paths and their handlers, one function per path. How a path is registered decides
// what its handler may touch and what is checked before it runs:
// - catalogue(): reads only what never changes after loading (merchants, industries, news, and
//   comments through their own lock); runs without the store lock, so lists never queue.
// - open(): reads or changes accounts without a session (sign-in, codes, registration); runs
//   as one store transaction.
// - user(): needs a live "token"; the handler gets its account, an unknown or stale token is
//   answered "-300" before any handler runs; one store transaction.
// A handler that changes an account calls DemoStore::markChanged() (the account is written back
// when the transaction commits); the store's own changes (sessions, codes, ids) need nothing
// more. A transaction that cannot be committed is rolled back whole and the request answered
// with HTTP 500. A handler may run twice (first as a reader), so it does nothing outside the
// store: a line for the console goes through DemoStore::announce().
class ApiRoutes {
public:
    using CatalogueHandler = std::function<ApiAnswer(const DemoStore&, const ApiRequest&)>;
    using OpenHandler = std::function<ApiAnswer(DemoStore&, const ApiRequest&)>;
    using UserHandler = std::function<ApiAnswer(DemoStore&, const ApiRequest&, DemoUser&)>;

    void catalogue(const QString& path, CatalogueHandler handler);
    void open(const QString& path, OpenHandler handler);
    void user(const QString& path, UserHandler handler);

    bool contains(const QString& path) const { return m_routes.contains(path); }
    // The answer of the handler of `path`; nullopt when no handler has that path.
    std::optional<ApiAnswer> call(const QString& path, DemoStore& store,
                                  const ApiRequest& request) const;

private:
    struct Route {
        CatalogueHandler catalogue;
        OpenHandler open;
        UserHandler user;
    };
    void add(const QString& path, const Route& route);

    QHash<QString, Route> m_routes;
};

} // namespace sandbox
