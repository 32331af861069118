#pragma once

#include "ui/BaseModel.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class ScrollView;
}

// The paging rule of the record lists. A screen gives the request (path, page size, its own
// parameters), how one record is read and the texts of its placeholder; the list installs the
// pull-down header, the pull-up footer and the placeholder on the screen's table or collection,
// keeps the records and reloads the view after each answer.
//
// Every pull-down and every change of request starts a new generation, and an answer keeps the
// generation and page it was asked for: an answer of an older generation, or for a page already
// applied, is dropped, so a late page never shows and nothing is applied twice. Pulling down
// replaces the records only when its answer succeeds; until then the rows and the page that the
// next pull-up asks for stay as they are.
class PagedRecordList : public QObject {
    Q_OBJECT
public:
    enum class Method { Get, Post };
    using Items = QList<std::shared_ptr<BaseModel>>;
    using ReadItem = std::function<std::shared_ptr<BaseModel>(const QJsonObject&)>;

    struct Request {
        QString path;
        int pageSize = 10;
        Method method = Method::Post;
        // Sent with every page besides "pageNo" and "pageSize"; read at each request, so a
        // session token is always the current one.
        std::function<QVariantMap()> parameters;
    };
    struct Placeholder {
        QString emptyText;
        QString picture = QStringLiteral("pic_2");
        // Shown with the refresh button after a failed request; empty: the rows only stay.
        QString failureText;
        // Shown with the refresh button after an answer whose code is not "0"; empty: nothing.
        QString refusalText;
    };
    // A list whose header and footer run as one pair over one page counter (the home list's
    // way); every flag off is the rule above.
    struct Options {
        // The page goes back to 1 as a reload starts, and a reload's answer is current only
        // while page 1 is still the next page, like a pull-up's.
        bool resetPageOnReload = false;
        // Every pull-up is sent; any answer of a pull-up, late or not, ends the footer, and a
        // failed or refused page ends the header and the footer.
        bool endsBothControls = false;
        // A pull-up that brings nothing leaves the view as it is while it shows the records:
        // reloading would only lay out and draw every visible row again.
        bool keepsViewOnEmptyPullUp = false;
    };

    // The list belongs to the view and goes with it; so do its requests.
    PagedRecordList(kit::ScrollView* view, Request request, ReadItem readItem,
                    Placeholder placeholder);
    ~PagedRecordList() override;

    template <class Model> static ReadItem modelsOf() {
        return [](const QJsonObject& dic) -> std::shared_ptr<BaseModel> {
            return Model::modelWithDic(dic);
        };
    }

    // Another list (another filter, another kind): answers asked for the earlier one are
    // dropped. Loads nothing by itself.
    void setRequest(Request request);
    void setReadItem(ReadItem readItem);
    // A screen's own placeholder rule (a list under a banner row), run after each applied answer
    // in place of the plain empty-or-not rule.
    void setPlaceholderRule(std::function<void(qsizetype itemCount)> rule);
    // Runs after each applied answer with the whole answer, for what it holds beside the records.
    void setAnswered(std::function<void(const QJsonObject& response, bool reload)> answered);
    void setOptions(Options options) { m_options = options; }
    // Runs as each reload has sent its page 1, for what a screen asks for beside it.
    void setReloading(std::function<void()> reloading) { m_reloading = std::move(reloading); }
    // Puts a new header and footer on the view in place of the present ones (which end any
    // refresh they show); the view's other controls stay.
    void reinstallControls();

    // Forgets the records shown (a list for another filter that must not show the old one's
    // rows meanwhile): the view is emptied, the next pull-up asks for page 1 and answers asked
    // for before are dropped. Loads nothing by itself.
    void clear();

    // Shows the header refreshing and asks for page 1.
    void beginRefreshing();
    // Asks for page 1 at once (the header's own callback).
    void reload();
    // Asks for the next page (the footer's callback).
    void loadNextPage();

    kit::ScrollView* view() const { return m_view; }
    const Items& items() const { return m_items; }
    qsizetype count() const { return m_items.size(); }
    template <class Model> std::shared_ptr<Model> itemAt(qsizetype index) const {
        if (index < 0 || index >= m_items.size())
            return nullptr;
        return std::dynamic_pointer_cast<Model>(m_items.at(index));
    }
    template <class Model> QList<std::shared_ptr<Model>> itemsAs() const {
        QList<std::shared_ptr<Model>> out;
        out.reserve(m_items.size());
        for (const std::shared_ptr<BaseModel>& item : m_items)
            if (auto model = std::dynamic_pointer_cast<Model>(item))
                out.append(std::move(model));
        return out;
    }
    // The view reflects the records: the last answer was applied and no failure came since.
    bool isShown() const { return m_shown; }
    // The page the next pull-up asks for.
    int page() const { return m_page; }
    int pageSize() const { return m_request.pageSize; }

private:
    struct Ticket {
        quint64 generation = 0;
        int page = 0;
        bool reload = false;
        bool operator==(const Ticket&) const = default;
    };

    bool isCurrent(const Ticket& ticket) const;
    void send(const Ticket& ticket);
    void answered(const Ticket& ticket, const QJsonValue& response);
    void failed(const Ticket& ticket);
    // Ends the refresh that this ticket's request runs, if that refresh is still its own.
    void endRefreshing(const Ticket& ticket);
    void reloadView();
    void endFooter();
    // A page that brought no records: ends its own control, or both under endsBothControls.
    void endUnanswered(const Ticket& ticket);
    void installControls();

    QPointer<kit::ScrollView> m_view;
    Request m_request;
    ReadItem m_readItem;
    Placeholder m_placeholder;
    Options m_options;
    std::function<void(qsizetype)> m_placeholderRule;
    std::function<void(const QJsonObject&, bool)> m_answered;
    std::function<void()> m_reloading;
    Items m_items;
    int m_page = 1;
    bool m_shown = false;
    quint64 m_generation = 0;
    // The pull-up on its way, which the footer shows refreshing.
    std::optional<Ticket> m_footerTicket;
};
