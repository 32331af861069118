#pragma once

#include "ui/BaseCollectionViewCell.h"
#include "wallet/records/InnitationModel.h"
#include "wallet/records/RuzAzirModel.h"
#include "wallet/records/TixianModel.h"
#include "wallet/records/XiaofeiModel.h"

#include <memory>

class QLabel;

// One record card of the wallet's record grids and of the invitation profits: a name, a status
// (the amount, or a withdrawal's state) and a detail of time and amounts. Each setter keeps its
// record and fills all three texts.
class MyWallectCollectionViewCell : public BaseCollectionViewCell {
    Q_OBJECT
public:
    explicit MyWallectCollectionViewCell(const QString& reuseIdentifier = indentify(),
                                         QWidget* parent = nullptr);
    ~MyWallectCollectionViewCell() override;

    static QString indentify() { return indentifyOf<MyWallectCollectionViewCell>(); }
    static kit::CollectionView::CellFactory newCell() {
        return newCellOf<MyWallectCollectionViewCell>();
    }

    // A grid of these cards for a screen, named "collectionView": no gaps between the cards, whose
    // seams show the screen's background.
    static kit::CollectionView* newCardGrid(QWidget* screen,
                                            kit::CollectionViewDataSource* dataSource,
                                            kit::CollectionViewDelegate* delegate);

    void setXiaofeiDataModel(std::shared_ptr<XiaofeiModel> model);
    void setRuzAzirDataModel(std::shared_ptr<RuzAzirModel> model);
    void setTixianDataModel(std::shared_ptr<TixianModel> model);
    void setInviteDataModel(std::shared_ptr<InnitationModel> model);

    std::shared_ptr<XiaofeiModel> xiaofeiDataModel() const { return m_xiaofeiDataModel; }
    std::shared_ptr<RuzAzirModel> ruzAzirDataModel() const { return m_ruzAzirDataModel; }
    std::shared_ptr<TixianModel> tixianDataModel() const { return m_tixianDataModel; }
    std::shared_ptr<InnitationModel> inviteDataModel() const { return m_inviteDataModel; }

    // How the status is coloured (the style sheet's rules for its "tone"): the accent, the
    // failed withdrawal's pale grey, or the detail colour of a state the app does not know.
    enum class Tone { Accent, Failed, Unknown };
    // The status text and tone of a withdrawal state; a state the app does not know reads
    // "状态未知" rather than keeping what the card showed before.
    struct WithdrawalStatus {
        QString text;
        Tone tone;
    };
    static WithdrawalStatus withdrawalStatus(const TixianModel& model);

    QLabel* detail_label = nullptr;
    QLabel* name_label = nullptr;
    QLabel* stauts_label = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(const QString& name, const QString& status, Tone tone, const QString& detail);

    std::shared_ptr<XiaofeiModel> m_xiaofeiDataModel;
    std::shared_ptr<RuzAzirModel> m_ruzAzirDataModel;
    std::shared_ptr<TixianModel> m_tixianDataModel;
    std::shared_ptr<InnitationModel> m_inviteDataModel;
};
