#include "engine/PageLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/PageContent.h"

double TPageSpace::place(double h)
{
    const double at = y_;
    y_ += std::max(0.0, h);
    return at;
}

int bandStretch(int designHeight, const std::vector<TPageItem>& items)
{
    double bottom = designHeight;
    for (const TPageItem& item : items)
        bottom = std::max(bottom, item.rect.bottom());
    return static_cast<int>(std::ceil(bottom - designHeight));
}
