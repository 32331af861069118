/*
 * Pages records from a server into a table or collection, driven by a pull-down header, a pull-up
 * footer and the placeholder's refresh button. Each request carries a ticket of generation, page
 * and reload flag. When the answer comes back, isCurrent compares the ticket with the present
 * state: a stale answer only releases its own footer, while a current one updates the records and
 * page counter, runs the placeholder rule, reloads the view and calls the screen's hooks. Changes
 * of request, reader, clear and reload bump the generation, so any answer still on its way for the
 * old state is dropped.
 */
#include "ui/PagedRecordList.h"

#include "kit/lists/CollectionView.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "net/HttpClient.h"
#include "ui/NoDataSouce.h"

#include <QJsonArray>

PagedRecordList::PagedRecordList(kit::ScrollView* view, Request request, ReadItem readItem,
                                 Placeholder placeholder)
    : QObject(view)
    , m_view(view)
    , m_request(std::move(request))
    , m_readItem(std::move(readItem))
    , m_placeholder(std::move(placeholder)) {
    installControls();
    // The placeholder may outlive this list inside the view for a moment.
    QPointer<PagedRecordList> self(this);
    // The empty look hides the refresh button; only the failure or refusal look shows it, and
    // pressing it starts a pull-down.
    NoDataSouce::addNoDatasouceWithCallback(
        view,
        [self] {
            if (self)
                self->beginRefreshing();
        },
        m_placeholder.emptyText, m_placeholder.picture, true);
}

PagedRecordList::~PagedRecordList() = default;

// The callbacks hold weak pointers, so a control that fires after this list is gone does nothing.
void PagedRecordList::installControls() {
    // The controls may outlive this list inside the view for a moment.
    QPointer<PagedRecordList> self(this);
    kit::PullRefreshControl::addHeader(m_view, [self] {
        if (self)
            self->reload();
    });
    kit::PullRefreshControl::addFooter(m_view, [self] {
        if (self)
            self->loadNextPage();
    });
}

void PagedRecordList::reinstallControls() {
    kit::PullRefreshControl::removeHeader(m_view);
    kit::PullRefreshControl::removeFooter(m_view);
    // Forgetting the footer's ticket means the next pull-up is not dropped as a duplicate of one
    // the removed footer showed.
    m_footerTicket.reset();
    installControls();
}

void PagedRecordList::setRequest(Request request) {
    m_request = std::move(request);
    // Bumping the generation makes every answer asked for under the old request stale.
    ++m_generation;
}

void PagedRecordList::setReadItem(ReadItem readItem) {
    m_readItem = std::move(readItem);
    ++m_generation;
}

void PagedRecordList::setPlaceholderRule(std::function<void(qsizetype)> rule) {
    m_placeholderRule = std::move(rule);
}

void PagedRecordList::setAnswered(std::function<void(const QJsonObject&, bool)> answered) {
    m_answered = std::move(answered);
}

void PagedRecordList::clear() {
    ++m_generation;
    m_items.clear();
    m_page = 1;
    // No answer of the old list will end its pull-up now.
    if (m_footerTicket)
        endRefreshing(*m_footerTicket);
    // The view is reloaded with no records, and the placeholder is left as it was.
    reloadView();
}

void PagedRecordList::beginRefreshing() {
    kit::PullRefreshControl* header = kit::PullRefreshControl::header(m_view);
    // A header already refreshing would not call back again, yet this newer reload must go.
    if (!header || header->isRefreshing())
        reload();
    else
        header->beginRefreshing();
}

// When the header is refreshing, this runs as its callback.
void PagedRecordList::reload() {
    ++m_generation;
    if (m_options.resetPageOnReload)
        m_page = 1;
    // A reload always asks for page 1 and leaves m_page alone unless resetPageOnReload is set; the
    // records stay until the answer succeeds.
    send({m_generation, 1, true});
    if (m_reloading)
        m_reloading();
}

void PagedRecordList::loadNextPage() {
    // The ticket asks for m_page, which only advances when an answer adds records.
    const Ticket ticket{m_generation, m_page, false};
    if (!m_options.endsBothControls) {
        // The same page of the same list is already on its way.
        if (m_footerTicket == ticket)
            return;
        m_footerTicket = ticket;
    }
    send(ticket);
}

// pageNo and pageSize are inserted last, so they replace any keys of the same name from the
// screen's parameters.
void PagedRecordList::send(const Ticket& ticket) {
    QVariantMap parameters = m_request.parameters ? m_request.parameters() : QVariantMap();
    parameters.insert(QStringLiteral("pageNo"), ticket.page);
    parameters.insert(QStringLiteral("pageSize"), m_request.pageSize);
    HttpSuccess success = [this, ticket](const kit::HttpOperation&, const QJsonValue& response) {
        answered(ticket, response);
    };
    HttpFailure failure = [this, ticket](const kit::HttpOperation&, const kit::HttpError&) {
        failed(ticket);
    };
    if (m_request.method == Method::Get)
        HttpClient::read(this, m_request.path, parameters, std::move(success), std::move(failure),
                         HttpMethod::Get);
    else
        HttpClient::read(this, m_request.path, parameters, std::move(success), std::move(failure));
}

