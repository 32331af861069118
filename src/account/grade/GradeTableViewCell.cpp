/*
 * Builds and fills the member grade row as three white rounded panels stacked in the content view:
 * the points panel (track, band icons and limits, a pointer with the points), the eight-step
 * ladder of GradeView rows, and a guide text. The constructor only creates the widgets.
 * awakeFromNib must follow: it sizes the cell to the screen width, lays the panels out, reads the
 * session's points, picks the band through chargeGrade and bandOf, and starts a 1500 ms animation
 * whose ticks widen the progress bar and move the pointer together. The static helpers keep no
 * state. resizeEvent relays everything out and re-measures the bar whenever the track's width
 * changes.
 */
#include "account/grade/GradeTableViewCell.h"

#include "account/grade/GradeView.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "session/QVBUserInfo.h"
#include "ui/AmountLabel.h"
#include "ui/Colors.h"
#include "ui/Images.h"
#include "ui/RoundedBox.h"

#include <QLabel>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPanelMargin = 10;
constexpr int kInterPanelHeight = 150;
constexpr int kStepHeight = 45;
constexpr int kStepsTop = 40;
// Room for the title (40), eight 45-high steps and 10 below: 40 + 360 + 10 = 410.
constexpr int kGradePanelHeight = kStepsTop + 8 * kStepHeight + 10;
constexpr int kGuidePanelHeight = 240;
constexpr int kIconSide = 26;
// The track starts 45 in from each panel edge, which leaves room for the 26-square band icons
// placed 12 in from the edges.
constexpr int kTrackInset = 45;
constexpr int kTrackTop = 76;
constexpr int kPointerWidth = 96;
constexpr int kPointerHeight = 26;
constexpr int kPointerTop = 38;
constexpr qreal kPanelRadius = 8;
constexpr qreal kTrackRadius = 3;

