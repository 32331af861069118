/*
 * Shows one merchant's detail as a table under the navigation bar, with banner, info and
 * description rows followed by comment rows. viewDidLoad builds the table and sends two requests
 * keyed by m_model's code: "mch/get" for the detail and "mch/comment" for the first three
 * comments. Each successful answer stores its data and reloads the table, and failures are
 * ignored, so rows show whatever has arrived. Cells are dequeued or made new and handed
 * m_dataModel; the comment row also gets the screen's shared comment list. The map screen factory
 * is one static shared by every instance.
 */
#include "discovery/merchant/BussessDetailViewController.h"

#include "discovery/map/BussessMapViewController.h"
#include "discovery/merchant/BussessBannerTableViewCell.h"
#include "discovery/merchant/BussessCommentTableViewCell.h"
#include "discovery/merchant/BussessInfoTableViewCell.h"
#include "discovery/merchant/BussessinfoDetailTableViewCell.h"
#include "kit/drawing/View.h"
#include "net/HttpClient.h"
#include "ui/BaseNavigationBar.h"
#include "ui/TextHelpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace {

// This is a function-local static, so the default is set on first use, and setMapScreenFactory
// replaces it for every detail screen.
BussessDetailViewController::MapScreenFactory& factoryStore() {
    static BussessDetailViewController::MapScreenFactory factory =
        &BussessMapViewController::screenForMerchant;
    return factory;
}

// Reuses a cell of this type if the table has one waiting, and otherwise makes a new one.
template <class Cell> Cell* dequeue(kit::TableView* table) {
    auto* cell = qobject_cast<Cell*>(table->dequeueReusableCellWithIdentifier(Cell::indentify()));
    return cell ? cell : Cell::newCell();
}

} // namespace

BussessDetailViewController::BussessDetailViewController(QWidget* parent)
    : BaseViewController(parent) {}

BussessDetailViewController::~BussessDetailViewController() = default;

void BussessDetailViewController::setMapScreenFactory(MapScreenFactory factory) {
    factoryStore() = std::move(factory);
}

const BussessDetailViewController::MapScreenFactory&
BussessDetailViewController::mapScreenFactory() {
    return factoryStore();
}

std::shared_ptr<BussessCommentList> BussessDetailViewController::commentArray() {
    // There is one list for the screen's life. Comment answers append to it, and the comment row
    // is handed this same pointer.
    if (!m_commentArray)
        m_commentArray = std::make_shared<BussessCommentList>();
    return m_commentArray;
}

void BussessDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The title comes from the model passed in; the fetched detail does not change it.
    naviBar()->setTitle(m_model ? m_model->name : QString());
    m_tableView = kit::named<kit::TableView>(QStringLiteral("detailTable"),
                                             kit::TableView::Style::Plain, this);
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    // The rows' white panels lie on the screen's own background.
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    m_tableView->reloadData();
    // Both requests go out together and neither waits for the other, so either answer may arrive
    // first.
    requestDetail();
    requestComments();
}

void BussessDetailViewController::requestDetail() {
    // Without a model the code is empty, and the request is still sent.
    const QString code = m_model ? m_model->code : QString();
    HttpClient::read(
        this, QStringLiteral("mch/get"), {{QStringLiteral("code"), code}},
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // An unsuccessful answer leaves the previous detail, or none, in place.
            if (!HttpClient::isSuccessResponse(response))
                return;
            m_dataModel = BussessDetailModel::modelWithDic(
                response.toObject().value(QStringLiteral("data")).toObject());
            m_tableView->reloadData();
        },
        [](const kit::HttpOperation&, const kit::HttpError&) {}, HttpMethod::Get);
}

void BussessDetailViewController::requestComments() {
    const QString code = m_model ? m_model->code : QString();
    const QVariantMap parameters{{QStringLiteral("mchCode"), code},
                                 {QStringLiteral("pageNo"), QStringLiteral("1")},
                                 {QStringLiteral("pageSize"), QStringLiteral("3")}};
    HttpClient::read(
        this, QStringLiteral("mch/comment"), parameters,
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (!HttpClient::isSuccessResponse(response))
                return;
            const QJsonArray list = response.toObject()
                                        .value(QStringLiteral("data"))
                                        .toObject()
                                        .value(QStringLiteral("data"))
                                        .toArray();
            // The answer's comments are appended to the shared list rather than replacing it, and
            // the comment row's height grows by 70 for each one.
            auto comments = commentArray();
            for (const QJsonValue& element : list) {
                // Elements that are not objects are skipped.
                if (element.isObject())
                    comments->append(BussessComment::modelWithDic(element.toObject()));
            }
            m_tableView->reloadData();
        },
        [](const kit::HttpOperation&, const kit::HttpError&) {});
}

// The text may use the screen width less the cell's side insets. An empty description is measured
// as the text the cell shows in its place.
qreal BussessDetailViewController::cellHeight(const QString& desc, qreal screenWidth) {
    QFont font;
    font.setPixelSize(BussessinfoDetailTableViewCell::kTextSize);
    const QString text =
        desc.isEmpty() ? BussessinfoDetailTableViewCell::emptyDescriptionText() : desc;
    const QSizeF bounds(screenWidth - BussessinfoDetailTableViewCell::kTextSideInsets,
                        std::numeric_limits<qreal>::max());
    return ui::boundingRectWithSize(text, bounds, font).height();
}

int BussessDetailViewController::numberOfRowsInSection(kit::TableView*, int) {
    return kRowCount;
}

kit::TableViewCell*
BussessDetailViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                   const kit::IndexPath& indexPath) {
    switch (indexPath.row) {
    case 0: {
        auto* cell = dequeue<BussessBannerTableViewCell>(table);
        cell->setDataModel(m_dataModel);
        return cell;
    }
    case 1: {
        auto* cell = dequeue<BussessInfoTableViewCell>(table);
        cell->setDataModel(m_dataModel);
        return cell;
    }
    case 2: {
        auto* cell = dequeue<BussessinfoDetailTableViewCell>(table);
        cell->setDataModel(m_dataModel);
        return cell;
    }
    // Every row from 3 on is a comment row.
    default: {
        auto* cell = dequeue<BussessCommentTableViewCell>(table);
        cell->setDataModel(m_dataModel);
        cell->setCommentArray(commentArray());
        return cell;
    }
    }
}

qreal BussessDetailViewController::heightForRowAtIndexPath(kit::TableView*,
                                                           const kit::IndexPath& indexPath) {
    const qreal screenWidth = width();
    switch (indexPath.row) {
    case 0:
        // The banner height follows the width: a 375-wide screen gives about 237.
        return screenWidth * 0.632;
    case 1:
        return 95;
    case 2:
        // This is the measured description plus the cell's fixed frame; before the detail arrives,
        // it is only the frame.
        return (m_dataModel ? cellHeight(m_dataModel->desc, screenWidth) : 0.0) +
               BussessinfoDetailTableViewCell::kFrameHeight;
    default:
        // For example, three comments give 3 * 70 + 100 = 310.
        return BussessCommentTableViewCell::heightForCommentCount(
            m_commentArray ? m_commentArray->size() : 0);
    }
}

void BussessDetailViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // The table is not created until viewDidLoad, so an earlier resize has nothing to place.
    if (m_tableView)
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 height() - BaseNavigationBar::kHeight);
}
