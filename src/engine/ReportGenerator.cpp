#include "engine/ReportGenerator.h"

#include <algorithm>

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
TReportGenerator::~TReportGenerator()
{
    // The layout keeps its designed height whatever the run did to it, also after a failure.
    if (attached_)
        attached_->setHeight(attachedDesignHeight_);
}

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

void TReportGenerator::reportProblem(const QString& message)
{
    // A bad value repeated on every record is told once; a flood of different ones is cut.
    constexpr int kMaxProblems = 20;
    if (problems_.contains(message))
        return;
    if (problems_.size() < kMaxProblems)
        problems_.push_back(message);
    else
        ++problemsLeftOut_;
}

QString TReportGenerator::problems() const
{
    QStringList lines = problems_;
    if (problemsLeftOut_ > 0)
        lines.push_back(QStringLiteral("(%1 more problems)").arg(problemsLeftOut_));
    return lines.join(QLatin1Char('\n'));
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
    attached_ = report_.attachedBand_;
    if (attached_)
        attachedDesignHeight_ = attached_->height();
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
            if (offeredOnPage_ > 0)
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
    const int rec = data_->recNo();
    if (printBand(detail_, Mode::Flow)) {
        ++detailsOnPage_;
        ++offeredOnPage_;
        attachedDone_ = false;
        takeLineFromAttached();
        return DetailResult::Printed;
    }
    if (data_->recNo() >= rec) {
        // A line vetoed in place still belongs to the page's block (an empty line of a voucher).
        ++offeredOnPage_;
        attachedDone_ = false;
        takeLineFromAttached();
        return DetailResult::Vetoed;
    }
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
    emitBackground();
    detailsOnPage_ = 0;
    offeredOnPage_ = 0;
    flowOnPage_ = false;
    attachedDone_ = true;
    if (attached_)
        attached_->setHeight(attachedDesignHeight_);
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

// The background goes first, so that every band of the page draws over it.
void TReportGenerator::emitBackground()
{
    if (!report_.pageBackground_)
        return;
    TPageItem item;
    item.kind = TPageItem::Background;
    item.rect = QRectF(0, map_.offsetOf(report_.pageNumber_), sheet_.widthDots, map_.pageLength());
    item.graphics().drawing = report_.pageBackground_;
    sheet_.items.push_back(std::move(item));
}

void TReportGenerator::endPage(bool last)
{
    printAttached();
    printBand(report_.pageEndBand_, Mode::Fixed);
    if (!last || report_.lastPageFooter_)
        printPageFooters();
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
    if (attachedDone_ || offeredOnPage_ == 0)
        return;
    attachedDone_ = true;
    printBand(report_.attachedBand_, Mode::Fixed);
}

// The attached band is the blank rest of a block of fixed height below the page's detail
// lines: every detail record offered on the page, printed or vetoed, takes one detail height
// from it (a record pushed to the next page takes nothing here). Its height runs negative
// once the lines outgrow the block; a before-print handler reads and adjusts it.
void TReportGenerator::takeLineFromAttached()
{
    if (attached_ && detail_->isEnabled())
        attached_->setHeight(attached_->height() - detail_->height());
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
    if (!band || !band->isEnabled())
        return false;
    const double taken = band == detail_ ? band->height() : 0;
    if (mode == Mode::Flow)
        makeRoomFor(band, taken);
    if (!askBeforePrint(band))
        return false;
    std::vector<TPageItem> items = prepareItems(band);
    // An attached band whose lines outgrew it has a negative height and takes no room.
    const int height = std::max(0, band->height());
    const int stretch = bandStretch(height, items);
    if (mode == Mode::Flow)
        placeFlowing(band, items, height + stretch, taken);
    else
        emitItems(items, space_.place(height + stretch));
    if (band->afterPrint)
        band->afterPrint(band, true, stretch);
    TQRBand* child = band->childBand();
    if (child && child != report_.pageEndBand_)
        printBand(child, mode);
    return true;
}

// Starts a new page before a flowing band when it, with the bands kept with it, does not fit
// below what the page holds. Measured without printing, so that the band's before-print and
// print hooks run once, on the page it prints on.
void TReportGenerator::makeRoomFor(TQRBand* band, double taken)
{
    if (flowOnPage_ && !space_.fits(keptHeight(band), reserve(taken)))
        newPage(opensRecord(band));
}

// Places a flowing band's printed items. A band that came out taller than measured (a hook
// lengthened a text) moves to the next page as printed; one taller than the page area goes
// on over the next pages when its texts can stretch, and is clipped otherwise.
void TReportGenerator::placeFlowing(TQRBand* band, std::vector<TPageItem>& items, double height, double taken)
{
    if (flowOnPage_ && !space_.fits(height, reserve(taken)))
        newPage(opensRecord(band));
    const bool canStretch = std::any_of(items.begin(), items.end(), [](const TPageItem& i) { return i.stretches; });
    while (!space_.fits(height, reserve(taken))) {
        const double room = std::floor(std::max(0.0, space_.remaining(reserve(taken))));
        const bool canContinue = canStretch && room >= 1;
        TBandSplit split = splitBand(std::move(items), room, canContinue, !flowOnPage_);
        if (split.clipped || !canContinue)
            reportProblem(QStringLiteral("%1: band taller than the page area, clipped")
                              .arg(band->objectName().isEmpty() ? band->hint() : band->objectName()));
        emitItems(split.first, space_.place(room));
        flowOnPage_ = true;
        if (!canContinue || split.rest.empty())
            return;
        newPage(false);  // the same record goes on
        items = std::move(split.rest);
        height = split.restHeight;
    }
    emitItems(items, space_.place(height));
    flowOnPage_ = true;
}

double TReportGenerator::measuredHeight(TQRBand* band)
{
    double bottom = std::max(0, band->height());
    for (TQRPrintable* c : band->controls())
        if (c->isEnabled())
            bottom = std::max(bottom, c->measureBottom(*this));
    return std::ceil(bottom);
}

// The band with what must stay on its page: children kept with their parent, and for a group
// header kept with its first detail line, its whole child chain and that line.
double TReportGenerator::keptHeight(TQRBand* band)
{
    auto* group = qobject_cast<TQRGroup*>(band);
    const bool withDetail = group && group->keepWithFirstDetail() && detail_ && detail_->isEnabled();
    double h = measuredHeight(band);
    for (TQRBand* b = keptChild(band, withDetail); b; b = keptChild(b, withDetail))
        h += measuredHeight(b);
    if (withDetail)
        h += detail_->height();
    return h;
}

TQRBand* TReportGenerator::keptChild(TQRBand* band, bool wholeChain) const
{
    TQRBand* child = band->childBand();
    if (!child || !child->isEnabled() || child == report_.pageEndBand_)
        return nullptr;
    if (wholeChain)
        return child;
    auto* kept = qobject_cast<TQRChildBand*>(child);
    return kept && kept->keepWithParent() ? child : nullptr;
}

// A band that starts a record's output: the page it leaves closes on the record before.
bool TReportGenerator::opensRecord(TQRBand* band) const
{
    return band == detail_ || band->bandType() == TQRBand::GroupHeader;
}

// Page footers and their child bands stack up from the page bottom in band order.
void TReportGenerator::printPageFooters()
{
    double y = space_.bottom();
    for (TQRBand* b : pageFooters_)
        y -= chainHeight(b);
    for (TQRBand* b : pageFooters_)
        y = printPageFooter(b, y);
}

// Prints the footer at y and its child bands below it, as far as none is disabled or vetoed;
// returns the y below the room kept for the whole chain.
double TReportGenerator::printPageFooter(TQRBand* band, double y)
{
    const double end = y + chainHeight(band);
    for (TQRBand* b = band; b && b->isEnabled() && askBeforePrint(b); b = b->childBand()) {
        std::vector<TPageItem> items = prepareItems(b);
        emitItems(items, y);
        if (b->afterPrint)
            b->afterPrint(b, true, 0);
        y += b->height();
    }
    return end;
}

double TReportGenerator::chainHeight(TQRBand* band) const
{
    double h = 0;
    for (TQRBand* b = band; b; b = b->childBand()) {
        if (b != band && b == report_.pageEndBand_)
            break;
        if (!b->isEnabled())
            break;  // a disabled band's children do not print either
        h += std::max(0, b->height());
    }
    return h;
}

// Room kept free at the page bottom for the bands that close it. takenByLine is the height of
// a detail line being placed, which comes out of the attached band.
double TReportGenerator::reserve(double takenByLine) const
{
    double h = chainHeight(report_.pageEndBand_);
    if (!attachedDone_ || detailsOnPage_ == 0)
        h += attachedRoom(takenByLine);
    for (TQRBand* b : pageFooters_)
        h += chainHeight(b);
    return h;
}

double TReportGenerator::attachedRoom(double takenByLine) const
{
    TQRBand* a = report_.attachedBand_;
    if (!a)
        return 0;
    double h = a->isEnabled() ? std::max(0.0, a->height() - takenByLine) : 0;
    if (a->childBand() != report_.pageEndBand_)
        h += chainHeight(a->childBand());
    return h;
}
