#pragma once

#include "ui/BaseTableViewCell.h"

#include <QColor>
#include <QList>
#include <QString>

class GradeView;
class QLabel;
class QVariantAnimation;
class RoundedBox;

// The one row of the member grade screen: the user's progress within the present band (its
// limits and icons, a bar that grows to the user's points and a pointer with the points), the
// ladder of the eight grades and a short guide. Everything is read from the session's points
// when the row is made.
class GradeTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit GradeTableViewCell(const QString& reuseIdentifier = indentify(),
                                QWidget* parent = nullptr);
    ~GradeTableViewCell() override;

    static QString indentify() { return indentifyOf<GradeTableViewCell>(); }
    static GradeTableViewCell* newCell() { return newCellOf<GradeTableViewCell>(); }

    static constexpr int kRowHeight = 850;
    static constexpr int kBarMs = 1500;
    static constexpr int kBarHeight = 6;
    // The band of points above the ladder's top and below zero.
    static constexpr int kOutsideBand = 9;

    // A band of points: its limits and icons as the row shows them, and the bar's colour.
    struct Band {
        int band = 1;
        QString startLabel;
        QString endLabel; // empty: the end label and icon are hidden
        QString startIcon;
        QString endIcon;
        QColor barColor;
    };
    // One step of the ladder.
    struct Step {
        QString icon;
        QString color;
        QString range;
    };

    // The session's points text as a whole number: its leading digits, 0 without any.
    static qint64 pointsOf(const QString& integral);
    static int chargeGrade(qint64 points);
    static Band bandOf(qint64 points);
    static QColor interViewColor(qint64 points);
    static const QList<Step>& ladder();
    // The length of ladder step n (1 to 8) on a screen of that width, in whole points.
    static int stepLength(int n, qreal screenWidth);
    // How far the bar reaches on a track of that width: the points measured against the end
    // label's number from zero, never less than 0 nor beyond the track, 0 when the end label
    // holds no positive number.
    static qreal barLength(qint64 points, const QString& endLabel, qreal trackWidth);

    void awakeFromNib() override;
    // Rounded corners (8) that clip the view's content.
    static void viewLayer(RoundedBox* view);

    QList<GradeView*> gradeViews; // gradeView1 to gradeView8
    QLabel* interLabel = nullptr;
    QWidget* interView = nullptr;
    qreal interViewLeading = 0;
    QLabel* startGrade = nullptr;
    QLabel* stopGrade = nullptr;
    QLabel* start_grade_label = nullptr;
    QLabel* stop_grade_label = nullptr;
    QWidget* grade_super_view = nullptr;
    RoundedBox* grade_view = nullptr;
    RoundedBox* show_grade_view = nullptr;
    RoundedBox* show_inter_view = nullptr;
    RoundedBox* show_gonglue_view = nullptr;
    // The bar added to the track, once the row is set up.
    RoundedBox* progressBar() const { return m_progressBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();
    void placePointer(qreal barLength);

    RoundedBox* m_progressBar = nullptr;
    QVariantAnimation* m_barAnimation = nullptr;
    qreal m_targetBar = 0;
};
