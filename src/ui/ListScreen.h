#pragma once

#include "ui/PagedRecordList.h"

#include <QString>
#include <QVariantMap>

class BaseViewController;
namespace kit {
class ScrollView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
} // namespace kit

// What the list screens of a user's records have in common.
namespace ui {

// The list of a screen, below its navigation bar: a plain table without separators on a clear
// background that fills what the bar leaves of the screen, whatever size the screen takes later.
// A data source and a delegate may be given now or set later.
kit::TableView* addListTable(BaseViewController* screen, const QString& objectName,
                             kit::TableViewDataSource* dataSource = nullptr,
                             kit::TableViewDelegate* delegate = nullptr);

// The paged list of the user's own records on a table or grid: every page is asked for with the
// session's token of the moment and the fields given, and shows the placeholder given.
PagedRecordList* addUserRecordList(kit::ScrollView* view, const QString& path, int pageSize,
                                   PagedRecordList::ReadItem readItem,
                                   PagedRecordList::Placeholder placeholder,
                                   QVariantMap fields = {},
                                   PagedRecordList::Method method = PagedRecordList::Method::Post);

} // namespace ui
