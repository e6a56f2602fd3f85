/*
 * Holds a report's settings, dataset bindings and band pointers, and runs generation. generate
 * builds a TReportGenerator over this report; as a friend it reads the private fields and fills
 * the page store that the constructor creates. preview generates first, then passes that store to
 * onPreview. Datasets are one main dataset plus extra ones found by case-insensitive name, and the
 * sheet size swaps the page description's width and length for landscape.
 */
#include "engine/QuickRep.h"

#include <exception>
#include <strings.h>

#include "engine/Bands.h"
#include "engine/DataSetLike.h"
#include "engine/QRPrinter.h"
#include "engine/ReportGenerator.h"

// The page store is a child of the report, so Qt deletes it with the report and the defaulted
// destructor needs nothing more.
TQuickRep::TQuickRep(QObject* parent) : QObject(parent), printer_(new TQRPrinter(this)) {}

TQuickRep::~TQuickRep() = default;

QString TQuickRep::dataSetName() const
{
    return dataSet_ ? QString::fromStdString(dataSet_->name()) : QString();
}

void TQuickRep::addDataSet(TDataSetLike* dataSet)
{
    if (dataSet)
        otherDataSets_.push_back(dataSet);
}

TDataSetLike* TQuickRep::findDataSet(const QString& name) const
{
    if (name.isEmpty())
        return dataSet_;
    const std::string wanted = name.toStdString();
    // The main dataset is searched first, so it wins over an added one with the same name;
    // "orders" matches "ORDERS".
    for (TDataSetLike* ds : allDataSets())
        if (strcasecmp(ds->name().c_str(), wanted.c_str()) == 0)
            return ds;
    return nullptr;
}

std::vector<TDataSetLike*> TQuickRep::allDataSets() const
{
    std::vector<TDataSetLike*> all;
    if (dataSet_)
        all.push_back(dataSet_);
    all.insert(all.end(), otherDataSets_.begin(), otherDataSets_.end());
    return all;
}

int TQuickRep::sheetWidth() const
{
    // Landscape swaps the stored sides: width 2100 and length 2970 give a landscape sheet 2970
    // wide.
    return page_.stored(orientation_ == Landscape ? TPageDescription::Length : TPageDescription::Width);
}

int TQuickRep::sheetLength() const
{
    return page_.stored(orientation_ == Landscape ? TPageDescription::Width : TPageDescription::Length);
}

int TQuickRep::printerIndex() const
{
    return printer_->printerIndex();
}

void TQuickRep::setPrinterIndex(int i)
{
    printer_->setPrinterIndex(i);
}

QObject* TQuickRep::pageDetailBandObject() const { return pageDetailBand_; }
QObject* TQuickRep::attachedBandObject() const { return attachedBand_; }
QObject* TQuickRep::pageStartBandObject() const { return pageStartBand_; }
QObject* TQuickRep::pageEndBandObject() const { return pageEndBand_; }

std::vector<TQRBand*> TQuickRep::bands() const
{
    std::vector<TQRBand*> result;
    // children() keeps creation order, which gives the bands their order.
    for (QObject* o : children())
        if (auto* b = qobject_cast<TQRBand*>(o))
            result.push_back(b);
    return result;
}

bool TQuickRep::generate()
{
    lastError_.clear();
    try {
        TReportGenerator generator(*this);
        if (!generator.run()) {
            lastError_ = QStringLiteral("Report cancelled");
            return false;
        }
        // A successful run can still leave lastError non-empty.
        lastError_ = generator.problems();  // what printed differently from the layout
        return true;
    } catch (const std::exception& e) {
        // Half a report is worse than none: the store is emptied with the error kept.
        printer_->clear();
        pageNumber_ = 0;
        lastError_ = QString::fromStdString(e.what());
        return false;
    }
}

bool TQuickRep::preview()
{
    if (!generate())
        return false;
    // Set before onPreview runs, so the handler already sees the store as showing a preview.
    printer_->setShowingPreview(true);
    if (onPreview)
        onPreview(this, printer_);
    return true;
}
