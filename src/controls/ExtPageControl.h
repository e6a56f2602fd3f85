#pragma once
// TExtPageControl: a page control that draws its own tabs: the active tab in the highlight colour
// (ActiveTabColor) with bold text, the others in TabColor, each tab sized to its caption.

#include "platform/vcl/ComCtrls.h"

#include <QTabBar>

class TExtTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit TExtTabBar(QWidget* parent = nullptr);
    TColor activeColor = clHighlight;
    TColor tabColor = clBtnFace;
    TColor activeFontColor = clWhite;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
};

class TExtPageControl : public TPageControl {
    Q_OBJECT
    Q_PROPERTY(int ActiveTabColor READ ActiveTabColor WRITE SetActiveTabColor)
    Q_PROPERTY(int TabColor READ TabColor WRITE SetTabColor)

public:
    explicit TExtPageControl(TComponent* owner, QWidget* parent = nullptr);
    TColor ActiveTabColor() const { return bar_->activeColor; }
    void SetActiveTabColor(TColor color);
    TColor TabColor() const { return bar_->tabColor; }
    void SetTabColor(TColor color);
    TExtTabBar* TabBar() const { return bar_; }

private:
    TExtTabBar* bar_;
};
