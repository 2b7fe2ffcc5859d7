#pragma once
// Brimsel's one window: a label that tells the state and a button that
// converts Plan.txt on the first click and saves it on the second.

#include "converter/PlanConverter.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace brimsel {

class TFormMain : public QWidget, public TPlanConverter {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    QPushButton* Button1;
    QLabel* Label1;

    void FormCreate();
    void FormClose();
    // Throws; the button runs it through the guard.
    void Button1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void ShowState(std::string_view label, std::string_view button) override;
    void ShowMessage(std::string_view text, std::string_view caption) override;

private:
    bool centred_ = false;
};

}  // namespace brimsel
