/*
 * Tests the province, city and district picker, which reads a property list either from the
 * bundled file or from a path given to the constructor. The test writes its lists into a temporary
 * directory. The picker has three wheels: a choice in one resets the wheels after it and reports
 * the full triple to the delegate, if one is set. The tests also cover the one-wheel bank-card
 * mode, malformed or missing lists, and the picker as a text field's input view driven by a real
 * drag.
 */
#include "wallet/region/PSCityPickerView.h"

#include "kit/screens/Window.h"
#include "kit/text/TextField.h"

#include "support/Harness.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps every triple the picker reports, in the order reported.
class Recorder : public PSCityPickerViewDelegate {
public:
    void cityPickerView(PSCityPickerView*, const QString& province, const QString& city,
                        const QString& district) override {
        picks.append({province, city, district});
    }
    QList<QStringList> picks;
};

// Twelve provinces "P0".."P11" keyed in the list's own way; P1 has cities "C0".."C10", the last
// without districts.
QByteArray twelveProvinces() {
    // Provinces are written from 11 down to 0, so the file's order is the reverse of the numeric
    // order the picker must sort into. Each numbered key holds a dict with one name key. That key
    // holds numbered cities, and each city holds an array of districts named D plus province, city
    // and district digits, so "D102" is P1, C0, third district.
    QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (int p = 11; p >= 0; --p) {
        xml += "<key>" + QByteArray::number(p) + "</key><dict><key>P" + QByteArray::number(p) +
               "</key><dict>";
        const int cities = p == 1 ? 11 : 1;
        for (int c = 0; c < cities; ++c) {
            xml += "<key>" + QByteArray::number(c) + "</key><dict><key>C" + QByteArray::number(c) +
                   "</key><array>";
            if (!(p == 1 && c == 10))
                for (int d = 0; d < 3; ++d)
                    xml += "<string>D" + QByteArray::number(p) + QByteArray::number(c) +
                           QByteArray::number(d) + "</string>";
            xml += "</array></dict>";
        }
        xml += "</dict></dict>";
    }
    return xml + "</dict></plist>";
}