// Sets only the pixel size and weight on a copy of the label's font, so the rest of the inherited
// font is kept.
QLabel* makeLabel(QWidget* parent, const QString& name, int pixelSize, bool bold = false) {
    auto* label = kit::named<kit::Label>(name, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

RoundedBox* makePanel(QWidget* parent, const QString& name) {
    auto* panel = kit::named<RoundedBox>(name, parent);
    panel->setFillColor(Qt::white);
    return panel;
}

} // namespace

GradeTableViewCell::GradeTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("GradeTableViewCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();

    show_inter_view = makePanel(content, QStringLiteral("show_inter_view"));
    QLabel* interTitle = makeLabel(show_inter_view, QStringLiteral("interTitle"), 15, true);
    interTitle->setText(QStringLiteral("我的积分"));
    interTitle->setGeometry(15, 10, 200, 22);
    // The grey track. grade_super_view is made next as a later sibling with the same geometry, so
    // it stacks above the track and the animated bar it holds draws over it.
    grade_view = kit::named<RoundedBox>(QStringLiteral("grade_view"), show_inter_view);
    grade_view->setFillColor(ui::whitegrayColor());
    grade_super_view = kit::named<QWidget>(QStringLiteral("grade_super_view"), show_inter_view);
    // Scaled contents make any icon fill the 26-square slot that layoutPanels gives it.
    startGrade = kit::named<kit::Label>(QStringLiteral("startGrade"), show_inter_view);
    startGrade->setScaledContents(true);
    stopGrade = kit::named<kit::Label>(QStringLiteral("stopGrade"), show_inter_view);
    stopGrade->setScaledContents(true);
    start_grade_label = makeLabel(show_inter_view, QStringLiteral("start_grade_label"), 12);
    stop_grade_label = makeLabel(show_inter_view, QStringLiteral("stop_grade_label"), 12);
    stop_grade_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What the end label holds until a band sets it: the top of the ladder.
    stop_grade_label->setText(QStringLiteral("160000"));
    // Pill-shaped: the corner radius is half the 26 height.
    auto* pointer = kit::named<RoundedBox>(QStringLiteral("interView"), show_inter_view);
    pointer->setFillColor(ui::accentColor());
    pointer->setCornerRadius(kPointerHeight / 2.0);
    interView = pointer;
    // The points text is a child of the pointer, so it moves with it.
    auto* points = kit::named<AmountLabel>(QStringLiteral("interLabel"), interView);
    QFont pointsFont = points->font();
    pointsFont.setPixelSize(13);
    points->setFont(pointsFont);
    points->setAlignment(Qt::AlignCenter);
    interLabel = points;

    show_grade_view = makePanel(content, QStringLiteral("show_grade_view"));
    QLabel* ladderTitle = makeLabel(show_grade_view, QStringLiteral("ladderTitle"), 15, true);
    ladderTitle->setText(QStringLiteral("等级说明"));
    ladderTitle->setGeometry(15, 10, 200, 22);
    // One step per grade. awakeFromNib fills them from ladder() by the same index, so this count
    // and the ladder's length must stay equal.
    for (int n = 1; n <= 8; ++n) {
        auto* step = kit::named<GradeView>(QStringLiteral("gradeView%1").arg(n), show_grade_view);
        gradeViews.append(step);
    }

    show_gonglue_view = makePanel(content, QStringLiteral("show_gonglue_view"));
    QLabel* guideTitle = makeLabel(show_gonglue_view, QStringLiteral("guideTitle"), 15, true);
    guideTitle->setText(QStringLiteral("积分攻略"));
    guideTitle->setGeometry(15, 10, 200, 22);
    QLabel* guide = makeLabel(show_gonglue_view, QStringLiteral("guideText"), 13);
    // layoutPanels finds this label again by that name, because no member keeps it.
    guide->setObjectName(QStringLiteral("guideText"));
    guide->setWordWrap(true);
    guide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    guide->setText(
        QStringLiteral("在合作商家消费即可获得积分，积分越多，会员等级越高。\n\n"
                       "会员等级由积分决定，共分八级，每一级对应的积分范围见上方的等级说明。"));
}

GradeTableViewCell::~GradeTableViewCell() = default;

qint64 GradeTableViewCell::pointsOf(const QString& integral) {
    return QVBUserInfo::leadingInteger(integral);
}

// Maps points to a band index. Below zero gives kOutsideBand and exactly 0 gives 1. Otherwise the
// first top the points don't exceed gives i + 2, so 1–1000 → 2, 1001–5000 → 3, up to 80001–160000
// → 8, and anything above 160000 → kOutsideBand. For example, 12000 passes 1000, 5000 and 10000
// and stops at 20000 (i = 3), giving 4.
int GradeTableViewCell::chargeGrade(qint64 points) {
    if (points < 0)
        return kOutsideBand;
    if (points == 0)
        return 1;
    static const qint64 tops[] = {1000, 5000, 10000, 20000, 40000, 80000, 160000};
    for (int i = 0; i < 7; ++i)
        if (points <= tops[i])
            return i + 2;
    return kOutsideBand;
}

// Turns the band index into what the track shows. Table row band − 1 holds the limits and colour,
// so band 4 gets start 10001, end 20000 and icons icon_v3 and icon_v4. The outside band returns an
// empty endLabel, which hides the end label and icon, and a start fixed at 80001 in the system
// red.
GradeTableViewCell::Band GradeTableViewCell::bandOf(qint64 points) {
    struct Row {
        const char* start;
        const char* end;
        const char* color;
    };
    static const Row rows[] = {
        {"0", "1", "#ffe44c"},         {"1", "1000", "#ffdb4c"},
        {"1001", "5000", "#ffcc4c"},   {"5001", "10000", "#ffbb4c"},
        {"10001", "20000", "#ffa64c"}, {"20001", "40000", "#ff8e4c"},
        {"40001", "80000", "#f77352"}, {"80001", "160000", "#e54552"},
    };
    Band band;
    band.band = chargeGrade(points);
    if (band.band == kOutsideBand) {
        band.startLabel = QStringLiteral("80001");
        band.startIcon = QStringLiteral("icon_v8");
        band.barColor = ui::systemRedColor();
        return band;
    }
    // Only 1 to 8 reach this line, matching the table's eight rows.
    const Row& row = rows[band.band - 1];
    band.startLabel = QString::fromLatin1(row.start);
    band.endLabel = QString::fromLatin1(row.end);
    band.startIcon = QStringLiteral("icon_v%1").arg(band.band - 1);
    band.endIcon = QStringLiteral("icon_v%1").arg(band.band);
    band.barColor = ui::colorWithHexText(QString::fromLatin1(row.color));
    return band;
}

QColor GradeTableViewCell::interViewColor(qint64 points) {
    return bandOf(points).barColor;
}

// Built once on the first call and shared afterwards. The ranges are used only as label text,
// never parsed.
const QList<GradeTableViewCell::Step>& GradeTableViewCell::ladder() {
    static const QList<Step> steps = {
        {QStringLiteral("icon_v1_white"), QStringLiteral("#ffe44c"), QStringLiteral("1-1000")},
        {QStringLiteral("icon_v2_white"), QStringLiteral("#ffdb4c"), QStringLiteral("1001-5000")},
        {QStringLiteral("icon_v3_white"), QStringLiteral("#ffcc4c"), QStringLiteral("5001-10000")},
        {QStringLiteral("icon_v4_white"), QStringLiteral("#ffbb4c"), QStringLiteral("10001-20000")},
        {QStringLiteral("icon_v5_white"), QStringLiteral("#ffa64c"), QStringLiteral("20001-40000")},
        {QStringLiteral("icon_v6_white"), QStringLiteral("#ff8e4c"), QStringLiteral("40001-80000")},
        {QStringLiteral("icon_v7_white"), QStringLiteral("#f77352"),
         QStringLiteral("80001-160000")},
        {QStringLiteral("icon_v8_white"), QStringLiteral("#e54552"), QStringLiteral("160000以上")},
    };
    return steps;
}

// Each step gets an equal share of the screen width less 80, times its number, truncated. On a
// 400-wide screen the share is 40, so step 3 gets 120 and step 8 gets 320. Screens 80 wide or
// narrower give 0.
int GradeTableViewCell::stepLength(int n, qreal screenWidth) {
    const qreal share = (screenWidth - 80) / 8;
    return std::max(0, int(n * share));
}

// Measures from zero against the end label's number, not from the band's start. For example, 3000
// points with end "5000" on a 200-wide track gives 3000 / 5000 × 200 = 120.
qreal GradeTableViewCell::barLength(qint64 points, const QString& endLabel, qreal trackWidth) {
    bool ok = false;
    const double end = endLabel.trimmed().toDouble(&ok);
    // An unparsable or non-positive end, an empty track or no points each give a bar of 0. The
    // !(end > 0) test also catches NaN.
    if (!ok || !(end > 0) || trackWidth <= 0 || points <= 0)
        return 0;
    const double length = double(points) / end * trackWidth;
    // Points past the end fill the track exactly. Above the ladder, for instance, the end label
    // keeps its 160000.
    return std::clamp(length, 0.0, double(trackWidth));
}

void GradeTableViewCell::viewLayer(RoundedBox* view) {
    if (view)
        view->setCornerRadius(kPanelRadius);
}

// The cell is sized to the screen width before layoutPanels so that the track has its real width
// when barLength reads it below. Otherwise the bar would be measured against whatever width the
// cell had before.
void GradeTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setBackgroundColor(ui::screenBackgroundColor());
    contentView()->setAutoFillBackground(false);
    viewLayer(show_grade_view);
    viewLayer(show_inter_view);
    viewLayer(show_gonglue_view);
    grade_view->setCornerRadius(kTrackRadius);

    const qreal screen = kit::Window::screenSize().width();
    resize(int(screen), kRowHeight);
    layoutPanels();

    // Step n takes ladder entry n − 1 and a length that grows with n, so the ladder's bars rise
    // like a staircase.
    for (int n = 1; n <= 8; ++n) {
        const Step& step = ladder().at(n - 1);
        gradeViews.at(n - 1)->gradeViewwithimage(step.icon, step.color, stepLength(n, screen),
                                                 step.range);
    }

    // The pointer shows the session's text as it is given; only the band and the bar use the
    // parsed number.
    const QString integral = QVBUserInfo::shareUserInfos()->integral();
    const qint64 points = pointsOf(integral);
    interLabel->setText(QStringLiteral("%1积分").arg(integral));

    const Band band = bandOf(points);
    start_grade_label->setText(band.startLabel);
    startGrade->setPixmap(ui::imageNamed(band.startIcon));
    // Only the outside band leaves endLabel empty. The hidden stop_grade_label then keeps its
    // earlier text (at first the constructor's 160000), and barLength below still reads that text.
    if (band.endLabel.isEmpty()) {
        stop_grade_label->hide();
        stopGrade->hide();
    } else {
        stop_grade_label->setText(band.endLabel);
        stopGrade->setPixmap(ui::imageNamed(band.endIcon));
    }

    // Created here, not in the constructor, so progressBar() and resizeEvent see null until setup
    // has run.
    m_progressBar = kit::named<RoundedBox>(QStringLiteral("progressBar"), grade_super_view);
    m_progressBar->setCornerRadius(kTrackRadius);
    m_progressBar->setFillColor(interViewColor(points));
    // The bar starts at width 0 and the animation widens it.
    m_progressBar->setGeometry(0, 0, 0, kBarHeight);
    m_progressBar->show();

    m_targetBar = barLength(points, stop_grade_label->text(), grade_super_view->width());
    m_barAnimation = new QVariantAnimation(this);
    m_barAnimation->setDuration(kBarMs);
    m_barAnimation->setStartValue(0.0);
    m_barAnimation->setEndValue(m_targetBar);
    // Each tick sets the bar's width and the pointer from the same value, so the pointer's centre
    // follows the bar's end.
    connect(m_barAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal length = value.toReal();
        m_progressBar->setGeometry(0, 0, int(std::lround(length)), kBarHeight);
        placePointer(length);
    });
    // Puts the pointer at the start before the first tick arrives.
    placePointer(0);
    m_barAnimation->start();
}

