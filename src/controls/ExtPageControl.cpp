/*
 * Draws a page control's tabs by hand. TExtTabBar paints each visible tab as a rounded box, filled
 * with activeColor for the current tab and tabColor for the others. TExtPageControl installs that
 * bar as its tab bar and passes colour changes to its public fields, repainting the bar each time.
 */
#include "controls/ExtPageControl.h"

#include <QPainter>
#include <QPainterPath>

TExtTabBar::TExtTabBar(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
}

QSize TExtTabBar::tabSizeHint(int index) const
{
    // Every tab is measured in the bold font because the current tab is drawn bold, so a caption
    // still fits once its tab becomes current; each tab gets 20 px beyond its text and 10 px
    // beyond the line height.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return {fm.horizontalAdvance(tabText(index)) + 20, fm.height() + 10};
}

void TExtTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        // Tabs start 2 px below the top of their rectangle; the current one is lifted back by
        // those 2 px below, so it stands taller than the others.
        const QRect r = tabRect(i).adjusted(0, 2, -1, 0);
        const bool active = i == currentIndex();
        QPainterPath path;
        path.addRoundedRect(r.adjusted(0, active ? -2 : 0, 0, 4), 4, 4);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, ColorToQColor(active ? activeColor : tabColor));
        p.setPen(palette().color(QPalette::Mid));
        p.drawPath(path);
        QFont f = font();
        f.setBold(active);
        p.setFont(f);
        p.setPen(active ? ColorToQColor(activeFontColor)
                        : palette().color(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled,
                                          QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

TExtPageControl::TExtPageControl(TComponent* owner, QWidget* parent)
    : TPageControl(owner, parent), bar_(new TExtTabBar(this))
{
    setTabBar(bar_);
    bar_->installEventFilter(this);
}

void TExtPageControl::SetActiveTabColor(TColor color)
{
    bar_->activeColor = color;
    bar_->update();
}

void TExtPageControl::SetTabColor(TColor color)
{
    bar_->tabColor = color;
    bar_->update();
}
