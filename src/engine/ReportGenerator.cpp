#include "engine/ReportGenerator.h"

#include "engine/Bands.h"
#include "engine/DataSetLike.h"
#include "engine/Evaluator.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"

namespace {

// Lets the band's BeforePrint veto it; a vetoed band is told through AfterPrint that it did not
// print.
bool askBeforePrint(TQRBand* band)
{
    bool go = true;
    if (band->beforePrint)
        band->beforePrint(band, go);
    if (!go && band->afterPrint)
        band->afterPrint(band, false, 0);
    return go;
}

}  // namespace

TReportGenerator::TReportGenerator(TQuickRep& report) : report_(report) {}
TReportGenerator::~TReportGenerator() = default;

TDataSetLike* TReportGenerator::dataSet(const QString& name) const
{
    return report_.findDataSet(name);
}

QString TReportGenerator::evaluate(const QString& expression)
{
    auto& ev = expressions_[expression];
    if (!ev) {
        ev = std::make_unique<TQREvaluator>();
        ev->setDataSets(report_.allDataSets());
        ev->setFunctions({[this] { return report_.pageNumber_; }, [] { return 1; },
                          [this] { return report_.reportTitle_.toStdString(); }});
        ev->prepare(expression.toStdString());
    }
    return QString::fromStdString(ev->resultText());
}

bool TReportGenerator::isSpecial(TQRBand* band) const
{
    return band == report_.pageStartBand_ || band == report_.pageEndBand_ || band == report_.attachedBand_;
}

void TReportGenerator::collectBands()
{
    for (TQRBand* b : report_.bands()) {
        if (isSpecial(b) && b->bandType() != TQRBand::GroupHeader)
            continue;
        switch (b->bandType()) {
        case TQRBand::Title: titles_.push_back(b); break;
        case TQRBand::PageHeader: pageHeaders_.push_back(b); break;
        case TQRBand::ColumnHeader: columnHeaders_.push_back(b); break;
        case TQRBand::Summary: summaries_.push_back(b); break;
        case TQRBand::PageFooter: pageFooters_.push_back(b); break;
        case TQRBand::Detail:
            if (!detail_)
                detail_ = b;
            break;
        case TQRBand::GroupHeader:
            if (auto* g = qobject_cast<TQRGroup*>(b)) {
                Group group;
                group.band = g;
                groups_.push_back(std::move(group));
            }
            break;
        default: break;
        }
    }
    if (report_.pageDetailBand_)
        detail_ = report_.pageDetailBand_;
}

void TReportGenerator::prepareGroups()
{
    for (Group& g : groups_) {
        g.evaluator = std::make_unique<TQREvaluator>();
        g.evaluator->setDataSets(report_.allDataSets());
        g.evaluator->setFunctions({[this] { return report_.pageNumber_; }, [] { return 1; },
                                   [this] { return report_.reportTitle_.toStdString(); }});
        if (!g.band->expression().isEmpty())
            g.evaluator->prepare(g.band->expression().toStdString());
    }
}

bool TReportGenerator::run()
{
    TQRPrinter& store = *report_.printer_;
    store.clear();
    store.setPaper(report_.sheetWidth(), report_.sheetLength());
    report_.pageNumber_ = 0;

    bool go = true;
    if (report_.onBeforePrint)
        report_.onBeforePrint(&report_, go);
    if (!go)
        return false;

    data_ = report_.dataSet_;
    if (data_)
        data_->first();
    const bool empty = !data_ || !data_->isActive() || data_->recordCount() == 0 || data_->eof();
    if (empty && !report_.printIfEmpty_)
        return true;

    collectBands();
    prepareGroups();
    const TPageDescription& pd = report_.page_;
    map_.halfPage = report_.pageStyle_ == TQuickRep::HalfPage;
    map_.sheetLength = TPageDescription::tenthsToDots(report_.sheetLength());
    leftDots_ = TPageDescription::tenthsToDots(pd.stored(TPageDescription::LeftMargin));
    topDots_ = TPageDescription::tenthsToDots(pd.stored(TPageDescription::TopMargin));
    bottomDots_ = TPageDescription::tenthsToDots(pd.stored(TPageDescription::BottomMargin));

    startPage();
    if (!empty)
        runRecords();
    for (TQRBand* b : summaries_)
        printBand(b, Mode::Flow);
    endPage(true);
    flushSheet();
    report_.pageNumber_ = 0;
    return true;
}

void TReportGenerator::runRecords()
{
    openGroups(0);
    for (;;) {
        const DetailResult r = printDetail();
        if (r == DetailResult::SteppedBack) {
            // The handler pushed this record to the next page.
            endPage(false);
            data_->next();
            startPage();
            continue;
        }
        data_->next();
        if (data_->eof()) {
            closeGroups(0);
            return;
        }
        const int level = changedGroupLevel();
        if (level >= 0) {
            // Footers belong to the group that just ended: print them on its last record.
            data_->prior();
            closeGroups(level);
            data_->next();
            openGroups(level);
        }
    }
}

int TReportGenerator::changedGroupLevel()
{
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& g = groups_[i];
        if (g.evaluator->isPrepared() && g.evaluator->resultText() != g.value)
            return static_cast<int>(i);
    }
    return -1;
}

void TReportGenerator::openGroups(int from)
{
    for (std::size_t i = static_cast<std::size_t>(from); i < groups_.size(); ++i) {
        Group& g = groups_[i];
        g.value = g.evaluator->isPrepared() ? g.evaluator->resultText() : std::string();
        if (g.band == report_.pageStartBand_) {
            // A group that starts pages starts a new page with each new value.
            if (detailsOnPage_ > 0)
                newPage(true);
        } else {
            printBand(g.band, Mode::Flow);
        }
    }
}

