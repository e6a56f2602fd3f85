#pragma once

#include <vector>

#include "engine/PageContent.h"

// Vertical space of one report page, in dots: bands are placed top-down between top and
// bottom, keeping `reserved` dots free at the bottom for the bands that close the page.
class TPageSpace {
public:
    TPageSpace() = default;
    TPageSpace(double top, double bottom) : top_(top), bottom_(bottom), y_(top) {}

    double top() const { return top_; }
    double bottom() const { return bottom_; }
    double y() const { return y_; }
    bool isEmpty() const { return y_ <= top_; }
    double remaining(double reserved = 0) const { return bottom_ - reserved - y_; }
    // True when h fits above the reserve; a band never fits a negative remainder.
    bool fits(double h, double reserved = 0) const { return h <= remaining(reserved); }
    // Places h dots and returns the y where they start.
    double place(double h);

private:
    double top_ = 0;
    double bottom_ = 0;
    double y_ = 0;
};

// How far the prepared controls of a band reach below its design height (0 when they fit).
int bandStretch(int designHeight, const std::vector<TPageItem>& items);

// A band's prepared items cut at a height: what prints above the cut, and what continues on
// the next page (moved up by the cut, so relative to the continuation's top).
struct TBandSplit {
    std::vector<TPageItem> first;
    std::vector<TPageItem> rest;
    double restHeight = 0;
    bool clipped = false;  // something was cut off or left out
};

// Cuts a band's items at cut. With canContinue, texts that grow their band break between
// lines (with mustPlace at least their first line stays above the cut, so that a page always
// takes something) and items below the cut continue; any other item across the cut is
// clipped. Without canContinue everything below the cut is clipped or left out.
TBandSplit splitBand(std::vector<TPageItem> items, double cut, bool canContinue, bool mustPlace);

// Where report pages go on sheets. With the half-page style two report pages share a sheet:
// odd pages the upper half, even pages the lower half.
struct THalfPageMap {
    bool halfPage = false;
    double sheetLength = 0;  // dots

    int sheetOf(int reportPage) const { return halfPage ? (reportPage + 1) / 2 : reportPage; }
    double offsetOf(int reportPage) const { return halfPage && reportPage % 2 == 0 ? sheetLength / 2 : 0; }
    double pageLength() const { return halfPage ? sheetLength / 2 : sheetLength; }
    bool startsSheet(int reportPage) const { return !halfPage || reportPage % 2 == 1; }
};