void PagedRecordList::endRefreshing(const Ticket& ticket) {
    if (ticket.reload) {
        if (auto* header = kit::PullRefreshControl::header(m_view))
            header->endRefreshing();
        return;
    }
    if (!m_options.endsBothControls) {
        // A pull-up whose ticket is no longer the awaited one does not end a footer that a newer
        // pull-up is running.
        if (m_footerTicket != ticket)
            return;
        m_footerTicket.reset();
    }
    endFooter();
}

void PagedRecordList::endFooter() {
    if (auto* footer = kit::PullRefreshControl::footer(m_view))
        footer->endRefreshing();
}

void PagedRecordList::endUnanswered(const Ticket& ticket) {
    if (!m_options.endsBothControls) {
        endRefreshing(ticket);
        return;
    }
    if (auto* header = kit::PullRefreshControl::header(m_view))
        header->endRefreshing();
    endFooter();
}

void PagedRecordList::answered(const Ticket& ticket, const QJsonValue& response) {
    if (!isCurrent(ticket)) {
        // A newer pull-down or another list owns the view; only a pull-up that still waits on
        // this very answer is let go.
        if (!ticket.reload)
            endRefreshing(ticket);
        return;
    }
    // A refused answer keeps the records and the page; the refusal text, when set, replaces the
    // view with the failure look.
    if (!HttpClient::isSuccessResponse(response)) {
        endUnanswered(ticket);
        if (!m_placeholder.refusalText.isEmpty())
            NoDataSouce::showRereshBtnwithALerString(m_view, m_placeholder.refusalText);
        return;
    }
    // Only a successful reload drops the old records and restarts at page 1, just before this
    // answer's records are added.
    if (ticket.reload) {
        m_items.clear();
        m_page = 1;
        endRefreshing(ticket);
    }
    // The footer ends in every case; a pull-up of the replaced list is no longer awaited.
    if (m_options.endsBothControls)
        endFooter();
    else if (m_footerTicket)
        endRefreshing(*m_footerTicket);

    // The records are read from data.data; any other shape yields an empty array, treated as a
    // page with no records.
    const QJsonArray records = response.toObject()
                                   .value(QStringLiteral("data"))
                                   .toObject()
                                   .value(QStringLiteral("data"))
                                   .toArray();
    qsizetype added = 0;
    for (const QJsonValue& record : records) {
        // Records that are not objects or that the reader turns into null are skipped and do not
        // count as added.
        if (!record.isObject() || !m_readItem)
            continue;
        if (std::shared_ptr<BaseModel> item = m_readItem(record.toObject())) {
            m_items.append(std::move(item));
            ++added;
        }
    }
    // Example: page 2 adds 10 records, so the next pull-up asks for 3; an empty page keeps 2, and
    // the next pull-up asks for it again.
    if (added > 0)
        ++m_page;
    // Only taken while the view already shows the records; after a failure, m_shown is false and
    // the view is refreshed even for an empty page.
    if (m_options.keepsViewOnEmptyPullUp && !ticket.reload && added == 0 && m_shown)
        return;
    m_shown = true;

    if (m_placeholderRule)
        m_placeholderRule(m_items.size());
    else
        NoDataSouce::judgeIsHaveDataSouce(m_view, m_items.size());
    reloadView();
    if (m_answered)
        m_answered(response.toObject(), ticket.reload);
}

void PagedRecordList::failed(const Ticket& ticket) {
    if (!isCurrent(ticket)) {
        if (!ticket.reload)
            endRefreshing(ticket);
        return;
    }
    endUnanswered(ticket);
    // After a failure the view no longer counts as showing the records, so the next applied answer
    // always reloads it.
    m_shown = false;
    if (!m_placeholder.failureText.isEmpty())
        NoDataSouce::showRereshBtnwithALerString(m_view, m_placeholder.failureText);
}

bool PagedRecordList::isCurrent(const Ticket& ticket) const {
    // Example with resetPageOnReload off: at generation 3 and m_page 2, ticket (3, 2, pull-up) is
    // current; once applied m_page is 3, so a second answer for it is dropped, while reload ticket
    // (3, 1) is current whatever the page.
    if (ticket.generation != m_generation)
        return false;
    return (ticket.reload && !m_options.resetPageOnReload) || ticket.page == m_page;
}

void PagedRecordList::reloadView() {
    // m_view is a QPointer, so a destroyed view gives null, and neither cast matches.
    if (auto* table = qobject_cast<kit::TableView*>(m_view.data()))
        table->reloadData();
    else if (auto* collection = qobject_cast<kit::CollectionView*>(m_view.data()))
        collection->reloadData();
}