void TReportGenerator::closeGroups(int from)
{
    for (int i = static_cast<int>(groups_.size()) - 1; i >= from; --i) {
        TQRBand* footer = groups_[static_cast<std::size_t>(i)].band->footerBand();
        if (!footer)
            continue;
        if (footer == report_.attachedBand_)
            printAttached();
        else
            printBand(footer, Mode::Flow);
    }
}

TReportGenerator::DetailResult TReportGenerator::printDetail()
{
    if (!detail_)
        return DetailResult::Vetoed;
    if (detail_->isEnabled() && !space_.fits(detail_->height(), reserve()) && detailsOnPage_ > 0)
        newPage(true);
    const int rec = data_->recNo();
    if (printBand(detail_, Mode::Flow)) {
        ++detailsOnPage_;
        attachedDone_ = false;
        return DetailResult::Printed;
    }
    if (data_->recNo() >= rec)
        return DetailResult::Vetoed;
    if (detailsOnPage_ == 0) {
        // A step back on a page without lines would repeat forever: skip the record instead.
        data_->next();
        return DetailResult::Vetoed;
    }
    return DetailResult::SteppedBack;
}

void TReportGenerator::startPage()
{
    const int n = ++report_.pageNumber_;
    if (map_.startsSheet(n)) {
        flushSheet();
        sheet_ = TPageContent();
        const QSizeF size = report_.printer_->paperSizeDots();
        sheet_.widthDots = size.width();
        sheet_.heightDots = size.height();
        sheetOpen_ = true;
    }
    space_ = TPageSpace(topDots_, map_.pageLength() - bottomDots_);
    detailsOnPage_ = 0;
    attachedDone_ = true;
    if (report_.onStartPage)
        report_.onStartPage(&report_);
    if (n == 1)
        for (TQRBand* b : titles_)
            printBand(b, Mode::Fixed);
    if (n > 1 || report_.firstPageHeader_)
        for (TQRBand* b : pageHeaders_)
            printBand(b, Mode::Fixed);
    printBand(report_.pageStartBand_, Mode::Fixed);
    for (TQRBand* b : columnHeaders_)
        printBand(b, Mode::Fixed);
}

void TReportGenerator::endPage(bool last)
{
    printAttached();
    printBand(report_.pageEndBand_, Mode::Fixed);
    if (!last || report_.lastPageFooter_)
        for (TQRBand* b : pageFooters_)
            printPageFooter(b);
    if (!map_.halfPage || report_.pageNumber_ % 2 == 0)
        flushSheet();
}

void TReportGenerator::newPage(bool recordPending)
{
    // The bands that close a page print on its last record, the next page opens on the
    // record that did not fit.
    const bool stepBack = recordPending && data_ && data_->recNo() > 1;
    if (stepBack)
        data_->prior();
    endPage(false);
    if (stepBack)
        data_->next();
    startPage();
}

void TReportGenerator::flushSheet()
{
    if (!sheetOpen_)
        return;
    report_.printer_->addPage(std::move(sheet_));
    sheet_ = TPageContent();
    sheetOpen_ = false;
}

void TReportGenerator::printAttached()
{
    if (attachedDone_ || detailsOnPage_ == 0)
        return;
    attachedDone_ = true;
    printBand(report_.attachedBand_, Mode::Fixed);
}

std::vector<TPageItem> TReportGenerator::prepareItems(TQRBand* band)
{
    std::vector<TPageItem> items;
    for (TQRPrintable* c : band->controls())
        if (c->isEnabled())
            c->prepareItems(*this, items);
    return items;
}

void TReportGenerator::emitItems(std::vector<TPageItem>& items, double y)
{
    const double dy = y + map_.offsetOf(report_.pageNumber_);
    for (TPageItem& item : items) {
        item.rect.translate(leftDots_, dy);
        if (item.graphic)
            for (QRectF& bar : item.graphic->bars)
                bar.translate(leftDots_, dy);
        sheet_.items.push_back(std::move(item));
    }
}

bool TReportGenerator::printBand(TQRBand* band, Mode mode)
{
    if (!band || !band->isEnabled() || !askBeforePrint(band))
        return false;
    std::vector<TPageItem> items = prepareItems(band);
    int stretch = bandStretch(band->height(), items);
    if (mode == Mode::Flow && !space_.fits(band->height() + stretch, reserve()) && !space_.isEmpty()) {
        newPage(band == detail_ || band->bandType() == TQRBand::GroupHeader);
        items = prepareItems(band);  // page functions now read the new page
        stretch = bandStretch(band->height(), items);
    }
    emitItems(items, space_.place(band->height() + stretch));
    if (band->afterPrint)
        band->afterPrint(band, true, stretch);
    TQRBand* child = band->childBand();
    if (child && child != report_.pageEndBand_)
        printBand(child, mode);
    return true;
}

bool TReportGenerator::printPageFooter(TQRBand* band)
{
    if (!band->isEnabled() || !askBeforePrint(band))
        return false;
    std::vector<TPageItem> items = prepareItems(band);
    emitItems(items, space_.bottom() - band->height());
    if (band->afterPrint)
        band->afterPrint(band, true, 0);
    return true;
}

double TReportGenerator::chainHeight(TQRBand* band) const
{
    double h = 0;
    for (TQRBand* b = band; b; b = b->childBand()) {
        if (b != band && b == report_.pageEndBand_)
            break;
        if (b->isEnabled())
            h += b->height();
    }
    return h;
}

double TReportGenerator::reserve() const
{
    double h = chainHeight(report_.pageEndBand_);
    if (!attachedDone_ || detailsOnPage_ == 0)
        h += chainHeight(report_.attachedBand_);
    for (TQRBand* b : pageFooters_)
        if (b->isEnabled())
            h += b->height();
    return h;
}
