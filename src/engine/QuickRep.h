#pragma once

#include <functional>
#include <memory>
#include <vector>
#include <QObject>
#include <QStringList>

#include "engine/PageDescription.h"

class TDataSetLike;
class TPageBackground;
class TQRBand;
class TQRPrinter;

// The report: dataset binding, page description, options, bands (its TQRBand children, in
// creation order) and the events of a print run. Generation fills its page store.
class TQuickRep : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DataSet READ dataSetName)
    Q_PROPERTY(TPageDescription::PaperSize PaperSize READ paperSize WRITE setPaperSize)
    Q_PROPERTY(TPageDescription::Unit Units READ units WRITE setUnits)
    Q_PROPERTY(Orientation Orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(QStringList Functions READ functions WRITE setFunctions)
    Q_PROPERTY(bool FirstPageHeader READ firstPageHeader WRITE setFirstPageHeader)
    Q_PROPERTY(bool LastPageFooter READ lastPageFooter WRITE setLastPageFooter)
    Q_PROPERTY(bool PrintIfEmpty READ printIfEmpty WRITE setPrintIfEmpty)
    Q_PROPERTY(PageStyle PageStyle READ pageStyle WRITE setPageStyle)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(int Zoom READ zoom WRITE setZoom)
    Q_PROPERTY(int PrinterIndex READ printerIndex WRITE setPrinterIndex)
    Q_PROPERTY(QString ReportTitle READ reportTitle WRITE setReportTitle)
    Q_PROPERTY(QObject* PageDetailBand READ pageDetailBandObject)
    Q_PROPERTY(QObject* AttachedBand READ attachedBandObject)
    Q_PROPERTY(QObject* PageStartBand READ pageStartBandObject)
    Q_PROPERTY(QObject* PageEndBand READ pageEndBandObject)

public:
    // Written into layouts by these names.
    enum Orientation { Portrait = 0, Landscape = 1 };
    Q_ENUM(Orientation)
    enum PageStyle { NoPageStyle = 0, HalfPage = 1, FullPage = 2 };
    Q_ENUM(PageStyle)

    explicit TQuickRep(QObject* parent = nullptr);
    ~TQuickRep() override;

    // The report's dataset; others are reachable by name from data texts and expressions.
    void setDataSet(TDataSetLike* dataSet) { dataSet_ = dataSet; }
    TDataSetLike* dataSet() const { return dataSet_; }
    QString dataSetName() const;
    void addDataSet(TDataSetLike* dataSet);
    TDataSetLike* findDataSet(const QString& name) const;  // empty name: the report's dataset
    std::vector<TDataSetLike*> allDataSets() const;

    TPageDescription& page() { return page_; }
    const TPageDescription& page() const { return page_; }
    TPageDescription::PaperSize paperSize() const { return page_.paperSize(); }
    void setPaperSize(int code) { page_.setPaperSize(code); }
    TPageDescription::Unit units() const { return page_.unit(); }
    void setUnits(int unit) { page_.setUnit(unit); }
    Orientation orientation() const { return orientation_; }
    void setOrientation(int o) { orientation_ = static_cast<Orientation>(o); }
    // Sheet size in tenths of a millimetre, with the orientation applied.
    int sheetWidth() const;
    int sheetLength() const;

    QStringList functions() const { return functions_; }
    void setFunctions(const QStringList& f) { functions_ = f; }
    bool firstPageHeader() const { return firstPageHeader_; }
    void setFirstPageHeader(bool v) { firstPageHeader_ = v; }
    bool lastPageFooter() const { return lastPageFooter_; }
    void setLastPageFooter(bool v) { lastPageFooter_ = v; }
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool v) { printIfEmpty_ = v; }
    PageStyle pageStyle() const { return pageStyle_; }
    void setPageStyle(int s) { pageStyle_ = static_cast<PageStyle>(s); }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    int zoom() const { return zoom_; }
    void setZoom(int z) { zoom_ = z; }
    int printerIndex() const;
    void setPrinterIndex(int i);
    QString reportTitle() const { return reportTitle_; }
    void setReportTitle(const QString& t) { reportTitle_ = t; }

    TQRBand* pageDetailBand() const { return pageDetailBand_; }
    void setPageDetailBand(TQRBand* b) { pageDetailBand_ = b; }
    TQRBand* attachedBand() const { return attachedBand_; }
    void setAttachedBand(TQRBand* b) { attachedBand_ = b; }
    TQRBand* pageStartBand() const { return pageStartBand_; }
    void setPageStartBand(TQRBand* b) { pageStartBand_ = b; }
    TQRBand* pageEndBand() const { return pageEndBand_; }
    void setPageEndBand(TQRBand* b) { pageEndBand_ = b; }
    QObject* pageDetailBandObject() const;
    QObject* attachedBandObject() const;
    QObject* pageStartBandObject() const;
    QObject* pageEndBandObject() const;

    std::vector<TQRBand*> bands() const;

    // The drawing printed behind every report page; none when null.
    std::shared_ptr<const TPageBackground> pageBackground() const { return pageBackground_; }
    void setPageBackground(std::shared_ptr<const TPageBackground> b) { pageBackground_ = std::move(b); }

    TQRPrinter* printer() const { return printer_; }
    // Report page being generated (1-based; 0 outside a run).
    int pageNumber() const { return pageNumber_; }

    // Generates all pages into the page store. False with lastError() when the run failed or
    // before-print cancelled it; true with lastError() naming what printed differently from
    // the layout (a clipped band, a value a barcode cannot encode), empty when nothing did.
    bool generate();
    // Generates, then hands the page store to the preview event.
    bool preview();
    QString lastError() const { return lastError_; }

    std::function<void(TQuickRep*, bool& printReport)> onBeforePrint;
    std::function<void(TQuickRep*)> onStartPage;
    std::function<void(TQuickRep*, TQRPrinter*)> onPreview;

private:
    friend class TReportGenerator;

    TDataSetLike* dataSet_ = nullptr;
    std::vector<TDataSetLike*> otherDataSets_;
    TPageDescription page_;
    Orientation orientation_ = Portrait;
    QStringList functions_{"PAGENUMBER", "COLUMNNUMBER", "REPORTTITLE"};
    bool firstPageHeader_ = true;
    bool lastPageFooter_ = true;
    bool printIfEmpty_ = true;
    PageStyle pageStyle_ = NoPageStyle;
    int tag_ = 0;
    int zoom_ = 100;
    QString reportTitle_;
    TQRBand* pageDetailBand_ = nullptr;
    TQRBand* attachedBand_ = nullptr;
    TQRBand* pageStartBand_ = nullptr;
    TQRBand* pageEndBand_ = nullptr;
    std::shared_ptr<const TPageBackground> pageBackground_;
    TQRPrinter* printer_;
    int pageNumber_ = 0;
    QString lastError_;
};
