// Property lists (the first part of an input), read as the city list reads its "citydict": the
// groups under the index letters, each name a row, then a search (the second part).
#include "app/RootViewController.h"
#include "discovery/city/CityListViewController.h"
#include "kit/data/PropertyList.h"
#include "support/Harness.h"

#include <QLineEdit>

namespace {

// The city list with the input in place of the bundled list.
class CityList : public CityListViewController {
public:
    explicit CityList(QVariant dictionary)
        : m_dictionary(std::move(dictionary)) {}

protected:
    QVariant cityDictionary() const override { return m_dictionary; }

private:
    QVariant m_dictionary;
};

// The table reports what the screen holds: its groups and, in each, their names.
void checkRows(CityList* screen) {
    kit::TableView* table = screen->tableView();
    const QStringList keys = screen->keys();
    FUZZ_CHECK(table->numberOfSections() == keys.size());
    FUZZ_CHECK(table->sectionIndexTitles() == keys);
    for (int section = 0; section < keys.size(); ++section)
        FUZZ_CHECK(table->numberOfRowsInSection(section) ==
                   screen->cities().value(keys.at(section)).size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    const QVariant list = kit::PropertyList::fromXml(parts.value(0));
    const int type = list.typeId();
    FUZZ_CHECK(
        !list.isValid() || type == QMetaType::QVariantMap || type == QMetaType::QVariantList ||
        type == QMetaType::QString || type == QMetaType::LongLong || type == QMetaType::Double ||
        type == QMetaType::Bool || type == QMetaType::QDateTime || type == QMetaType::QByteArray);

    auto* screen = new CityList(list);
    screen->arrayLocatingCity = {QStringLiteral("成都")};
    screen->arrayHotCity = {QStringLiteral("北京"), QStringLiteral("上海")};
    root->presentViewController(screen, false);
    fuzz::settle();
    checkRows(screen);
    fuzz::walkLists(screen);
    const QString search = QString::fromUtf8(parts.value(1)).left(64);
    if (!search.isEmpty()) {
        screen->searchText()->setText(search);
        fuzz::settle();
        checkRows(screen);
        fuzz::walkLists(screen);
        const int titles = int(screen->tableView()->sectionIndexTitles().size());
        if (titles > 0)
            screen->tableView()->touchSectionIndexTitle(titles - 1);
    }
    fuzz::finish();
    return 0;
}
