/*
 * Keeps one handler per path in a hash, each route filling exactly one of its three slots through
 * catalogue(), open() or user(). call() looks up the path and runs a catalogue handler directly,
 * outside any store transaction. Open and user handlers run inside store.run(), and a user handler
 * first gets the account matching the request's token. A change the run reports is passed to
 * store.changedBy() with the path, and a run that is not done turns the answer into HTTP 500.
 */
#include "ApiRoutes.h"

#include "ApiReply.h"
#include "DemoStore.h"

namespace sandbox {

void ApiRoutes::add(const QString& path, const Route& route) {
    // Two handlers for one path would leave it to registration order which one answers.
    Q_ASSERT_X(!m_routes.contains(path), "ApiRoutes", qPrintable(path + " registered twice"));
    m_routes.insert(path, route);
}

void ApiRoutes::catalogue(const QString& path, CatalogueHandler handler) {
    add(path, Route{std::move(handler), {}, {}});
}

void ApiRoutes::open(const QString& path, OpenHandler handler) {
    add(path, Route{{}, std::move(handler), {}});
}

void ApiRoutes::user(const QString& path, UserHandler handler) {
    add(path, Route{{}, {}, std::move(handler)});
}

std::optional<ApiAnswer> ApiRoutes::call(const QString& path, DemoStore& store,
                                         const ApiRequest& request) const {
    const auto it = m_routes.constFind(path);
    if (it == m_routes.constEnd())
        return std::nullopt;
    // Only one slot is ever set, so testing catalogue first decides the route kind.
    if (it->catalogue)
        return it->catalogue(store, request);
    std::optional<ApiAnswer> answer;
    QString why;
    bool changed = false;
    const bool done = store.run(
        [&] {
            if (it->open) {
                answer = it->open(store, request);
            } else if (DemoUser* user = store.userForToken(request.value("token"))) {
                answer = it->user(store, request, *user);
            } else {
                answer = ApiReply::expired();
            }
        },
        &why, &changed);
    if (changed)
        store.changedBy(path);
    if (!done) {
        // Answered as done, the change would be lost: it is not done, and nothing of it is kept.
        qWarning("sandbox: %s refused, its change cannot be kept: %s", qPrintable(path),
                 qPrintable(why));
        return ApiAnswer::serverError(ApiReply::fail(QStringLiteral("服务器忙"), "500"));
    }
    return answer;
}

} // namespace sandbox