// Centres the pointer on the bar's end in panel coordinates (the track's x plus the bar length),
// then keeps it inside the panel; interViewLeading keeps the unclamped value. With a 96-wide
// pointer and the track at x 45, length 0 gives 45 − 48 = −3, which is clamped to 0. On a 380-wide
// panel the limit is 284.
void GradeTableViewCell::placePointer(qreal barLength) {
    interViewLeading = barLength + grade_super_view->x() - interView->width() / 2.0;
    // The pointer keeps its whole text inside the panel at either end of the track.
    const qreal limit = std::max(0, show_inter_view->width() - interView->width());
    const qreal x = std::clamp(interViewLeading, 0.0, limit);
    interView->move(int(std::lround(x)), kPointerTop);
}

void GradeTableViewCell::layoutPanels() {
    // Falls back to the cell's own width while the content view has no width yet.
    const int w = contentView()->width() > 0 ? contentView()->width() : width();
    const int panelWidth = w - 2 * kPanelMargin;
    show_inter_view->setGeometry(kPanelMargin, kPanelMargin, panelWidth, kInterPanelHeight);
    const int trackWidth = std::max(0, panelWidth - 2 * kTrackInset);
    grade_view->setGeometry(kTrackInset, kTrackTop, trackWidth, kBarHeight);
    grade_super_view->setGeometry(kTrackInset, kTrackTop, trackWidth, kBarHeight);
    // Centres the 26-square icons on the 6-high track: 76 + 3 − 13 = 66.
    const int iconTop = kTrackTop + kBarHeight / 2 - kIconSide / 2;
    startGrade->setGeometry(12, iconTop, kIconSide, kIconSide);
    stopGrade->setGeometry(panelWidth - 12 - kIconSide, iconTop, kIconSide, kIconSide);
    start_grade_label->setGeometry(12, kTrackTop + 26, 120, 18);
    stop_grade_label->setGeometry(panelWidth - 12 - 120, kTrackTop + 26, 120, 18);
    interView->resize(kPointerWidth, kPointerHeight);
    interLabel->setGeometry(6, 0, kPointerWidth - 12, kPointerHeight);

    // The panels stack with 10 between them: points at 10, ladder at 170, guide at 590, ending at
    // 830 inside the 850 row.
    const int gradeTop = kPanelMargin * 2 + kInterPanelHeight;
    show_grade_view->setGeometry(kPanelMargin, gradeTop, panelWidth, kGradePanelHeight);
    for (int i = 0; i < gradeViews.size(); ++i)
        gradeViews.at(i)->setGeometry(0, kStepsTop + i * kStepHeight, panelWidth, kStepHeight);

    const int guideTop = gradeTop + kGradePanelHeight + kPanelMargin;
    show_gonglue_view->setGeometry(kPanelMargin, guideTop, panelWidth, kGuidePanelHeight);
    // If no label has that name, the guide text is simply not placed.
    if (auto* guide = show_gonglue_view->findChild<QLabel*>(QStringLiteral("guideText")))
        guide->setGeometry(15, 42, panelWidth - 30, kGuidePanelHeight - 52);
}

// Compares the track width before and after relayout. A resize that leaves the track width
// unchanged does nothing more, and neither does any resize before awakeFromNib has made the bar.
void GradeTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    const int before = grade_super_view->width();
    layoutPanels();
    if (!m_progressBar || grade_super_view->width() == before)
        return;
    // Another width: the bar keeps measuring the same points against the new track.
    m_targetBar = barLength(pointsOf(QVBUserInfo::shareUserInfos()->integral()),
                            stop_grade_label->text(), grade_super_view->width());
    // While the grow runs, only its end value changes, so it lands on the new length without
    // restarting. Otherwise the bar and pointer jump straight to the new length.
    if (m_barAnimation && m_barAnimation->state() == QAbstractAnimation::Running) {
        m_barAnimation->setEndValue(m_targetBar);
        return;
    }
    m_progressBar->setGeometry(0, 0, int(std::lround(m_targetBar)), kBarHeight);
    placePointer(m_targetBar);
}
