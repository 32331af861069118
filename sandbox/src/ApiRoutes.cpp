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
    if (it->catalogue)
        return it->catalogue(store, request);
    std::optional<ApiAnswer> answer;
    std::optional<DemoStore::State> state;
    {
        std::lock_guard lock(store.mutex());
        if (it->open) {
            answer = it->open(store, request);
        } else if (DemoUser* user = store.userForToken(request.value("token"))) {
            answer = it->user(store, request, *user);
        } else {
            return ApiReply::expired();
        }
        state = store.takeChangedState();
    }
    if (state)
        store.write(*state);
    return answer;
}

} // namespace sandbox
