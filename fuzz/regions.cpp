// The bundled region list ("city": provinces keyed "0", "1", ..., each a one-key dictionary from
// its name to its cities, each city one from its name to its districts), read by the region
// picker of the address and bank-card forms, then its wheels turned as a user turns them.
#include "kit/screens/Window.h"
#include "support/BundledList.h"
#include "support/Harness.h"
#include "wallet/region/PSCityPickerView.h"

namespace {

// Each wheel holds the rows its list holds, each titled; a row past the end has no title.
void checkWheels(PSCityPickerView* picker) {
    const QList<QStringList> wheels = {picker->provinceArr(), picker->cityArr(),
                                       picker->districtArr()};
    FUZZ_CHECK(picker->numberOfComponents(picker) == 3);
    for (int component = 0; component < 3; ++component) {
        const int rows = picker->numberOfRowsInComponent(picker, component);
        FUZZ_CHECK(rows == wheels.at(component).size());
        for (int row = 0; row < rows; ++row)
            FUZZ_CHECK(picker->titleForRow(picker, row, component) ==
                       wheels.at(component).at(row));
        FUZZ_CHECK(picker->titleForRow(picker, rows, component).isNull());
        FUZZ_CHECK(picker->titleForRow(picker, -1, component).isNull());
    }
}

// A wheel turned to a row: the last, the first or one past the end, as the input chooses.
int rowFor(const uint8_t* data, size_t size, int which, int rows) {
    if (fuzz::choice(data, size, which))
        return rows - 1;
    return fuzz::choice(data, size, which + 1) ? rows : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::Window* window = fuzz::window();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    auto* picker = new PSCityPickerView(QString(), window);
    fuzz::withBundledList(QStringLiteral("city"), parts.value(0),
                          [picker] { picker->provinceArr(); });
    picker->setGeometry(0, 0, window->width(), 216);
    picker->reloadAllComponents();
    picker->show();
    checkWheels(picker);
    FUZZ_CHECK(picker->province.isNull() && picker->city.isNull() && picker->district.isNull());

    for (int component = 0; component < 3; ++component) {
        const int rows = picker->numberOfRowsInComponent(picker, component);
        const int row = rowFor(data, size, 2 * component, rows);
        picker->didSelectRow(picker, row, component);
        fuzz::settle();
        checkWheels(picker);
        // A choice names what the wheels show: the row turned to, the first row of the wheels
        // it refilled (none past the end).
        if (component == 0)
            FUZZ_CHECK(picker->province == picker->provinceArr().value(row));
        if (component < 2)
            FUZZ_CHECK(picker->city == picker->cityArr().value(component == 1 ? row : 0));
        FUZZ_CHECK(picker->district == picker->districtArr().value(component == 2 ? row : 0));
    }
    fuzz::walkLists(window);
    delete picker;
    fuzz::finish();
    return 0;
}
