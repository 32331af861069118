#pragma once

#include <QWidget>

class QLabel;
class QPropertyAnimation;

// One step of the grade ladder: the grade's icon, a coloured bar as long as the step's share of
// the ladder, and the step's range of points beneath the bar.
class GradeView : public QWidget {
    Q_OBJECT
public:
    explicit GradeView(QWidget* parent = nullptr);
    ~GradeView() override;

    static constexpr int kIconSide = 19;
    static constexpr int kMargin = 8;
    static constexpr int kBarHeight = 6;
    static constexpr int kBarRadius = 3;
    static constexpr int kGrowMs = 1000;

    // Builds the step and starts its bar growing to length points.
    void gradeViewwithimage(const QString& image, const QString& gradeColor, qreal length,
                            const QString& gradeRange);
    // Grows the bar from its present length to length points.
    void showgradeAnmaition(int length);

    QLabel* imageView();
    QWidget* showGradeView();
    QLabel* label();

    // Where the bar starts: beside the icon.
    static int barLeading() { return kMargin + kIconSide + kMargin; }

private:
    QLabel* m_imageView = nullptr;
    QWidget* m_showGradeView = nullptr;
    QLabel* m_label = nullptr;
    QPropertyAnimation* m_grow = nullptr;
};
