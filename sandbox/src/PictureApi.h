#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace sandbox {

class DemoStore;
class HttpServer;

// The catalogue's pictures at /images/NAME.png, drawn on demand: a picture is drawn once however
// many ask for it at once, then kept, with an ETag that If-None-Match is answered 304 for.
class PictureApi {
public:
    explicit PictureApi(const DemoStore& store);
    ~PictureApi();
    PictureApi(const PictureApi&) = delete;
    PictureApi& operator=(const PictureApi&) = delete;

    void install(HttpServer& http);

private:
    struct Order;
    struct Slot;

    // Empty for a name that is no picture of the catalogue.
    std::optional<Order> readName(const QString& name) const;
    void answer(const httplib::Request& req, httplib::Response& res);

    const DemoStore& m_store;
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<Slot>> m_pictures; // by Order::key
};

} // namespace sandbox
