#pragma once

#include "kit/screens/ViewController.h"

class QLineEdit;
class QPushButton;

// The keyword entry of the home tab: a search posts "SearchKeyWord" and goes back.
class SearchViewController : public kit::ViewController {
    Q_OBJECT
public:
    explicit SearchViewController(QWidget* parent = nullptr);
    ~SearchViewController() override;

    void viewDidLoad() override;

    void back_btn();
    void search_btn();

    QWidget* navigationView = nullptr;
    QWidget* searchView = nullptr;
    QLineEdit* searchTF = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* searchButton = nullptr;
};
