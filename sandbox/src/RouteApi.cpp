/*
 * Registers GET /route/driving, which answers RouteMaker's route for the origin and destination
 * parameters, each given as "lon,lat".
 */
#include "RouteApi.h"

#include "HttpReply.h"
#include "HttpServer.h"
#include "RouteMaker.h"

namespace sandbox {

void RouteApi::install(HttpServer& http) {
    http.Get("/route/driving", [](const httplib::Request& req, httplib::Response& res) {
        const auto origin = RouteMaker::parse(HttpReply::text(req.get_param_value("origin")));
        const auto destination =
            RouteMaker::parse(HttpReply::text(req.get_param_value("destination")));
        // A missing parameter reads as empty text, which parse refuses, so it also gets this 400.
        if (!origin || !destination) {
            HttpReply::json(
                res,
                {{"status", "0"}, {"info", "INVALID_PARAMS: origin and destination are lon,lat"}},
                400);
            return;
        }
        HttpReply::json(res, RouteMaker::route(*origin, *destination));
    });
}

} // namespace sandbox