class PSCityPickerViewTest : public support::ClockTest {
protected:
    QString write(const QByteArray& xml) {
        // Each call gets a new file name, city1.plist, city2.plist and so on, so pickers in one
        // test never share a file.
        const QString path = dir.filePath(QStringLiteral("city%1.plist").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
};

// With no path, the bundled list is read. Its first province, Beijing, has one city of the same
// name whose first district is 东城区. No province is chosen until a wheel moves, and a component or
// row out of range gives an empty title.
TEST_F(PSCityPickerViewTest, readsTheBundledListInItsKeysNumericOrder) {
    PSCityPickerView picker;
    EXPECT_EQ(picker.numberOfComponents(&picker), 3);
    const QStringList provinces = picker.provinceArr();
    ASSERT_GT(provinces.size(), 30);
    EXPECT_EQ(provinces.first(), QStringLiteral("北京市"));
    EXPECT_EQ(provinces.at(1), QStringLiteral("天津市"));
    EXPECT_EQ(picker.cityArr(), QStringList{QStringLiteral("北京市")});
    EXPECT_EQ(picker.districtArr().first(), QStringLiteral("东城区"));
    EXPECT_TRUE(picker.province.isNull());
    EXPECT_EQ(picker.titleForComponent(3, 0), QString());
    EXPECT_EQ(picker.titleForComponent(0, provinces.size()), QString());
}

TEST_F(PSCityPickerViewTest, choicesFollowTheWheelsAndReachTheDelegate) {
    PSCityPickerView picker(write(twelveProvinces()));
    Recorder recorder;
    picker.cityPickerDelegate = &recorder;
    picker.resize(375, 216);

    // "10" and "11" come after "9", not after "1".
    EXPECT_EQ(picker.provinceArr().at(2), QStringLiteral("P2"));
    EXPECT_EQ(picker.provinceArr().at(10), QStringLiteral("P10"));
    EXPECT_EQ(picker.provinceArr().last(), QStringLiteral("P11"));

    // A province, then a district, without touching the city wheel.
    picker.didSelectRow(&picker, 1, 0);
    EXPECT_EQ(picker.cityArr().at(10), QStringLiteral("C10"));
    EXPECT_EQ(picker.selectedRowInComponent(1), 0);
    picker.didSelectRow(&picker, 2, 2);
    ASSERT_EQ(recorder.picks.size(), 2);
    EXPECT_EQ(recorder.picks[0], (QStringList{"P1", "C0", "D100"}));
    EXPECT_EQ(recorder.picks[1], (QStringList{"P1", "C0", "D102"}));

    // A city without districts leaves the district wheel empty and the district null.
    picker.didSelectRow(&picker, 10, 1);
    EXPECT_EQ(picker.numberOfRowsInComponent(&picker, 2), 0);
    EXPECT_EQ(recorder.picks.last().mid(0, 2), (QStringList{"P1", "C10"}));
    EXPECT_TRUE(picker.district.isNull());
    picker.didSelectRow(&picker, 0, 2);
    EXPECT_TRUE(picker.district.isNull());

    // One wheel of provinces for the bank card: choices change nothing.
    PSCityPickerView bank(write(twelveProvinces()));
    // In bank-card mode the picker shows one wheel with all 12 provinces. A choice there neither
    // calls the delegate nor sets the province.
    bank.isBingdingBankCard = true;
    bank.cityPickerDelegate = &recorder;
    const qsizetype before = recorder.picks.size();
    EXPECT_EQ(bank.numberOfComponents(&bank), 1);
    EXPECT_EQ(bank.numberOfRowsInComponent(&bank, 0), 12);
    bank.didSelectRow(&bank, 3, 0);
    EXPECT_EQ(recorder.picks.size(), before);
    EXPECT_TRUE(bank.province.isNull());

    // Without a delegate nothing is called.
    PSCityPickerView alone(write(twelveProvinces()));
    // With no delegate set, the choice is still stored in the province field.
    alone.didSelectRow(&alone, 4, 0);
    EXPECT_EQ(alone.province, QStringLiteral("P4"));
}

TEST_F(PSCityPickerViewTest, aMissingOrMalformedListGivesEmptyWheels) {
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // The shapes include a non-plist file, a root array, a province given as a string, an empty
    // province dict, a city given as a string, cities nested one level too deep, and a non-numeric
    // province key.
    const QList<QByteArray> lists = {
        "not a property list",
        head + "<array><string>北京市</string></array></plist>",
        head + "<dict><key>0</key><string>北京市</string></dict></plist>",
        head + "<dict><key>0</key><dict/></dict></plist>",
        head + "<dict><key>0</key><dict><key>北京市</key><string>x</string></dict></dict></plist>",
        head + "<dict><key>0</key><dict><key>北京市</key><dict><key>0</key><dict><key>北京市</key>"
               "<string>东城区</string></dict></dict></dict></dict></plist>",
        head + "<dict><key>x</key><dict><key>北京市</key><dict/></dict></dict></plist>",
    };
    for (const QByteArray& xml : lists) {
        PSCityPickerView picker(write(xml));
        Recorder recorder;
        picker.cityPickerDelegate = &recorder;
        picker.resize(375, 216);
        picker.reloadAllComponents();
        // Rows -1 to 2 are chosen on all three wheels. Whatever the shape, the city wheel then
        // holds at most one row and the district wheel none.
        for (int component = 0; component < 3; ++component)
            for (int row = -1; row < 3; ++row)
                picker.didSelectRow(&picker, row, component);
        EXPECT_LE(picker.numberOfRowsInComponent(&picker, 1), 1) << xml.constData();
        EXPECT_EQ(picker.numberOfRowsInComponent(&picker, 2), 0) << xml.constData();
    }
    // A path with no file gives no provinces and an empty first wheel.
    PSCityPickerView missing(dir.filePath(QStringLiteral("none.plist")));
    EXPECT_TRUE(missing.provinceArr().isEmpty());
    EXPECT_EQ(missing.numberOfRowsInComponent(&missing, 0), 0);
}

TEST_F(PSCityPickerViewTest, turnsAsTheRegionFieldsInputView) {
    kit::Window window(QSize(375, 667));
    auto* field = new kit::TextField(&window);
    field->setGeometry(20, 100, 335, 40);
    field->setPlaceholderText(QStringLiteral("省市区"));
    auto* picker = new PSCityPickerView;
    Recorder recorder;
    picker->cityPickerDelegate = &recorder;
    field->setInputView(picker);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    // Twenty frames at 60 Hz give the input view time to come up under the focused field.
    for (int i = 0; i < 20; ++i)
        advance(1.0 / 60);

    // Drag the province wheel up by two rows.
    QWidget* wheel = picker->childAt(QPoint(80, 108));
    ASSERT_NE(wheel, nullptr);
    const QPoint from = wheel->mapFrom(picker, QPoint(80, 108));
    QTest::mousePress(wheel, Qt::LeftButton, {}, from);
    // Four moves of half a row each carry the press up by two row heights before the release.
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from - QPoint(0, int(picker->rowHeight() * 2 * step / 4));
        QMouseEvent move(QEvent::MouseMove, at, wheel->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(wheel, &move);
    }
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, from - QPoint(0, int(picker->rowHeight() * 2)));
    for (int i = 0; i < 30; ++i)
        advance(1.0 / 60);
    ASSERT_EQ(recorder.picks.size(), 1);
    // Starting from the first province, a two-row drag up settles on the third, at index 2, and it
    // is reported once.
    EXPECT_EQ(recorder.picks[0].first(), picker->provinceArr().at(2));
    field->setText(recorder.picks[0].join(u' '));
    EXPECT_TRUE(field->hasFocus());

    const QImage shot = window.grab().toImage();
    // The band of the chosen rows crosses the panel at its middle.
    EXPECT_EQ(shot.pixelColor(10, 667 - 216 + 108 - 18), QColor(200, 199, 204));
}

} // namespace
